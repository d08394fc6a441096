// A mistake in the contest file, and its report as the organiser sees it.
#ifndef CONTEST_SCORER_CONTEST_ERROR_H_
#define CONTEST_SCORER_CONTEST_ERROR_H_

#include <ios>
#include <istream>
#include <string>
#include <string_view>

struct ContestError {
  std::streamoff offset = 0;  // byte offset of the offending word, or of the end of input
  std::string token;          // the offending word; empty when the file ends too early
  std::string message;        // what is wrong, in words an organiser understands
  std::string advice;         // how to fix it, only where the cause is clear; may be empty
};

// Returns `text` in double quotes as a message shows a word of the file: bytes
// that do not print (control bytes, DEL) escaped as \xNN and a tab as \t, so
// that the file cannot upset the terminal, and a word of over 60 bytes cut
// short with "...".
std::string quotedWord(std::string_view text);

// Returns the report for stderr, each line ending in '\n': first
// "program: fileName:LINE: message", then the offending line of inFile with a
// caret line under the word (for a missing word, just past the last one), then
// "hint: advice" when there is advice. Line numbers count from 1.
// REQUIRES: inFile is the stream the error was found in, and can seek; when it
// cannot, the report has no line number and no excerpt.
std::string describeContestError(std::istream& inFile, const ContestError& error,
                                 std::string_view program, std::string_view fileName);

#endif  // CONTEST_SCORER_CONTEST_ERROR_H_
