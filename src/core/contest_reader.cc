#include "contest_reader.h"

#include <algorithm>
#include <charconv>
#include <system_error>

#include "contestant_lines.h"
#include "typo_notes.h"

ContestReader::ContestReader(ByteSource& source, ContestReporter& reporter, std::size_t blockSize,
                             WhitespaceMapper map, LineScorer lines)
    : scanner_(source, blockSize, map),
      reporter_(reporter),
      log_(scanner_, reporter),
      invisible_(scanner_, reporter),
      batch_(lines) {}

std::int64_t ContestReader::offset() const {
  std::size_t search = scanner_.search();
  std::size_t next = scanner_.next();
  if (batch_.holdsAny()) batch_.resumePoint(scanner_, &search, &next);
  return scanner_.blockStart() + static_cast<std::int64_t>(next);
}

void ContestReader::scoreBatch() {
  const std::int32_t before = namesRead();
  std::size_t outside = 0;
  const std::size_t taken = batch_.take(scanner_, &outside);
  if (__builtin_expect(outside != 0, 0)) {
    // Which they are, while the first few are still wanted.
    for (std::size_t i = 0; i < taken && reporter_.wantsScoreOutOfRange(); ++i) {
      noteScoresOutOfRangeIn(scanner_, reporter_, batch_.lines()[i],
                             before + static_cast<std::int32_t>(i) + 1);
    }
    reporter_.scoresOutOfRangeCounted(static_cast<std::int64_t>(outside));
  }
  // A list's numbers before its names ("1.Ivan"), which no byte of the
  // block tells: a list numbers its names one after another, so where the
  // batch's first or last name starts with a digit, each of its names is
  // looked at (a look at each name would cost the usual file 3%).
  const char* const text = scanner_.text();
  if (__builtin_expect(taken != 0 && (isDigit(text[batch_.lines()[0].nameAt]) ||
                                      isDigit(text[batch_.lines()[taken - 1].nameAt])),
                       0)) {
    for (std::size_t i = 0; i < taken; ++i) {
      const BatchLine& line = batch_.lines()[i];
      invisible_.noteListed({text + line.nameAt, line.nameSize},
                            scanner_.offsetOf(text + line.nameAt),
                            before + static_cast<std::int32_t>(i) + 1);
    }
  }
  if (__builtin_expect(scanner_.search() > invisible_.nextAt(), 0)) {
    for (std::size_t i = 0; i < taken; ++i) {
      const BatchLine& line = batch_.lines()[i];
      invisible_.noteInBlock({scanner_.text() + line.nameAt, line.nameSize},
                             before + static_cast<std::int32_t>(i) + 1);
    }
  }
}

void ContestReader::abandonBatch() {
  name_.offset = nameOffset();  // while the block is the one its line is in
  if (name_.line != nullptr) {
    const std::string_view name = name_.line->name();
    std::copy(name.begin(), name.end(), name_.copy.begin());
    name_.size = name.size();
    name_.line = nullptr;
  }
  scoreNumber_ = static_cast<int>(kWordsInLine - 1) - static_cast<int>(batch_.scoresLeft());
  batch_.giveUp(scanner_);
}

bool ContestReader::readCheckedWord(Part part, Word* word) {
  if (!readWord(word)) {
    record(ContestMistake::Kind::kCannotRead, {{}, offset()}, part);
    return false;
  }
  if (word->text.size() <= kLongestWord) return true;
  record(ContestMistake::Kind::kWordTooLong, {word->text.substr(0, kLongestWord + 1), word->offset},
         part);
  return false;
}

bool ContestReader::readCount(std::int32_t& numContestants) {
  using Kind = ContestMistake::Kind;
  Word word;
  if (!readCheckedWord(Part::kCount, &word)) return false;
  countWord_.assign(word.text);
  countLine_ = scanner_.lineOf(word.offset);
  std::string_view text = word.text;
  if (text.empty()) {
    record(Kind::kEmpty, word, Part::kCount);
    return false;
  }
  if (word.offset == 0 && startsOwnFormat(text)) {
    record(Kind::kNotText, word, Part::kCount);
    return false;
  }
  if (showsUtf16(text)) {
    record(Kind::kSavedAsUtf16, word, Part::kCount);
    return false;
  }
  bool negative = text[0] == '-';
  std::string_view digits = text.substr(text[0] == '+' || text[0] == '-' ? 1 : 0);
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), isDigit)) {
    if (ContestMistake* mistake = record(Kind::kCountNotWhole, word, Part::kCount)) {
      readPastCount(scanner_, mistake);
    }
    return false;
  }
  // A negative count is wrong whatever its size; -0 is 0.
  if (negative && digits.find_first_not_of('0') != std::string_view::npos) {
    // What follows, as for a count that is no whole number: the count meant.
    if (ContestMistake* mistake = record(Kind::kCountNegative, word, Part::kCount)) {
      readPastCount(scanner_, mistake);
    }
    return false;
  }
  std::int32_t count = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
  if (ec == std::errc::result_out_of_range) {
    if (ContestMistake* mistake = record(Kind::kCountTooLarge, word, Part::kCount)) {
      readPastCount(scanner_, mistake);
    }
    return false;
  }
  numContestants = numContestants_ = count;
  reporter_.countRead(count);
  return true;
}

