// libFuzzer target: arbitrary bytes as a contest file, scored into memory.
// Checks what every run must satisfy, not just that it survives: on success,
// one well-formed line per announced contestant; on failure, a report that
// names a line within the input.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "contest_error.h"
#include "contest_reader.h"
#include "contest_stream.h"
#include "results_stream.h"
#include "score_contest.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

// "name score\n", the name one or more bytes without whitespace, the score
// 0.00 to 10.00 with two decimals.
void checkLine(const std::string& line) {
  std::string::size_type space = line.rfind(' ');
  check(space != std::string::npos && space > 0);
  for (std::string::size_type i = 0; i < space; ++i) check(!ContestStream::isSpace(line[i]));
  std::string score = line.substr(space + 1);
  check(score.size() >= 4 && score[score.size() - 3] == '.');
  for (std::string::size_type i = 0; i < score.size(); ++i) {
    check(i == score.size() - 3 || (score[i] >= '0' && score[i] <= '9'));
  }
  double value = std::strtod(score.c_str(), nullptr);
  check(value >= 0.0 && value <= 10.0);
}

std::int32_t announcedCount(const std::string& input) {
  std::istringstream text(input);
  ContestStream in(*text.rdbuf());
  std::int32_t count = 0;
  std::string token;
  check(readContestantCount(in, count, token) == ReadResult::kOk);
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  std::istringstream text(input);
  // Small blocks, so that words often run across them.
  ContestStream in(*text.rdbuf(), 1 + size % 16);
  std::ostringstream results;
  ResultsStream out(*results.rdbuf());
  std::optional<ContestError> error = scoreContest(in, out);

  if (!error) {
    std::istringstream lines(results.str());
    std::string line;
    std::int32_t count = 0;
    while (std::getline(lines, line)) {
      checkLine(line);
      ++count;
    }
    check(results.str().empty() || results.str().back() == '\n');
    check(count == announcedCount(input));
    return 0;
  }

  in.clear();
  std::string report = describeContestError(in, *error, "contest-scorer", "corvanta.dat");
  const std::string prefix = "contest-scorer: corvanta.dat:";
  check(report.compare(0, prefix.size(), prefix) == 0);
  long line = std::strtol(report.c_str() + prefix.size(), nullptr, 10);
  long linesInInput = 1;
  for (char c : input) linesInInput += c == '\n';
  check(line >= 1 && line <= linesInInput);
  check(!error->message.empty() && report.back() == '\n');
  return 0;
}
