#include "later_mistakes.h"

#include <cstdint>
#include <string_view>
#include <utility>

#include "contest_file.h"
#include "contest_reader.h"

namespace {

// The longest line looked at; a longer one ends the search.
constexpr std::size_t kLongestLine = 1 << 16;

// The contest file line by line, as the report counts lines: a line ends at
// a line feed, or at a carriage return not followed by one.
class Lines {
 public:
  explicit Lines(ByteSource& source) : source_(source) {}

  // The next line, without its end, and the offset it starts at; false at
  // the end of the file, at a read error, or at a line too long to look at.
  bool next(std::string* line, std::int64_t* start) {
    line->clear();
    *start = offset_;
    for (;;) {
      if (at_ == size_ && !fill()) return !line->empty() && !failed_;
      const char c = block_[at_++];
      ++offset_;
      if (afterReturn_ && c == '\n') {
        afterReturn_ = false;
        *start = offset_;
        continue;
      }
      afterReturn_ = c == '\r';
      if (c == '\n' || c == '\r') return true;
      if (line->size() == kLongestLine) {
        failed_ = true;  // too long to be one contestant's line
        return false;
      }
      *line += c;
    }
  }

 private:
  bool fill() {
    std::string err;
    if (!source_.read(block_, sizeof block_, &size_, &err)) failed_ = true;
    at_ = 0;
    return !failed_ && size_ > 0;
  }

  ByteSource& source_;
  char block_[1 << 14] = {};
  std::size_t at_ = 0, size_ = 0;
  std::int64_t offset_ = 0;
  bool afterReturn_ = false;
  bool failed_ = false;
};

// The next word of `line` from `*at` on, with `*at` moved past it; empty at
// the end of the line.
std::string_view nextWord(const std::string& line, std::size_t* at) {
  std::size_t start = *at;
  while (start < line.size() && isWhitespace(line[start])) ++start;
  std::size_t end = start;
  while (end < line.size() && !isWhitespace(line[end])) ++end;
  *at = end;
  return std::string_view(line.data() + start, end - start);
}

// The number of words on `line`.
std::size_t wordCount(const std::string& line) {
  std::size_t words = 0;
  for (std::size_t at = 0; !nextWord(line, &at).empty();) ++words;
  return words;
}

// True if `line` is a contestant's whole and without a mistake: a name and
// five numbers, each a word the run takes, as nearly every line is. (Any
// other line is read as the run reads it, to find what is wrong.)
bool isSound(const std::string& line) {
  std::size_t words = 0;
  std::size_t at = 0;
  for (std::string_view word; !(word = nextWord(line, &at)).empty();) {
    if (++words > 6 || word.size() > kLongestWord || (words > 1 && !isDecimalNumber(word))) {
      return false;
    }
  }
  return words == 6;
}

// Where the first word of `line` starts.
std::size_t firstWordAt(const std::string& line) {
  std::size_t at = 0;
  return static_cast<std::size_t>(nextWord(line, &at).data() - line.data());
}

// Reads the contestant of `piece` (its line, then the next) as the run reads
// one, word by word. Returns false with `*mistake` set, as the run sets it,
// but for the contestant's number; true with `*end` just past its last word.
bool scoreOne(const std::string& piece, ContestError* mistake, std::int64_t* end) {
  StringSource source(piece);
  ContestReader in(source, 1 << 12);
  const std::string_view name = readContestantName(in, mistake);
  if (name.empty()) return false;
  double score = 0;
  for (int number = 1; number <= 5; ++number) {
    if (!readScore(in, score, mistake)) {
      mistake->name = std::string(name);
      mistake->nameOffset = in.nameOffset();
      mistake->scoreNumber = number;
      return false;
    }
  }
  *end = in.offset();
  return true;
}

}  // namespace

std::vector<LaterMistake> laterMistakes(ByteSource& contest, const ContestError& first,
                                        std::size_t most, std::size_t* more) {
  std::vector<LaterMistake> found;
  *more = 0;
  if (first.kind != ContestError::Kind::kScoreNotNumber) return found;
  Lines lines(contest);
  std::string line;
  std::int64_t start = 0;
  long number = 0;
  auto nextWithWords = [&]() {
    while (lines.next(&line, &start)) {
      ++number;
      if (wordCount(line) > 0) return true;
    }
    return false;
  };
  // Up to the first mistake: the count alone, then a contestant a line.
  if (!nextWithWords() || wordCount(line) != 1) return found;
  for (std::int32_t contestant = 0; contestant < first.contestant; ++contestant) {
    if (!nextWithWords() || wordCount(line) != 6) return found;
  }
  // The mistaken contestant's line starts with its name and holds the
  // offending word, or all the scores before it (then the word, the next
  // line's first, is a name: that contestant had too few scores).
  if (!nextWithWords() ||
      start + static_cast<std::int64_t>(firstWordAt(line)) != first.nameOffset) {
    return found;
  }
  const bool wordOnLine = first.offset < start + static_cast<std::int64_t>(line.size());
  if (!wordOnLine && wordCount(line) != static_cast<std::size_t>(first.scoreNumber)) return found;
  // Then each line after the mistake's is the next contestant.
  auto add = [&](LaterMistake mistake, std::int32_t contestant) {
    mistake.error.contestant = contestant;
    mistake.error.numContestants = first.numContestants;
    if (found.size() < most) {
      found.push_back(std::move(mistake));
    } else {
      ++*more;
    }
  };
  std::string current = line;
  long currentNumber = number;
  bool haveNext = nextWithWords();
  for (std::int32_t contestant = first.contestant + 1; contestant < first.numContestants;
       ++contestant) {
    ContestError mistake;
    if (!haveNext) {
      // The file ends before the count's last contestant: said once, just
      // past the last word of the last line.
      mistake.kind = ContestError::Kind::kNameMissing;
      std::size_t end = current.size();
      while (end > 0 && isWhitespace(current[end - 1])) --end;
      mistake.offset = static_cast<std::int64_t>(end);
      add({mistake, current, currentNumber}, contestant);
      break;
    }
    current = line;
    currentNumber = number;
    haveNext = nextWithWords();
    if (isSound(current)) continue;
    // The contestant's line and the next, which a mistake may reach into.
    std::string piece = current;
    if (haveNext) piece.append("\n").append(line);
    std::int64_t end = 0;
    if (scoreOne(piece, &mistake, &end)) {
      // A contestant that goes on to the next line, or one with words after
      // it on its own: the layout is not one contestant a line after all.
      if (end > static_cast<std::int64_t>(current.size()) || wordCount(current) != 6) break;
      continue;
    }
    if (mistake.kind != ContestError::Kind::kScoreNotNumber &&
        mistake.kind != ContestError::Kind::kScoreMissing) {
      break;
    }
    add({mistake, piece, currentNumber}, contestant);
  }
  return found;
}
