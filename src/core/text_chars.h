// The small rules on bytes that the reader, its accelerators, the report and
// the hints share, each written once.
#ifndef CONTEST_SCORER_TEXT_CHARS_H_
#define CONTEST_SCORER_TEXT_CHARS_H_

#include <string_view>

// True for the bytes that separate words: space, tab, line feed, vertical
// tab, form feed, carriage return.
inline bool isWhitespace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// True for a line feed or a carriage return, which end a line (a carriage
// return and the line feed after it end one line).
inline bool isLineEnd(char c) { return c == '\n' || c == '\r'; }

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The quotes beyond ASCII that a name may be written in, besides " and ':
// the double ones (“ ” „ « ») and the single (‘ ’, which is an apostrophe
// too).
inline constexpr std::string_view kDoubleQuoteMarks[] = {"\xE2\x80\x9C", "\xE2\x80\x9D",
                                                         "\xE2\x80\x9E", "\xC2\xAB", "\xC2\xBB"};
inline constexpr std::string_view kSingleQuoteMarks[] = {"\xE2\x80\x98", "\xE2\x80\x99"};

// True for a byte that continues a UTF-8 character, and so starts none.
inline bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

#endif  // CONTEST_SCORER_TEXT_CHARS_H_
