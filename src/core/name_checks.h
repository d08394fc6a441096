// Observers of the names read: each looks at what the scanner shows it of
// every block and at the names the reader hands out, and keeps what a
// warning needs. Today one, for three kinds of name: one that holds a
// character that shows as nothing (a byte order mark, a zero-width space),
// which results.dat would hold unseen; one in quotes; one that holds a
// no-break space, which results.dat would show as two words; one that holds
// a control character or a byte that is no text, which a terminal acts on.
#ifndef CONTEST_SCORER_NAME_CHECKS_H_
#define CONTEST_SCORER_NAME_CHECKS_H_

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "contest_mistake.h"
#include "word_scanner.h"

class InvisibleNames final : public BlockObserver {
 public:
  // REQUIRES: `scanner` outlives it.
  explicit InvisibleNames(WordScanner& scanner) : scanner_(scanner) { scanner.observe(this); }

  // Finds where in the block such a character may start: a double quote,
  // and, if the block has a byte beyond ASCII, the others (memchr for each
  // lead byte): nothing more to do in most files.
  void blockRead(const WordScanner& scanner) override;
  // The index in the block of the next such character still ahead, or
  // SIZE_MAX: a name that ends past it is to be looked at.
  std::size_t nextAt() const { return nextAt_; }
  // Notes `name`, a word of the block, if such a character lies in it;
  // passes over those before its end.
  void noteInBlock(std::string_view name, std::int32_t contestant);
  // Notes `name`, read at `offset` (perhaps across blocks), if it holds one:
  // looked at only where this block or the one before may hold one.
  void note(std::string_view name, std::int64_t offset, std::int32_t contestant) {
    if (mayHold_ != 0) noteHeld(name, offset, contestant);
  }

  // The first name of each kind, and how many more.
  const ContestInvisible& found() const { return found_; }
  // Of the names in quotes and with a no-break space, the first, how many
  // more, and the line of the next.
  struct Seen {
    TypoSeen first;
    std::int32_t more = 0;
    long nextLine = 0;
  };
  const Seen& quoted() const { return quoted_; }
  const Seen& noBreakSpace() const { return noBreakSpace_; }
  // Of the names that hold a control character or a byte that is no text
  // (controlCharacterAt), the first, how many more, and the line of the next.
  const Seen& control() const { return control_; }

 private:
  void noteHeld(std::string_view name, std::int64_t offset, std::int32_t contestant);
  // Adds to starts_ the control bytes of the block, where the scanner saw
  // one, and the characters beyond ASCII that controlCharacterAt() finds.
  void findControls(const WordScanner& scanner);

  WordScanner& scanner_;
  std::vector<std::size_t> starts_;  // in the block, in order
  std::size_t nextStart_ = 0;        // the next of them, at nextAt_
  std::size_t nextAt_ = SIZE_MAX;
  // Bit 0: this block may hold such a character; bit 1: the one before.
  unsigned mayHold_ = 0;
  std::int64_t lastNoted_ = -1;  // where the last name noted starts
  ContestInvisible found_;
  Seen quoted_, noBreakSpace_, control_;
};

#endif  // CONTEST_SCORER_NAME_CHECKS_H_
