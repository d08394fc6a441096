#include "result_rows.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "final_score.h"
#include "results_writer.h"
#include "word_scanner.h"

namespace {

// Blocks of the usual size for a whole pass, small ones for a single row.
constexpr std::size_t kPassBlock = 1 << 16;
constexpr std::size_t kRowBlock = 1 << 12;

// The value a score's word counts for, as the run takes it. REQUIRES:
// kReadPastWord bytes past the word can be read (as the reader hands it out).
double countedValue(std::string_view word, bool* outside) {
  double value = 0.0;
  if (!parsePaddedDecimal(word, value)) value = 0.0;  // never, in a contest that scored
  *outside = value < 0.0 || value > 10.0;
  return validScore(value);
}

bool containsIgnoringCase(std::string_view text, std::string_view query) {
  auto same = [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
  };
  return std::search(text.begin(), text.end(), query.begin(), query.end(), same) != text.end();
}

// Reads the count, tells it to `counted`, then hands each contestant's name
// word and scores to `take` until it returns false; false where the words
// run out first.
template <typename Counted, typename Take>
bool eachContestant(WordScanner& in, bool withScores, Counted counted, Take take) {
  Word word;
  std::int32_t count = 0;
  if (!in.readWord(&word) || word.text.empty()) return false;
  {
    double value = 0.0;
    if (!parseDecimal(word.text, value) || value < 0) return false;
    count = static_cast<std::int32_t>(value);
  }
  counted(count);
  Scores scores{};
  for (std::int32_t contestant = 0; contestant < count; ++contestant) {
    Word name;
    if (!in.readWord(&name) || name.text.empty()) return false;
    // The name, where it is wanted: the next words may move the block.
    const std::string kept = withScores ? std::string() : std::string(name.text);
    for (std::size_t score = 0; score < kScoresPerContestant; ++score) {
      if (!in.readWord(&word) || word.text.empty()) return false;
      if (withScores) {
        bool outside = false;
        scores[score] = countedValue(word.text, &outside);
      }
    }
    if (!take(contestant, kept, name.offset, scores)) return true;
  }
  return true;
}

}  // namespace

bool ResultRows::read(ByteSource& contest) {
  WordScanner in(contest, kPassBlock, fastestWhitespaceMapper());
  offsets_.clear();
  wide_.clear();
  hundredths_.clear();
  searching_ = false;
  matches_.clear();
  std::array<std::int32_t, kHundredths> count{};
  // The count is the contestants' (the contest scored): the room for them
  // taken at once, not grown to twice as much.
  auto counted = [&](std::int32_t contestants) {
    const auto room = static_cast<std::size_t>(contestants);
    hundredths_.reserve(room);
    offsets_.reserve(room);
  };
  const bool read =
      eachContestant(in, true, counted,
                     [&](std::int32_t, const std::string&, std::int64_t at, const Scores& scores) {
                       if (wide_.empty() && at > std::numeric_limits<std::uint32_t>::max()) {
                         wide_.reserve(offsets_.capacity());
                         wide_.assign(offsets_.begin(), offsets_.end());
                         offsets_.clear();
                         offsets_.shrink_to_fit();
                       }
                       if (wide_.empty()) {
                         offsets_.push_back(static_cast<std::uint32_t>(at));
                       } else {
                         wide_.push_back(at);
                       }
                       const int final = std::max(0, tableIndex(finalScore(scores)));
                       hundredths_.push_back(static_cast<std::uint16_t>(final));
                       ++count[static_cast<std::size_t>(final)];
                       return true;
                     });
  std::int32_t higher = 0;
  for (int h = kHundredths - 1; h >= 0; --h) {
    above_[static_cast<std::size_t>(h)] = higher;
    higher += count[static_cast<std::size_t>(h)];
  }
  return read;
}

bool ResultRows::search(ByteSource& contest, std::string_view query) {
  matches_.clear();
  searching_ = !query.empty();
  if (!searching_) return true;
  WordScanner in(contest, kPassBlock, fastestWhitespaceMapper());
  return eachContestant(
      in, false, [](std::int32_t) {},
      [&](std::int32_t number, const std::string& name, std::int64_t, const Scores&) {
        if (containsIgnoringCase(name, query)) matches_.push_back(number);
        return true;
      });
}

