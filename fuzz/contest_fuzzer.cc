// libFuzzer target: arbitrary bytes as a contest file, scored into memory.
// Checks what every run must satisfy, not just that it survives: on success,
// one well-formed line per announced contestant; on failure, a report that
// names a line within the input.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "contest_error.h"
#include "contest_file.h"
#include "contest_reader.h"
#include "later_mistakes.h"
#include "replacement_file.h"
#include "results_writer.h"
#include "score_contest.h"
#include "string_sink.h"
#include "whitespace_map.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

// "name score\n", the name one or more bytes without whitespace, the score
// 0.00 to 10.00 with two decimals.
void checkLine(const std::string& line) {
  std::string::size_type space = line.rfind(' ');
  check(space != std::string::npos && space > 0);
  for (std::string::size_type i = 0; i < space; ++i) check(!isWhitespace(line[i]));
  std::string score = line.substr(space + 1);
  check(score.size() >= 4 && score[score.size() - 3] == '.');
  for (std::string::size_type i = 0; i < score.size(); ++i) {
    check(i == score.size() - 3 || (score[i] >= '0' && score[i] <= '9'));
  }
  double value = std::strtod(score.c_str(), nullptr);
  check(value >= 0.0 && value <= 10.0);
}

std::int32_t announcedCount(const std::string& input) {
  StringSource source(input);
  ContestReader in(source, 64);
  std::int32_t count = 0;
  ContestError mistake;
  check(readContestantCount(in, count, &mistake));
  return count;
}

// The results from one large block, the plain loop's map, word by word, and
// a large buffer: what every other way of reading must give.
std::string resultsInOneBlock(const std::string& input) {
  StringSource source(input);
  ContestReader in(source, 1 << 16, mapWhitespacePlain, nullptr);
  StringSink results;
  ResultsWriter out(results);
  ContestError mistake;
  check(scoreContest(in, out, &mistake));
  std::string err;
  check(out.flush(&err));
  return results.bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  StringSource source(input);
  // Small blocks, so that words often run across them and the 64-byte
  // chunks of the whitespace map, or large ones, where lines come many at a
  // time; each mapper and line scorer in turn.
  const std::vector<NamedWhitespaceMapper> mappers = whitespaceMappers();
  const std::vector<NamedLineScorer> lineScorers = ::lineScorers();
  const std::size_t blockSize = size % 3 == 0 ? 1 << 16 : 1 + size % 80;
  ContestReader in(source, blockSize, mappers[size % mappers.size()].map,
                   lineScorers.empty() ? nullptr : lineScorers[size % lineScorers.size()].score);
  StringSink results;
  // A small buffer, so that lines often fill it.
  ResultsWriter out(results, "\n", 1 + size % 64);
  ContestError mistake;
  if (scoreContest(in, out, &mistake)) {
    std::string err;
    check(out.flush(&err));
    std::istringstream lines(results.bytes);
    std::string line;
    std::int32_t count = 0;
    while (std::getline(lines, line)) {
      checkLine(line);
      ++count;
    }
    check(results.bytes.empty() || results.bytes.back() == '\n');
    check(count == announcedCount(input));
    check(results.bytes == resultsInOneBlock(input));
    return 0;
  }

  StringSource again(input);
  std::string report = describeContestError(&again, mistake, "corvanta.dat");
  const std::string prefix = "contest-scorer: corvanta.dat:";
  check(report.compare(0, prefix.size(), prefix) == 0);
  long line = std::strtol(report.c_str() + prefix.size(), nullptr, 10);
  // A line ends at a line feed, or at a carriage return without one.
  long linesInInput = 1;
  for (std::size_t i = 0; i < size; ++i) {
    linesInInput +=
        input[i] == '\n' || (input[i] == '\r' && (i + 1 == size || input[i + 1] != '\n'));
  }
  check(line >= 1 && line <= linesInInput);
  check(mistake.offset >= 0 && mistake.offset <= static_cast<std::int64_t>(size));
  check(report.back() == '\n');

  // The mistakes after the first: in file order, each on a line of the
  // file, each report whole.
  StringSource third(input);
  std::size_t more = 0;
  long previous = line;
  for (const LaterMistake& later : laterMistakes(third, mistake, kMostMistakes - 1, &more)) {
    std::string text =
        describeContestErrorInLines(later.lines, later.lineNumber, later.error, "corvanta.dat");
    check(text.compare(0, prefix.size(), prefix) == 0 && text.back() == '\n');
    long at = std::strtol(text.c_str() + prefix.size(), nullptr, 10);
    check(at >= previous && at <= linesInInput);
    previous = at;
  }
  return 0;
}
