// What the run takes from the system it runs on: its words for an error and
// the folders it runs in and from.
#ifndef CONTEST_SCORER_SYSTEM_TEXT_H_
#define CONTEST_SCORER_SYSTEM_TEXT_H_

#include <string>

// The operating system's text for an error number (errno, or on Windows
// GetLastError()), as "No such file or directory".
std::string systemErrorText(int error);

// The working directory, as the system shows it, or "" if it cannot be found.
std::string workingDirectory();

// The folder that holds the running program, or "" if it cannot be found.
std::string programFolder();

// The running program's file name in programFolder(), or "" if unknown.
std::string programFileName();

// What starts this program again from any folder, `argv0` being what it was
// started by: that word where the PATH finds this program by it, else an
// absolute path ("" if none can be found).
std::string programStartedAs(const char* argv0);

#endif  // CONTEST_SCORER_SYSTEM_TEXT_H_
