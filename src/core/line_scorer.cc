#include "line_scorer.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// The bounds of a line's words (a name, its scores) from text[from] on, into at[] (counted
// from there): in one look if they lie within kLineReach, else the name in
// one look and the scores in a second from its end. False if they do not
// lie within reach.
bool lineBounds(const std::uint64_t* bounds, std::size_t from,
                std::array<std::size_t, kBoundsInLine>& at) {
  auto look = [bounds](std::size_t from, std::size_t reach) {
    return boundsAt(bounds, from) | ~((std::uint64_t{1} << reach) - 1);
  };
  auto take = [](std::uint64_t* window) {
    const auto bound = static_cast<std::size_t>(__builtin_ctzll(*window));
    *window &= *window - 1;
    return bound;
  };
  std::uint64_t window = look(from, kLineReach);
  for (std::size_t& bound : at) bound = take(&window);
  if (at[kBoundsInLine - 1] < kLineReach) return true;
  window = look(from, kNameReach);
  at[0] = take(&window);
  at[1] = take(&window);
  if (at[1] >= kNameReach) {  // a long name, perhaps
    if (at[0] >= kNameReach - kLongNameSkip) return false;
    const std::size_t skipped = at[0] + kLongNameSkip;
    window = look(from + skipped, kNameReach);
    at[1] = skipped + take(&window);
    if (at[1] - skipped >= kNameReach) return false;
  }
  window = look(from + at[1], kScoresReach);
  take(&window);  // the name's end
  for (std::size_t i = 2; i < kBoundsInLine; ++i) at[i] = at[1] + take(&window);
  return at[kBoundsInLine - 1] - at[1] < kScoresReach;
}

// A usual score (see LineScorer) as read, before validScore, into `*score`:
// the short parse checks the digits and the point as it goes.
bool usualScore(const char* p, std::size_t n, double* score) {
  double value = 0.0;
  if (n - 1 >= 5) return false;  // empty, or longer than "10.00"
  if (n == 5) {
    if (!isDigit(p[0]) || !parseShortUnsigned(p, n, value)) return false;
  } else if (p[0] == '-') {
    // Below 0, so 0 as a score, but -0 is no usual score.
    if (n == 1 || !parseShortUnsigned(p + 1, n - 1, value) || value == 0.0) return false;
    value = -value;
  } else if (!parseShortUnsigned(p, n, value)) {
    return false;
  }
  *score = value;
  return true;
}

// A score at a time: the contract, for any processor.
std::size_t scoreLinesPlain(const char* text, const std::uint64_t* bounds, std::size_t* at,
                            std::size_t size, BatchLine* lines, std::size_t count,
                            std::size_t* outside) {
  std::size_t taken = 0;
  for (; taken < count; ++taken) {
    std::array<std::size_t, kBoundsInLine> bound;
    const std::size_t from = *at;
    if (!lineBounds(bounds, from, bound) || from + bound[kBoundsInLine - 1] >= size ||
        bound[1] - bound[0] > kBatchName) {
      break;
    }
    BatchLine& line = lines[taken];
    bool usual = true;
    std::size_t lineOutside = 0;
    for (std::size_t i = 0; i < kWordsInLine - 1 && usual; ++i) {
      const std::size_t start = bound[2 * i + 2], end = bound[2 * i + 3];
      double value = 0;
      usual = usualScore(text + from + start, end - start, &value);
      line.scores[i] = validScore(value);
      lineOutside += value != line.scores[i] ? 1 : 0;
    }
    if (!usual) break;
    *outside += lineOutside;
    line.nameText = text + from + bound[0];
    line.nameSize = bound[1] - bound[0];
    line.nameAt = from + bound[0];
    *at = from + bound[kBoundsInLine - 1] + 1;
  }
  return taken;
}

}  // namespace

const NamedLineScorer kPlainLineScorer = {"plain", scoreLinesPlain};

void LineScorerBackoff::record(std::size_t taken, std::size_t asked) {
  // The line the scorer stopped at, if it did, is read word by word, and the
  // scorer tried again on the next. A try that takes fewer than
  // kLinesWorthATry lines costs more than it saves; after one, the scorer
  // rests twice as long as the last time, up to kLongestRest names.
  constexpr std::size_t kLinesWorthATry = 2;
  constexpr std::uint64_t kLongestRest = 1024;
  if (taken < kLinesWorthATry) {
    rest_ = std::min(rest_ * 2, kLongestRest);
    namesUntilTry_ = rest_;
  } else {
    rest_ = 1;
    namesUntilTry_ = taken == asked ? 1 : 2;
  }
}

LineScorer fastestLineScorer() {
  static const LineScorer fastest = lineScorers().front().score;
  return fastest;
}
