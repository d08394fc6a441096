// Bytes collected in memory, for the tests, the fuzzer and the benchmark.
#ifndef CONTEST_SCORER_TESTS_STRING_SINK_H_
#define CONTEST_SCORER_TESTS_STRING_SINK_H_

#include <cstddef>
#include <string>

#include "byte_stream.h"

// Bytes collected in memory, as a ByteSink.
class StringSink final : public ByteSink {
 public:
  [[nodiscard]] bool write(const char* data, std::size_t size, std::string* /*err*/) override {
    bytes.append(data, size);
    return true;
  }
  std::string bytes;
};

#endif  // CONTEST_SCORER_TESTS_STRING_SINK_H_
