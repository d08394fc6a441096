// What a character of UTF-8 text is, for the reader and the words alike:
// the spaces that do not separate words and the characters that show as
// nothing.
#ifndef CONTEST_SCORER_UNICODE_TEXT_H_
#define CONTEST_SCORER_UNICODE_TEXT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Decodes the UTF-8 sequence at `at` into `*codePoint`; returns its length,
// or 0 if it is not valid (a stray continuation byte, a cut sequence, an
// overlong form, a surrogate, beyond U+10FFFF). REQUIRES: at < text.size().
std::size_t decodeUtf8(std::string_view text, std::size_t at, std::uint32_t* codePoint);

// True for the spaces that look like one but do not separate words.
bool isNoBreakSpace(std::uint32_t c);

// True for the characters that show as nothing, or as a blank, and so hide
// what a word really holds: "8<U+200B>5" would read as "85". The soft
// hyphen, the zero-width spaces, joiners and marks, the Hangul fillers, the
// invisible operators and the tag characters.
bool isInvisible(std::uint32_t c);

// True for the embeddings, overrides and isolates, which turn text around.
bool isBidirectionalControl(std::uint32_t c);

// True if `text` holds a space that does not separate words, as
// noBreakSpaceIn() finds them (U+00A0, U+2007, U+202F, U+3000...).
bool holdsNoBreakSpace(std::string_view text);

// The kind of the first space in `text` that does not separate words, by its
// own name ("an ideographic space (U+3000)"), or nullptr if there is none.
// A lone byte A0, not part of any UTF-8 character, is the no-break space of
// Windows' ANSI encoding (cp1252), and counts too.
const char* noBreakSpaceIn(std::string_view text);

// `text` with each space that does not separate words (as noBreakSpaceIn()
// finds them) as an ordinary space.
std::string withOrdinarySpaces(std::string_view text);

// True if `text` holds a double quote: '"', or one of kDoubleQuoteMarks.
bool holdsDoubleQuote(std::string_view text);

// True if `text` holds a byte order mark (U+FEFF) anywhere.
bool holdsByteOrderMark(std::string_view text);

// The first character of `text` that shows as nothing, where nothing
// separates words either: a byte order mark, a zero-width space or joiner,
// a soft hyphen, a bidirectional control; as a code point, or 0 if none.
// Each such character starts with a byte of kInvisibleLeads.
std::uint32_t invisibleIn(std::string_view text);
inline constexpr unsigned char kInvisibleLeads[] = {0xC2, 0xCD, 0xD8, 0xE1, 0xE2,
                                                    0xE3, 0xEF, 0xF0, 0xF3};

// The first character of `text` that a terminal would act on, or that is no
// text: a control byte (below 0x20, or DEL), a C1 control (U+0080 to
// U+009F), or a byte that is no part of UTF-8 nor, on Windows, a character
// of the ANSI code page (text_conventions.h). Returns where it starts and
// sets `*length` to its bytes; std::string_view::npos if there is none.
std::size_t controlCharacterAt(std::string_view text, std::size_t* length);

struct NameBlock;  // name_check.h

// For a name check of the characters that controlCharacterAt() finds (a
// finder, name_check.h): adds to `*starts` each control byte of `block`,
// where it holds one, and each character beyond ASCII that is a C1 control
// or no text, passing over ASCII and the usual letters many bytes at a time
// (here in the core, built for speed, as it looks at every byte of such a
// block).
void findControlCharacters(const NameBlock& block, std::vector<std::size_t>* starts);

// True for a byte that may decorate a name typed in a list: a quote mark
// (' " `), a label's colon or equals sign, a list number's bracket or hash.
inline bool isNameMarkByte(unsigned char byte) {
  return byte == '\'' || byte == '"' || byte == '`' || byte == ':' || byte == '=' || byte == ')' ||
         byte == '#';
}

// True for a byte that controlCharacterAt() finds alone, wherever it is: a
// control byte other than whitespace (which no word holds), or DEL.
inline bool isControlByte(unsigned char byte) {
  return (byte < 0x20 && !(byte >= '\t' && byte <= '\r')) || byte == 0x7F;
}

#endif  // CONTEST_SCORER_UNICODE_TEXT_H_