bool ContestReader::slowPathWord(std::string_view text, Part part, Word* word) {
  if (!text.empty()) {
    *word = scanner_.wordOf(text);
    return true;
  }
  if (!readCheckedWord(part, word)) return false;
  if (!word->text.empty()) return true;
  record(part == Part::kName ? ContestMistake::Kind::kNameMissing
                             : ContestMistake::Kind::kScoreMissing,
         *word, part);
  return false;
}

std::string_view ContestReader::readNameSlowPath(std::string_view text) {
  Word word;
  if (stopped() || !slowPathWord(text, Part::kName, &word)) return {};
  std::copy(word.text.begin(), word.text.end(), name_.copy.begin());
  name_.size = word.text.size();
  name_.offset = word.offset;
  name_.line = nullptr;
  ++names_;
  scoreNumber_ = 0;
  invisible_.note(word.text, word.offset, namesRead());
  if (isDigit(word.text[0])) invisible_.noteListed(word.text, word.offset, namesRead());
  return {name_.copy.data(), word.text.size()};
}

std::optional<double> ContestReader::readScoreSlowPath(std::string_view text) {
  Word word;
  if (stopped()) return std::nullopt;
  if (batch_.holdsAny()) abandonBatch();  // a score where a name is due: counted from there
  ++scoreNumber_;
  if (!slowPathWord(text, Part::kScore, &word)) return std::nullopt;
  double value = 0.0;
  // (A word the fast path handed over is one it could not parse.)
  if (!text.empty() || !parsePaddedDecimal(word.text, value)) {
    record(ContestMistake::Kind::kScoreNotNumber, word, Part::kScore);
    std::copy(word.text.begin(), word.text.end(), failed_.text.begin());
    failed_.word = {{failed_.text.data(), word.text.size()}, word.offset};
    failed_.number = scoreNumber_;
    failed_.contestant = namesRead();
    return std::nullopt;
  }
  if (value < 0.0 || value > 10.0) {
    --scoreNumber_;  // as the fast path notes it, before it counts the score
    noteOutOfRange(word.text, word.offset);
    ++scoreNumber_;
  }
  return validScore(value);
}

void ContestReader::noteOutOfRange(std::string_view text, std::int64_t offset) {
  reporter_.scoresOutOfRangeCounted(1);
  noteScoreOutOfRange(scanner_, reporter_,
                      {text, offset, namesRead(), nameHandedOut(), scoreNumber_ + 1});
}

void ContestReader::noteLastName(std::string_view name) {
  noteTotalsRow(scanner_, reporter_, name, nameOffset(), namesRead());
}

ContestMistake* ContestReader::record(ContestMistake::Kind kind, const Word& word, Part part) {
  using Kind = ContestMistake::Kind;
  foundMistake_ = true;
  if (kind != Kind::kScoreNotNumber) stopped_ = true;
  // The file ending in the scores of a contestant that has one that is no
  // number: that one may have moved the words on, and is the one to mend.
  if (kind == Kind::kScoreMissing && failed_.number > 0 && failed_.contestant == namesRead()) {
    return nullptr;
  }
  if (log_.onlyCounted(word)) return nullptr;
  ReadingPlace place;
  place.numContestants = numContestants_;
  place.contestantsBefore = part == Part::kScore ? namesRead() - 1 : namesRead();
  place.countWord = countWord_;
  place.countLine = countLine_;
  if (part == Part::kScore) {
    place.scoreNumber = scoreNumber_;
    place.nameOffset = nameOffset();
    place.name = nameHandedOut();
  }
  return log_.record(kind, word, place);
}

void ContestReader::readLeftover() {
  if (batch_.holdsAny()) abandonBatch();
  ContestLeftover leftover;
  ::readLeftover(scanner_, &leftover);
  reporter_.leftoverFound(std::move(leftover));
}

void ContestReader::close() {
  if (batch_.holdsAny()) abandonBatch();
  while (log_.wantsMore() && !scanner_.atEnd() && scanner_.fill()) {
  }
  log_.close();
  stopped_ = true;
}
