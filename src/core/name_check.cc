/*
 * Runs one memchr pass per wanted byte, so places rise within a pass but not across passes, and a
 * caller that needs order must sort them.
 */
#include "name_check.h"

#include <algorithm>
#include <cstring>

void findBytes(const NameBlock& block, std::string_view bytes,
               bool (*startsAt)(std::string_view at), std::vector<std::size_t>* starts) {
  const char* const text = block.text;
  const std::size_t size = block.size;
  for (const char byte : bytes) {
    for (const char* p = text;
         (p = static_cast<const char*>(
              std::memchr(p, byte, size - static_cast<std::size_t>(p - text)))) != nullptr;
         ++p) {
      const auto at = static_cast<std::size_t>(p - text);
      // Near the block's end `startsAt` gets fewer than 4 bytes.
      if (startsAt == nullptr ||
          startsAt(std::string_view(p, std::min<std::size_t>(4, size - at)))) {
        starts->push_back(at);
      }
    }
  }
}
