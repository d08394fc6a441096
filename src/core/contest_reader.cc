#include "contest_reader.h"

#include <algorithm>
#include <charconv>
#include <system_error>

#include "contestant_lines.h"
#include "meant_line.h"

ContestReader::ContestReader(ByteSource& source, std::size_t blockSize, WhitespaceMapper map,
                             LineScorer lines)
    : scanner_(source, blockSize, map),
      log_(scanner_),
      invisible_(scanner_),
      lines_(lines),
      backoff_(lines != nullptr) {}

std::int64_t ContestReader::offset() const {
  std::size_t search = scanner_.search();
  std::size_t next = scanner_.next();
  if (inBatch()) resumePoint(&search, &next);
  return scanner_.blockStart() + static_cast<std::int64_t>(next);
}

void ContestReader::scoreBatch() {
  std::size_t search = scanner_.search();
  std::size_t outside = 0;
  const std::size_t taken = lines_(scanner_.text(), scanner_.bounds(), &search, scanner_.size(),
                                   batch_.lines, kLinesAtOnce, &outside);
  batch_.next = batch_.lines;
  batch_.end = batch_.lines + taken;
  batchedNames_ += static_cast<std::int64_t>(taken);
  scanner_.moveTo(search, taken != 0 ? search - 1 : scanner_.next());
  backoff_.record(taken, kLinesAtOnce);
  if (__builtin_expect(outside != 0, 0)) {
    const std::int32_t before = namesRead();
    // Which they are, while the first few are still to be noted.
    for (std::size_t i = 0; i < taken && typos_.outOfRange.size() < ContestTypos::kMostScores;
         ++i) {
      noteOutsideIn(batch_.lines[i], before + static_cast<std::int32_t>(i) + 1);
    }
    typos_.outOfRangeCount += static_cast<std::int64_t>(outside);
  }
  if (__builtin_expect(search > invisible_.nextAt(), 0)) {
    const std::int32_t before = namesRead();
    for (std::size_t i = 0; i < taken; ++i) {
      const BatchLine& line = batch_.lines[i];
      invisible_.noteInBlock({scanner_.text() + line.nameAt, line.nameSize},
                             before + static_cast<std::int32_t>(i) + 1);
    }
  }
}

void ContestReader::resumePoint(std::size_t* search, std::size_t* next) const {
  // Past the line handed out last (a batch is taken when a name is read,
  // and its first line handed out at once): as many of its words as were.
  const BatchLine& line = batch_.next[-1];
  std::size_t words = kWordsInLine - static_cast<std::size_t>(batch_.scoresEnd - batch_.nextScore);
  std::size_t at = line.nameAt;
  std::size_t end = at;
  for (; words > 0; --words) {
    end = scanner_.boundFrom(scanner_.boundFrom(at) + 1);
    at = end + 1;
  }
  *search = at;
  *next = end;
}

void ContestReader::abandonBatch() {
  name_.offset = nameOffset();  // while the block is the one its line is in
  if (name_.line != nullptr) {
    const std::string_view name = name_.line->name();
    std::copy(name.begin(), name.end(), name_.copy.begin());
    name_.size = name.size();
    name_.line = nullptr;
  }
  scoreNumber_ =
      static_cast<int>(kWordsInLine - 1) - static_cast<int>(batch_.scoresEnd - batch_.nextScore);
  std::size_t search = 0, next = 0;
  resumePoint(&search, &next);
  scanner_.moveTo(search, next);
  batchedNames_ -= batch_.end - batch_.next;
  batch_.next = batch_.end = batch_.lines;
  batch_.nextScore = batch_.scoresEnd = nullptr;
  backoff_.tryNext();  // (there was a batch, so there is a line scorer)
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
  // A spreadsheet or a document saved in its own format: a ZIP archive
  // (.xlsx, .ods), an OLE compound file (.xls, .doc), rich text (.rtf).
  using namespace std::string_view_literals;
  if (word.offset == 0 && (text.substr(0, 4) == "PK\x03\x04"sv ||
                           text.substr(0, 8) == "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"sv ||
                           text.substr(0, 5) == "{\\rtf"sv)) {
    record(Kind::kNotText, word, Part::kCount);
    return false;
  }
  // Notepad's "Unicode" is UTF-16: a byte order mark FF FE or FE FF, or a
  // zero byte beside every character.
  if (text.substr(0, 2) == "\xFF\xFE" || text.substr(0, 2) == "\xFE\xFF" ||
      text.find('\0') != std::string_view::npos) {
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
    record(Kind::kCountNegative, word, Part::kCount);
    return false;
  }
  std::int32_t count = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
  if (ec == std::errc::result_out_of_range) {
    record(Kind::kCountTooLarge, word, Part::kCount);
    return false;
  }
  numContestants = numContestants_ = count;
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
  return {name_.copy.data(), word.text.size()};
}

