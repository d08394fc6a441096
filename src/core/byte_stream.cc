/*
 * Reads bytes from memory, or through another source while keeping a copy.
 */
#include "byte_stream.h"

#include <algorithm>
#include <cstring>

bool StringSource::read(char* data, std::size_t size, std::size_t* got, std::string* /*err*/) {
  *got = std::min(size, bytes_.size());
  std::memcpy(data, bytes_.data(), *got);
  bytes_.remove_prefix(*got);
  return true;
}

bool FirstBytesKeeper::read(char* data, std::size_t size, std::size_t* got, std::string* err) {
  if (!source_.read(data, size, got, err)) return false;
  read_ += *got;
  // Past most_, kept_ is a mere prefix, which wholeIfShort() then withholds.
  if (read_ <= most_) kept_.append(data, *got);
  return true;
}
