// libFuzzer target: arbitrary bytes as a contest file, scored into memory.
// Checks what every run must satisfy, not just that it survives: on success,
// one well-formed line per announced contestant; on failure, a report of
// mistakes in file order, each on a line within the input, and the same
// report whatever the blocks and reads (a pipe's few bytes at a time).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "byte_stream.h"
#include "contest_reader.h"
#include "contest_run.h"
#include "results_writer.h"
#include "score_contest.h"
#include "trickling_source.h"
#include "whitespace_map.h"

namespace {

// Aborts, naming the line of the check, if `condition` is false.
void checkAt(bool condition, int line) {
  if (!condition) {
    std::fprintf(stderr, "contest_fuzzer.cc:%d: check failed\n", line);
    std::abort();
  }
}
#define check(condition) checkAt(condition, __LINE__)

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
  ContestRecords records;
  ContestReader in(source, records, 64);
  std::int32_t count = 0;
  check(readContestantCount(in, count));
  return count;
}

// The results from one large block, the plain loop's map, word by word, and
// a large buffer: what every other way of reading must give.
std::string resultsInOneBlock(const std::string& input) {
  StringSource source(input);
  ContestRecords records;
  ContestReader in(source, records, 1 << 16, mapWhitespacePlain, nullptr);
  StringSink results;
  ResultsWriter out(results);
  check(scoreContest(in, out));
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
  // time; each mapper and line scorer in turn; a small buffer, so that
  // lines often fill it.
  const std::vector<NamedWhitespaceMapper> mappers = whitespaceMappers();
  const std::vector<NamedLineScorer> lineScorers = ::lineScorers();
  RunSettings settings;
  settings.blockSize = size % 3 == 0 ? 1 << 16 : 1 + size % 80;
  settings.mapWhitespace = mappers[size % mappers.size()].map;
  settings.scoreLines =
      lineScorers.empty() ? nullptr : lineScorers[size % lineScorers.size()].score;
  settings.resultsBufferSize = 1 + size % 64;
  StringSink results;
  const RunOutcome outcome = runContest(source, results, settings);
  check(outcome.resultsError.empty());
  if (outcome.scored) {
    check(outcome.status == 0);
    for (const Diagnostic& finding : outcome.findings.all()) {
      check(finding.kind == Diagnostic::Kind::kWarning);
    }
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

  check(outcome.status == 1);
  const std::vector<Diagnostic>& found = outcome.findings.all();
  check(!found.empty() && found.size() <= kMostMistakes + 2);
  const std::string report = outcome.findings.text();
  check(report.back() == '\n');
  // A line ends at a line feed, or at a carriage return without one.
  long linesInInput = 1;
  for (std::size_t i = 0; i < size; ++i) {
    linesInInput +=
        input[i] == '\n' || (input[i] == '\r' && (i + 1 == size || input[i + 1] != '\n'));
  }
  // Each an error of the file, on a line of it. (Their order is the
  // mistakes' order, but a report that points at a contestant's name names
  // that name's line, which may come before the mistake before it.)
  for (const Diagnostic& finding : found) {
    check(finding.kind == Diagnostic::Kind::kError);
    check(finding.file == kContestFile);
    const std::string text = formatDiagnostic(finding);
    check(text.compare(0, std::string("contest-scorer: corvanta.dat:").size(),
                       "contest-scorer: corvanta.dat:") == 0);
    if (finding.line == 0) continue;  // "and N more", of the file as a whole
    check(finding.line >= 1 && finding.line <= linesInInput);
  }
  // The same report from a pipe's reads, in other blocks.
  TricklingSource pipe(input, 1 + size % 7);
  RunSettings again;
  again.blockSize = size % 3 == 0 ? 1 + size % 80 : 1 << 16;
  StringSink discarded;
  const RunOutcome piped = runContest(pipe, discarded, again);
  check(!piped.scored && piped.findings.text() == report);
  return 0;
}
