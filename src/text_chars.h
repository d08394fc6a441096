// The small rules on bytes that the reader, its accelerators, the report and
// the hints share, each written once.
#ifndef CONTEST_SCORER_TEXT_CHARS_H_
#define CONTEST_SCORER_TEXT_CHARS_H_

// True for the bytes that separate words: space, tab, line feed, vertical
// tab, form feed, carriage return.
inline bool isWhitespace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// True for a line feed or a carriage return, which end a line (a carriage
// return and the line feed after it end one line).
inline bool isLineEnd(char c) { return c == '\n' || c == '\r'; }

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

// True for a byte that continues a UTF-8 character, and so starts none.
inline bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

#endif  // CONTEST_SCORER_TEXT_CHARS_H_
