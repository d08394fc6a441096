// A contestant's usual line, a name and five short scores such as 7, 8.5 or
// 9.25, read and scored in one go: the five scores side by side in one SIMD
// register where the processor has one wide enough. Any other line is left
// to the word-by-word path, which gives the same result.
#ifndef CONTEST_SCORER_LINE_SCORER_H_
#define CONTEST_SCORER_LINE_SCORER_H_

#include <cstdint>
#include <string_view>
#include <vector>

// A contestant's line as a line scorer takes it.
struct ScoredLine {
  std::string_view name;
  std::size_t end = 0;      // the index, from the line's first byte, just past the fifth score
  double finalScore = 0.0;  // as finalScore() gives it for the five scores
};

// Takes the six words whose bounds are the first twelve set bits of `bounds`
// (bit i for text[i]: where a word starts or ends, as ContestReader finds
// them) when they all lie in text[0] to text[51] and each of the five scores
// is one to four bytes of digits with at most one point, and not a point
// alone. Then sets `*line`, the scores taken as readScore takes them, and
// returns true. Returns false otherwise, `*line` then unspecified.
// REQUIRES: bits 52 to 63 of `bounds` are set; the 4 bytes from each word's
// start can be read.
using LineScorer = bool (*)(const char* text, std::uint64_t bounds, ScoredLine* line);

struct NamedLineScorer {
  const char* name;  // "avx2"
  LineScorer score;
};

// The line scorers this build can run on this processor, the fastest first;
// none on a processor without the instructions, or in a build without SIMD.
std::vector<NamedLineScorer> lineScorers();

// The first of lineScorers(), or nullptr if there is none.
inline LineScorer fastestLineScorer() {
  const std::vector<NamedLineScorer> scorers = lineScorers();
  return scorers.empty() ? nullptr : scorers.front().score;
}

#endif  // CONTEST_SCORER_LINE_SCORER_H_
