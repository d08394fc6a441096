// What the run takes from the system it runs on: its words for an error,
// the folders it runs in and from, and its conventions for text.
#ifndef CONTEST_SCORER_SYSTEM_TEXT_H_
#define CONTEST_SCORER_SYSTEM_TEXT_H_

#include <cstdint>
#include <string>

// The operating system's text for an error number (errno, or on Windows
// GetLastError()), as "No such file or directory".
std::string systemErrorText(int error);

// The working directory, as the system shows it, or "" if it cannot be found.
std::string workingDirectory();

// The folder that holds the running program, or "" if it cannot be found.
std::string programFolder();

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

#endif  // CONTEST_SCORER_SYSTEM_TEXT_H_
