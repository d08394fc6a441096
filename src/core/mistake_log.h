// Each mistake in the contest file as the reading finds it, with its line
// and the bytes around it: handed to the reporter at once, and the bytes
// after it added from the blocks as they pass (the scanner shows it each
// block) until the record has what its report shows.
#ifndef CONTEST_SCORER_MISTAKE_LOG_H_
#define CONTEST_SCORER_MISTAKE_LOG_H_

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "contest_mistake.h"
#include "contest_reporter.h"
#include "word_scanner.h"

// Where the reading stands when it finds a mistake, as the reader knows it.
struct ReadingPlace {
  std::int32_t numContestants = 0;     // the count, once read
  std::int32_t contestantsBefore = 0;  // how many came before the one with the mistake
  int scoreNumber = 0;                 // from 1, in a contestant's scores; else 0
  std::string_view name;               // of that contestant, in its scores
  std::int64_t nameOffset = 0;
  std::string_view countWord;  // the first word, and its line
  long countLine = 0;
};

class MistakeLog final : public BlockObserver {
 public:
  // REQUIRES: `scanner` and `reporter` outlive the log.
  MistakeLog(WordScanner& scanner, ContestReporter& reporter)
      : scanner_(scanner), reporter_(reporter) {
    scanner.observe(this);
  }

  // For a mistake in `word`: true if it is only counted, as the reporter
  // wants no more, or none at all, past what the file was read to; false if
  // record() is to make its record. The first mistake limits the reading
  // to kReadPastFirstMistake past it. Of a mistake only counted on a line
  // after those of the mistakes before it, the line is handed on whole
  // (lineCounted()) as soon as its end is read, where the reporter wants it
  // and it is no longer than kMistakeContext.
  bool onlyCounted(const Word& word);
  // Hands a mistake of `kind` in `word`, found where `place` says, to
  // the reporter, and returns the record it keeps. REQUIRES: onlyCounted(word)
  // was false, just before.
  ContestMistake* record(ContestMistake::Kind kind, const Word& word, const ReadingPlace& place);

  // Adds to the records, and to a line to hand on, the bytes of the block
  // they still need.
  void blockRead(const WordScanner& scanner) override;
  // True while a record, or a line to hand on, still needs bytes of a block
  // not read yet.
  bool wantsMore() const { return !extending_.empty() || !pending_.text.empty(); }
  // No more bytes are added: the reading ends.
  void close() {
    extending_.clear();
    pending_ = {};
  }

 private:
  // The offset up to which a record wants bytes.
  static std::int64_t bytesWantedTo(const ContestMistake& mistake) {
    return mistake.offset + static_cast<std::int64_t>(mistake.word.size() + kMistakeContext);
  }
  // True if `mistake` has all the bytes it wants.
  static bool complete(const ContestMistake& mistake) {
    return mistake.bytesToEnd || mistake.kind == ContestMistake::Kind::kCannotRead ||
           mistake.bytesStart + static_cast<std::int64_t>(mistake.bytes.size()) >=
               bytesWantedTo(mistake);
  }

  // Where the line that holds `offset` ends (its first line end byte, or
  // the file's end) in the block from `offset` on; -1 where it ends later.
  std::int64_t lineEndFrom(std::int64_t offset) const;
  // The mistakes from now on are held against the line of `offset`.
  void watchLineOf(std::int64_t offset) {
    watching_ = true;
    watchedEnd_ = lineEndFrom(offset);
  }
  // True if `offset` is on the line watched: none of the bytes read since
  // ended it.
  bool onWatchedLine(std::int64_t offset) const {
    return watching_ && (watchedEnd_ < 0 || offset < watchedEnd_);
  }
  // The line of a mistake only counted, handed on where it is wanted.
  void countLineOf(const Word& word);

  WordScanner& scanner_;
  ContestReporter& reporter_;
  // The records kept from the first whose bytes may still grow on, in order.
  std::vector<ContestMistake*> extending_;
  bool stopTold_ = false;  // the reporter knows where the reading stopped
  // The line of the last mistake recorded or counted, and where it ends,
  // -1 until a block shows it.
  bool watching_ = false;
  std::int64_t watchedEnd_ = -1;
  // A counted line whose end is not read yet: its bytes so far ("" for none).
  HeldLine pending_;
  // The counted lines not handed on, as too long: a bound on the walks over
  // a long line's bytes.
  std::size_t linesMissed_ = 0;
};

#endif  // CONTEST_SCORER_MISTAKE_LOG_H_
