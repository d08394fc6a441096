// Text from the contest file as the organiser's terminal should show it: no
// file can make the terminal show what the file does not hold.
#ifndef CONTEST_SCORER_SHOWN_TEXT_H_
#define CONTEST_SCORER_SHOWN_TEXT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// What showing one character took.
struct Shown {
  std::size_t bytes = 0;  // of the text, at least 1
  int columns = 0;        // on the terminal
};

// Appends the character of `text` that starts at byte `at` to `*out`: printable
// UTF-8 as it is (two columns for a wide character, none for a combining
// mark), a byte that is not UTF-8 as the ANSI code page's character on
// Windows (system_text.h), a tab as \t, and as \xNN for each byte: control
// bytes, DEL, other bytes that are not valid UTF-8, C1 controls, the bidirectional controls, and
// the invisible marks that look like a space or nothing (no-break spaces, the byte order mark).
// REQUIRES: at < text.size().
Shown appendShown(std::string_view text, std::size_t at, std::string* out);

// True if appendShown shows each character of `text` without an escape:
// what it shows can be typed in as it is.
bool showsAsWritten(std::string_view text);

// Returns all of `text` as appendShown shows it, character by character: for
// text from outside the contest file in a message (a folder, a link).
std::string shownText(std::string_view text);

// `text` whole in double quotes, shown as shownText() shows it: a line to
// write, which is never cut short.
std::string quotedLine(std::string_view text);

// Returns `text` in double quotes as a message shows a word of the file: what
// does not print or cannot be seen escaped (see appendShown), so that the
// file cannot upset the terminal, and a word of over 60 bytes cut short with
// "...".
std::string quotedWord(std::string_view text);

// `text` as a POSIX shell reads it back, to paste: as it is where it holds
// only letters, digits and "/._-+,:@", else in single quotes, a quote in it
// as '\''; "" where a character would not show as it is (a line break, a
// control; see appendShown), which no pasted command can be trusted to hold.
std::string shellQuoted(std::string_view text);

// A folder of Windows as a Command Prompt's "cd /d" takes it: in double
// quotes, which no Windows name holds; "" where it holds what a Command
// Prompt reads even there (a %, a quote) or what would not show as it is.
std::string commandPromptQuoted(std::string_view folder);

// A folder as PowerShell takes it, literally: in single quotes, each quote
// in it doubled (curly single quotes too, which PowerShell takes for
// quotes); "" where it holds what would not show as it is.
std::string powerShellQuoted(std::string_view folder);

#endif  // CONTEST_SCORER_SHOWN_TEXT_H_
