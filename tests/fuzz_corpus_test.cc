// Replays the fuzzer's seed corpus, and every input it once crashed on, through
// the fuzz target's own checks, so that they hold in every build.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "run_program.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

TEST(FuzzCorpus, EveryInputPassesTheFuzzChecks) {
  int inputs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(FUZZ_CORPUS)) {
    SCOPED_TRACE(entry.path().string());
    std::string input = readFile(entry.path().string());
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
    ++inputs;
  }
  EXPECT_GT(inputs, 10);
}

}  // namespace
