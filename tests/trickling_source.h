// A pipe's reads for the tests and the fuzz target: the bytes from 1 to
// `most` at a time, as they come.
#ifndef CONTEST_SCORER_TESTS_TRICKLING_SOURCE_H_
#define CONTEST_SCORER_TESTS_TRICKLING_SOURCE_H_

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "byte_stream.h"

class TricklingSource final : public ByteSource {
 public:
  // REQUIRES: `bytes` outlives the source; most > 0.
  TricklingSource(std::string_view bytes, std::size_t most) : bytes_(bytes), most_(most) {}
  bool read(char* data, std::size_t size, std::size_t* got, std::string*) override {
    *got = std::min({size, bytes_.size(), 1 + turn_++ % most_});
    bytes_.copy(data, *got);
    bytes_.remove_prefix(*got);
    return true;
  }

 private:
  std::string_view bytes_;
  std::size_t most_;
  std::size_t turn_ = 0;
};

#endif  // CONTEST_SCORER_TESTS_TRICKLING_SOURCE_H_
