// Observers of the names read: each looks at what the scanner shows it of
// every block and at the names the reader hands out, and hands those a
// warning is about to the reporter. Today one, for two kinds of name of its
// own: one that holds a character that shows as nothing (a byte order mark,
// a zero-width space), which results.dat would hold unseen, and one
// decorated as in a list; and for the reporter's name checks (name_check.h),
// whatever they look for.
#ifndef CONTEST_SCORER_NAME_CHECKS_H_
#define CONTEST_SCORER_NAME_CHECKS_H_

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "contest_reporter.h"
#include "word_scanner.h"

class InvisibleNames final : public BlockObserver {
 public:
  // REQUIRES: `scanner` and `reporter` outlive it.
  InvisibleNames(WordScanner& scanner, ContestReporter& reporter)
      : scanner_(scanner), reporter_(reporter), checks_(reporter.nameChecks()) {
    scanner.observe(this);
  }

  // Finds where in the block such a name may be: a mark (memchr for each),
  // and, if the block has a byte beyond ASCII, the characters that show as
  // nothing and the quotes (memchr for each lead byte); then the places
  // each name check finds, in a block with a byte of the kinds it asks for.
  // Nothing to do in most files.
  void blockRead(const WordScanner& scanner) override;
  // The index in the block of the next such character still ahead, or
  // SIZE_MAX: a name that ends past it is to be looked at.
  std::size_t nextAt() const { return nextAt_; }
  // Hands `name`, a word of the block, to the reporter if such a character
  // lies in it; passes over those before its end.
  void noteInBlock(std::string_view name, std::int32_t contestant);
  // Hands `name`, read at `offset` (perhaps across blocks), on if it holds one:
  // looked at only where a block it lies in may hold one (however many
  // blocks it spans: small blocks are read too).
  void note(std::string_view name, std::int64_t offset, std::int32_t contestant) {
    if (mayHoldBefore_ > offset) noteHeld(name, offset, contestant);
  }

  // Hands `name`, read at `offset`, to the reporter if it is decorated as
  // in a list (decorationOf), whatever the block holds: for the names that
  // start with a digit, which no byte of the block tells.
  void noteListed(std::string_view name, std::int64_t offset, std::int32_t contestant);

 private:
  void noteHeld(std::string_view name, std::int64_t offset, std::int32_t contestant);

  WordScanner& scanner_;
  ContestReporter& reporter_;
  const std::vector<NameCheck>& checks_;
  std::vector<std::size_t> starts_;  // in the block, in order
  std::size_t nextStart_ = 0;        // the next of them, at nextAt_
  std::size_t nextAt_ = SIZE_MAX;
  // The end of the last block read that may hold such a character (0 for
  // none yet): a name that starts before it may lie in that block.
  std::int64_t mayHoldBefore_ = 0;
  std::int64_t lastNoted_ = -1;   // where the last name noted starts
  std::int64_t lastListed_ = -1;  // where the last name noteListed() looked at starts
};

#endif  // CONTEST_SCORER_NAME_CHECKS_H_
