/*
 * Reports names that hold invisible characters, decoration or what the configured checks look for,
 * at little cost for plain names. Each block's candidate places are gathered and sorted first,
 * then a cursor moves forward over them as names arrive, and the predicates run on a name that
 * covers one. Names must come in rising file offset, because one not beyond the last noted is
 * dropped.
 */
#include "name_checks.h"

#include <algorithm>
#include <cstring>

#include "meant_line.h"
#include "unicode_text.h"

namespace {

bool startsQuote(std::string_view text) {
  for (std::string_view quote : kDoubleQuoteMarks) {
    // substr() clamps to the text's length, so a mark cut short compares unequal.
    if (text.substr(0, quote.size()) == quote) return true;
  }
  return false;
}

// The single quote marks beyond ASCII, and the single guillemets.
bool startsSingleQuote(std::string_view text) {
  static constexpr std::string_view kMarks[] = {"\xE2\x80\x98", "\xE2\x80\x99", "\xE2\x80\x9A",
                                                "\xE2\x80\x9B", "\xE2\x80\xB9", "\xE2\x80\xBA"};
  for (std::string_view mark : kMarks) {
    if (text.substr(0, mark.size()) == mark) return true;
  }
  return false;
}

}  // namespace

void InvisibleNames::blockRead(const WordScanner& scanner) {
  starts_.clear();
  nextStart_ = 0;
  nextAt_ = SIZE_MAX;
  const char* const text = scanner.text();
  const std::size_t size = scanner.size();
  auto find = [&](unsigned char byte, auto&& starts) {
    for (const char* p = text;
         (p = static_cast<const char*>(
              std::memchr(p, byte, size - static_cast<std::size_t>(p - text)))) != nullptr;
         ++p) {
      if (starts(std::string_view(p, std::min<std::size_t>(4, size - (p - text))))) {
        starts_.push_back(static_cast<std::size_t>(p - text));
      }
    }
  };
  if (scanner.marks()) {
    // A quote, a label's colon or equals sign, a list number's bracket or hash.
    for (unsigned char mark : {'"', '\'', '`', ':', '=', ')', '#'}) {
      find(mark, [](std::string_view) { return true; });
    }
  }
  if (scanner.beyondAscii()) {
    // Their first bytes, each a memchr away, and then what each starts.
    for (unsigned char lead : kInvisibleLeads) {
      // A quote mark beyond ASCII is found here only if its first byte is among kInvisibleLeads.
      find(lead, [](std::string_view at) {
        return invisibleIn(at) != 0 || startsQuote(at) || startsSingleQuote(at);
      });
    }
  }
  const NameBlock block{text, size,
                        (scanner.beyondAscii() ? NameBlock::kBeyondAscii : 0u) |
                            (scanner.controls() ? NameBlock::kControls : 0u) |
                            (scanner.marks() ? NameBlock::kMarks : 0u)};
  if (block.holds != 0) {
    for (const NameCheck& check : checks_) {
      if ((check.heldBy & block.holds) != 0) check.findStarts(block, &starts_);
    }
  }
  // (A character cut at the block's end is no candidate in either block.)
  if (!starts_.empty() || scanner.beyondAscii()) {
    // A block with neither leaves the old value, so this stays the end of the last block that
    // might matter.
    mayHoldBefore_ = scanner.blockStart() + static_cast<std::int64_t>(size);
  }
  // The passes above append separate rising runs, while noteInBlock() needs one rising order;
  // duplicates do no harm, as it skips them together.
  std::sort(starts_.begin(), starts_.end());
  if (!starts_.empty()) nextAt_ = starts_[0];
}

void InvisibleNames::noteInBlock(std::string_view name, std::int32_t contestant) {
  // `name` must point into the scanner's current text, or this subtraction means nothing.
  const std::size_t start = static_cast<std::size_t>(name.data() - scanner_.text());
  const std::size_t end = start + name.size();
  while (nextStart_ < starts_.size() && starts_[nextStart_] < start) ++nextStart_;
  // With places 3, 12 and 14 and a name over bytes 10 to 15, 3 is skipped, 12 triggers the note,
  // and the loop below passes 12 and 14.
  if (nextStart_ < starts_.size() && starts_[nextStart_] < end) {
    noteHeld(name, scanner_.offsetOf(name.data()), contestant);
  }
  while (nextStart_ < starts_.size() && starts_[nextStart_] < end) ++nextStart_;
  nextAt_ = nextStart_ < starts_.size() ? starts_[nextStart_] : SIZE_MAX;
}

void InvisibleNames::noteHeld(std::string_view name, std::int64_t offset, std::int32_t contestant) {
  // (A name may start in the block before: either may hold the character.)
  if (offset <= lastNoted_) return;
  lastNoted_ = offset;
  const FoundName found{name, contestant, offset, &scanner_};
  // The reporter knows a check by its index, so the order of checks_ matters.
  for (std::size_t check = 0; check < checks_.size(); ++check) {
    if (checks_[check].holds(name)) reporter_.nameHolds(check, found);
  }
  noteListed(name, offset, contestant);
  if (invisibleIn(name) != 0) reporter_.nameFound(NameKind::kInvisible, found);
}

void InvisibleNames::noteListed(std::string_view name, std::int64_t offset,
                                std::int32_t contestant) {
  if (offset <= lastListed_) return;
  // Set before the decoration is looked for, so a plain name is not examined twice either.
  lastListed_ = offset;
  if (decorationOf(name).kind == NameDecoration::Kind::kNone) return;
  reporter_.nameFound(NameKind::kDecorated, FoundName{name, contestant, offset, &scanner_});
}
