// A check of one name's bytes that a warning is about, as data the core
// runs without knowing the warning: a finder of the places in a block where
// what it looks for may start, and a predicate over a whole name. The
// reader runs the finder only on a block whose bytes the whitespace mapper
// flagged, and the predicate only on the names that reach over such a
// place, so that a plain name costs nothing; the reporter keeps what it
// held (NamesHolding, in contest_mistake.h).
#ifndef CONTEST_SCORER_NAME_CHECK_H_
#define CONTEST_SCORER_NAME_CHECK_H_

#include <cstddef>
#include <string_view>
#include <vector>

// A block as a finder sees it: its bytes, and what the whitespace mapper
// told of them.
struct NameBlock {
  static constexpr unsigned kBeyondAscii = 1;  // a byte is 0x80 or more
  static constexpr unsigned kControls = 2;     // a control byte (isControlByte)
  static constexpr unsigned kMarks = 4;        // a byte that may decorate a name (isNameMarkByte)
  const char* text = nullptr;
  std::size_t size = 0;
  unsigned holds = 0;  // of the kinds above
};

struct NameCheck {
  // The kinds of byte (NameBlock::k...) of which every name it holds has one.
  unsigned heldBy = 0;
  // Adds to `*starts` places in `block`, in any order, such that every name
  // that holds it and lies in the block reaches over one. Called only for a
  // block that holds a byte of `heldBy`. (A rule's own finder is built for
  // size with the advice: one that looks at every byte had best call
  // nothing in its loop, or be one of the core's below.)
  void (*findStarts)(const NameBlock& block, std::vector<std::size_t>* starts) = nullptr;
  // True if `name` holds what it looks for.
  bool (*holds)(std::string_view name) = nullptr;
};

// The core's finders, built for speed: this one, and
// findControlCharacters() (unicode_text.h).

// For a finder: adds each place of a byte of `bytes` where `startsAt` holds
// of up to 4 bytes from there (every place, where it is null).
void findBytes(const NameBlock& block, std::string_view bytes,
               bool (*startsAt)(std::string_view at), std::vector<std::size_t>* starts);

#endif  // CONTEST_SCORER_NAME_CHECK_H_