std::vector<std::int32_t> ResultRows::page(RowOrder order, std::int32_t first,
                                           std::int32_t count) const {
  std::vector<std::int32_t> numbers;
  const std::int32_t shown = shownSize();
  first = std::max(0, std::min(first, shown));
  count = std::max(0, std::min(count, shown - first));
  auto nth = [&](std::int32_t i) { return searching_ ? matches_[static_cast<std::size_t>(i)] : i; };
  if (order == RowOrder::kFile) {
    for (std::int32_t i = first; i < first + count; ++i) numbers.push_back(nth(i));
    return numbers;
  }
  // By place: how many of the shown have each final, then one look through
  // them for the finals that fall on this page, each kept in file order.
  std::array<std::int32_t, kHundredths> with{};
  for (std::int32_t i = 0; i < shown; ++i) ++with[hundredths_[static_cast<std::size_t>(nth(i))]];
  std::array<std::int32_t, kHundredths> skip{};
  std::array<std::int32_t, kHundredths> take{};
  std::int32_t before = 0;
  std::int32_t wanted = count;
  for (int h = kHundredths - 1; h >= 0 && wanted > 0; --h) {
    const auto at = static_cast<std::size_t>(h);
    const std::int32_t here = with[at];
    if (before + here <= first) {
      before += here;
      continue;
    }
    skip[at] = std::max(0, first - before);
    take[at] = std::min(wanted, here - skip[at]);
    wanted -= take[at];
    before += here;
  }
  std::array<std::vector<std::int32_t>, kHundredths> kept;
  std::array<std::int32_t, kHundredths> seen{};
  for (std::int32_t i = 0; i < shown; ++i) {
    const std::int32_t number = nth(i);
    const auto at = static_cast<std::size_t>(hundredths_[static_cast<std::size_t>(number)]);
    if (take[at] == 0) continue;
    if (seen[at]++ < skip[at]) continue;
    if (static_cast<std::int32_t>(kept[at].size()) < take[at]) kept[at].push_back(number);
  }
  for (int h = kHundredths - 1; h >= 0; --h) {
    const auto& some = kept[static_cast<std::size_t>(h)];
    numbers.insert(numbers.end(), some.begin(), some.end());
  }
  return numbers;
}

bool ResultRows::row(std::int32_t number, const std::function<ByteSource&(std::int64_t)>& at,
                     ResultRow* row) const {
  WordScanner in(at(offset(number)), kRowBlock, fastestWhitespaceMapper());
  Word word;
  if (!in.readWord(&word) || word.text.empty()) return false;
  row->number = number + 1;
  row->place = place(number);
  row->name.assign(word.text);
  Scores scores{};
  for (std::size_t score = 0; score < kScoresPerContestant; ++score) {
    if (!in.readWord(&word) || word.text.empty()) return false;
    row->scores[score].assign(word.text);
    bool outside = false;
    scores[score] = countedValue(word.text, &outside);
    row->countedAsZero[score] = outside;
  }
  // The first of the lowest, and the first of the highest but that one,
  // are the two dropped (two cells, even where all are equal).
  int lowest = 0;
  for (int i = 1; i < static_cast<int>(kScoresPerContestant); ++i) {
    if (scores[static_cast<std::size_t>(i)] < scores[static_cast<std::size_t>(lowest)]) lowest = i;
  }
  int highest = lowest == 0 ? 1 : 0;
  for (int i = 0; i < static_cast<int>(kScoresPerContestant); ++i) {
    if (i != lowest &&
        scores[static_cast<std::size_t>(i)] > scores[static_cast<std::size_t>(highest)]) {
      highest = i;
    }
  }
  row->lowest = lowest;
  row->highest = highest;
  const int final = hundredths_[static_cast<std::size_t>(number)];
  row->final = std::to_string(final / 100) + "." + static_cast<char>('0' + final / 10 % 10) +
               static_cast<char>('0' + final % 10);
  return true;
}
