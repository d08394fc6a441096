#include "name_checks.h"

#include <algorithm>
#include <cstring>

#include "meant_line.h"
#include "unicode_text.h"

namespace {

bool startsQuote(std::string_view text) {
  for (std::string_view quote : kDoubleQuoteMarks) {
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

bool holdsQuote(std::string_view name) {
  if (name.find('"') != std::string_view::npos) return true;
  for (std::size_t at = 0; at < name.size(); ++at) {
    if (startsQuote(name.substr(at))) return true;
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
      find(lead, [](std::string_view at) {
        return invisibleIn(at) != 0 || holdsNoBreakSpace(at) || startsQuote(at) ||
               startsSingleQuote(at);
      });
    }
  }
  if (scanner.controls() || scanner.beyondAscii()) findControls(scanner);
  // (A character cut at the block's end is no candidate in either block.)
  mayHold_ = (mayHold_ << 1 | (starts_.empty() && !scanner.beyondAscii() ? 0 : 1)) & 3;
  std::sort(starts_.begin(), starts_.end());
  if (!starts_.empty()) nextAt_ = starts_[0];
}

void InvisibleNames::findControls(const WordScanner& scanner) {
  const char* const text = scanner.text();
  const std::size_t size = scanner.size();
  if (scanner.controls()) {
    for (std::size_t at = 0; at < size; ++at) {
      if (isControlByte(static_cast<unsigned char>(text[at]))) starts_.push_back(at);
    }
  }
  if (!scanner.beyondAscii()) return;
  // The characters beyond ASCII that are C1 controls or no UTF-8, passing
  // over ASCII eight bytes at a time and over the usual letters of two and
  // three bytes at once. (A character cut at the block's end is one here
  // too, which the look at its name's whole text then clears.)
  auto byte = [text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  auto follows = [&](std::size_t i) { return i < size && (byte(i) & 0xC0) == 0x80; };
  constexpr std::uint64_t kHigh = 0x8080808080808080u;
  for (std::size_t at = 0; at < size;) {
    if (at + 16 <= size) {
      std::uint64_t first = 0, second = 0;
      std::memcpy(&first, text + at, 8);
      std::memcpy(&second, text + at + 8, 8);
      if (((first | second) & kHigh) == 0) {
        at += 16;
        continue;
      }
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
      at += (first & kHigh) != 0
                ? static_cast<std::size_t>(__builtin_ctzll(first & kHigh)) / 8
                : 8 + static_cast<std::size_t>(__builtin_ctzll(second & kHigh)) / 8;
#endif
    }
    const unsigned char lead = byte(at);
    if (lead < 0x80) {
      ++at;
      continue;
    }
    // U+00A0 to U+07FF, and U+1000 to U+CFFF, U+E000 to U+FFFF: letters.
    if (((lead >= 0xC3 && lead <= 0xDF) ||
         (lead == 0xC2 && at + 1 < size && byte(at + 1) >= 0xA0)) &&
        follows(at + 1)) {
      at += 2;
      continue;
    }
    if (((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF) && follows(at + 1) &&
        follows(at + 2)) {
      at += 3;
      continue;
    }
    std::size_t length = 0;
    const std::string_view rest(text + at, std::min<std::size_t>(4, size - at));
    if (controlCharacterAt(rest, &length) == 0) starts_.push_back(at);
    std::uint32_t c = 0;
    const std::size_t bytes = decodeUtf8(rest, 0, &c);
    at += bytes == 0 ? 1 : bytes;
  }
}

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
  if (offset <= lastNoted_) return;
  lastNoted_ = offset;
  const FoundName found{name, contestant, offset, &scanner_};
  if (holdsQuote(name)) reporter_.nameFound(NameKind::kQuoted, found);
  if (holdsNoBreakSpace(name)) reporter_.nameFound(NameKind::kNoBreakSpace, found);
  noteListed(name, offset, contestant);
  std::size_t length = 0;
  if (controlCharacterAt(name, &length) != std::string_view::npos) {
    reporter_.nameFound(NameKind::kControl, found);
  }
  if (invisibleIn(name) != 0) reporter_.nameFound(NameKind::kInvisible, found);
}

void InvisibleNames::noteListed(std::string_view name, std::int64_t offset,
                                std::int32_t contestant) {
  if (offset <= lastListed_) return;
  lastListed_ = offset;
  if (decorationOf(name).kind == NameDecoration::Kind::kNone) return;
  reporter_.nameFound(NameKind::kDecorated, FoundName{name, contestant, offset, &scanner_});
}