std::optional<double> ContestReader::readScoreSlowPath(std::string_view text) {
  Word word;
  if (stopped()) return std::nullopt;
  if (inBatch()) abandonBatch();  // a score where a name is due: counted from there
  ++scoreNumber_;
  if (!slowPathWord(text, Part::kScore, &word)) return std::nullopt;
  double value = 0.0;
  if (!parsePaddedDecimal(word.text, value)) {
    record(ContestMistake::Kind::kScoreNotNumber, word, Part::kScore);
    failed_.text.assign(word.text);
    failed_.word = {failed_.text, word.offset};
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
  ++typos_.outOfRangeCount;
  noteOutOfRange(text, offset, namesRead(), nameHandedOut(), scoreNumber_ + 1);
}

void ContestReader::noteOutOfRange(std::string_view text, std::int64_t offset,
                                   std::int32_t contestant, std::string_view name,
                                   int scoreNumber) {
  if (typos_.outOfRange.size() >= ContestTypos::kMostScores) return;
  TypoSeen seen;
  seen.line = scanner_.lineOf(offset);
  seen.contestant = contestant;
  seen.name = name;
  seen.word = text;
  seen.scoreNumber = scoreNumber;
  seen.lineText = scanner_.lineAt(offset).substr(0, kMistakeContext);
  typos_.outOfRange.push_back(std::move(seen));
}

void ContestReader::noteOutsideIn(const BatchLine& line, std::int32_t contestant) {
  // A score of 0 may have been one outside 0 to 10: its word, from the
  // name on as the bounds have them, tells.
  std::size_t at = line.nameAt;
  for (std::size_t word = 0; word < kWordsInLine; ++word) {
    const std::size_t start = scanner_.boundFrom(at);
    const std::size_t end = scanner_.boundFrom(start + 1);
    double value = 0;
    const std::string_view text(scanner_.text() + start, end - start);
    if (word > 0 && line.scores[word - 1] == 0.0 && parseDecimal(text, value) &&
        validScore(value) != value) {
      noteOutOfRange(text, scanner_.offsetOf(text.data()), contestant, line.name(),
                     static_cast<int>(word));
    }
    at = end + 1;
  }
}

void ContestReader::noteLastName(std::string_view name) {
  if (!isTotalsWord(name)) return;
  TypoSeen seen;
  seen.line = scanner_.lineOf(nameOffset());
  seen.contestant = namesRead();
  seen.name = name;
  seen.lineText = scanner_.lineAt(nameOffset()).substr(0, kMistakeContext);
  typos_.totals.push_back(std::move(seen));
}

ContestTypos ContestReader::typos() const {
  ContestTypos typos = typos_;
  typos.quoted = invisible_.quoted().first;
  typos.quotedMore = invisible_.quoted().more;
  typos.quotedNextLine = invisible_.quoted().nextLine;
  typos.noBreakSpace = invisible_.noBreakSpace().first;
  typos.noBreakSpaceMore = invisible_.noBreakSpace().more;
  typos.noBreakSpaceNextLine = invisible_.noBreakSpace().nextLine;
  typos.control = invisible_.control().first;
  typos.controlMore = invisible_.control().more;
  typos.controlNextLine = invisible_.control().nextLine;
  return typos;
}

ContestMistake* ContestReader::record(ContestMistake::Kind kind, const Word& word, Part part) {
  using Kind = ContestMistake::Kind;
  if (kind != Kind::kScoreNotNumber) stopped_ = true;
  // The file ending in the scores of a contestant that has one that is no
  // number: that one may have moved the words on, and is the one to mend.
  if (kind == Kind::kScoreMissing && failed_.number > 0 && failed_.contestant == namesRead()) {
    return nullptr;
  }
  Standing standing;
  standing.numContestants = numContestants_;
  standing.contestant = part == Part::kScore ? namesRead() - 1 : namesRead();
  standing.countWord = countWord_;
  standing.countLine = countLine_;
  if (part == Part::kScore) {
    standing.scoreNumber = scoreNumber_;
    standing.nameOffset = nameOffset();
    standing.name = nameHandedOut();
  }
  return log_.record(kind, word, standing);
}

void ContestReader::readLeftover() {
  if (inBatch()) abandonBatch();
  ::readLeftover(scanner_, &leftover_);
}

void ContestReader::close() {
  if (inBatch()) abandonBatch();
  while (log_.wantsMore() && !scanner_.atEnd() && scanner_.fill()) {
  }
  log_.close();
  stopped_ = true;
}

void ContestReader::skipRestOfLine(bool unlessAName) {
  // The next word, read again as the next name where it starts a line.
  Word word;
  if (!readCheckedWord(Part::kName, &word)) return;
  if (word.text.empty() || scanner_.startsLine(word.offset) ||
      (unlessAName && !isDecimalNumber(word.text))) {
    scanner_.pushBack(word);
    return;
  }
  scanner_.skipToLineEnd();  // a word follows on the line
}

// A word that is no number leaves the words in step: the next word is the
// next score. Where the contestant's name begins a line, as in a file of one
// contestant a line, a word that is no number and begins the next line is
// the next contestant's name (this one is short of scores), and after the
// contestant's scores what is left of its line is skipped where the words
// may not be in step: its first score was no number (a name of two words
// moves them on), or a number follows (a score too many). A number at the
// end of a line taken for the name, where the next line begins with a word
// that is no number, was a score too many of the contestant before: it is
// no contestant (kNameWasAScore).
AfterMistake ContestReader::resumeAfterMistake() {
  if (stopped()) return AfterMistake::kReadNoFurther;
  if (inBatch()) abandonBatch();
  // The name begins a line, or the first follows the count on its.
  const bool nameStartsLine = scanner_.startsLine(nameOffset()) ||
                              (namesRead() == 1 && scanner_.lineOf(nameOffset()) == countLine_);
  // A number at the end of a line, taken for a name: the contestant before
  // had a score too many.
  // Or a spreadsheet's row of column titles or error values, read as one
  // word: no contestant either.
  const bool nameIsAScore =
      failed_.number == 1 && scanner_.startsLine(failed_.word.offset) &&
      (nameStartsLine ? isRowOfNoContestant(nameHandedOut()) : isDecimalNumber(nameHandedOut()));
  const int firstFailed = failed_.number;
  for (;;) {
    // A score that is no number at the start of the next line, in a file of
    // one contestant a line: the next contestant's name.
    if ((nameStartsLine || nameIsAScore) && scanner_.startsLine(failed_.word.offset)) {
      scanner_.pushBack(failed_.word);
      if (!nameIsAScore) return AfterMistake::kNextContestant;
      --names_;
      return AfterMistake::kNameWasAScore;
    }
    // In step: the word was the score, the next word is the next score.
    const int failed = failed_.number;
    double score = 0;
    while (scoreNumber_ < static_cast<int>(kWordsInLine - 1) && readScore(score)) {
    }
    if (stopped()) return AfterMistake::kReadNoFurther;
    if (failed_.number == failed) break;  // no other score that is no number
  }
  // A name of several words leaves its last scores on the line, and so does
  // a score too many; another name on the line is the next contestant.
  if (nameStartsLine) skipRestOfLine(firstFailed > 1);
  return stopped() ? AfterMistake::kReadNoFurther : AfterMistake::kNextContestant;
}
