/*
 * Finds names that hold invisible characters. Each block is searched once for where such
 * characters start, and names are then matched against that sorted list, so a name is examined
 * closely only when a start falls inside it. The first is kept with its line and contestant; later
 * ones are only counted.
 */
#include "name_checks.h"

#include <algorithm>
#include <cstring>

#include "shown_text.h"

void InvisibleNames::blockRead(const WordScanner& scanner) {
  starts_.clear();
  nextStart_ = 0;
  nextAt_ = SIZE_MAX;
  // Bit 0 stands for this block, bit 1 for the one before: a block beyond ASCII, then two plain
  // ones, give 1, 2, 0.
  beyondAscii_ = (beyondAscii_ << 1 | (scanner.beyondAscii() ? 1 : 0)) & 3;
  if (!scanner.beyondAscii()) return;
  // Their first bytes, each a memchr away, and then what each starts.
  const char* const text = scanner.text();
  const std::size_t size = scanner.size();
  for (unsigned char lead : kInvisibleLeads) {
    for (const char* p = text;
         (p = static_cast<const char*>(
              std::memchr(p, lead, size - static_cast<std::size_t>(p - text)))) != nullptr;
         ++p) {
      if (invisibleIn(std::string_view(p, std::min<std::size_t>(4, size - (p - text)))) != 0) {
        starts_.push_back(static_cast<std::size_t>(p - text));
      }
    }
  }
  // The leads were searched for one after another, so the starts are not yet in text order, which
  // noteInBlock's walk needs.
  std::sort(starts_.begin(), starts_.end());
  if (!starts_.empty()) nextAt_ = starts_[0];
}

// Names must come in text order: within a block nextStart_ only moves forward.
void InvisibleNames::noteInBlock(std::string_view name, std::int32_t contestant) {
  const std::size_t start = static_cast<std::size_t>(name.data() - scanner_.text());
  const std::size_t end = start + name.size();
  while (nextStart_ < starts_.size() && starts_[nextStart_] < start) ++nextStart_;
  if (nextStart_ < starts_.size() && starts_[nextStart_] < end) {
    noteHeld(name, scanner_.offsetOf(name.data()), contestant);
  }
  while (nextStart_ < starts_.size() && starts_[nextStart_] < end) ++nextStart_;
  nextAt_ = nextStart_ < starts_.size() ? starts_[nextStart_] : SIZE_MAX;
}

void InvisibleNames::noteHeld(std::string_view name, std::int64_t offset, std::int32_t contestant) {
  // (A name may start in the block before: either may hold the character.)
  if (offset <= lastNoted_ || invisibleIn(name) == 0) return;
  lastNoted_ = offset;
  // A line of 0 means that no name has been kept yet.
  if (found_.line != 0) {
    ++found_.more;
    return;
  }
  found_.line = scanner_.lineOf(offset);
  found_.contestant = contestant;
  found_.name.assign(name);
}
