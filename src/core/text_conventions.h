// The conventions for text of the system the program is built for, which the
// reading and the words share: the line end, the ANSI code page, whether it
// is Windows. One small file for each system beside this one.
#ifndef CONTEST_SCORER_TEXT_CONVENTIONS_H_
#define CONTEST_SCORER_TEXT_CONVENTIONS_H_

#include <cstdint>

// The character that `byte` (0x80 or more, and no part of a UTF-8
// character) stands for in the ANSI code page, which Windows programs save
// text in, as a code point; 0 where it stands for none, as always off
// Windows (a file there is taken for UTF-8 alone).
std::uint32_t ansiCodePoint(unsigned char byte);

// True in the Windows build: advice then speaks of Explorer and the .exe.
extern const bool kOnWindows;

// The platform's text line end, which results.dat uses so that every editor
// shows its lines: "\n", or "\r\n" on Windows.
extern const char kTextLineEnd[];

#endif  // CONTEST_SCORER_TEXT_CONVENTIONS_H_
