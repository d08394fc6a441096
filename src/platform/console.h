// The run's standard streams: the completion message, the error reports.
#ifndef CONTEST_SCORER_CONSOLE_H_
#define CONTEST_SCORER_CONSOLE_H_

#include <string>
#include <string_view>

// Readies standard output and standard error for the run: one that is closed
// is opened on the null device, so that no file the run opens can take its
// place, and a write to a closed pipe fails with an error instead of ending
// the process. Returns false if standard output was closed, with `*err` set as
// "cannot write to standard output: Bad file descriptor": the completion
// message then cannot reach anyone.
[[nodiscard]] bool prepareStandardStreams(std::string* err);

// Writes all of `text` to standard output. Returns false with `*err` set, as
// "cannot write to standard output: No space left on device".
[[nodiscard]] bool writeStandardOutput(std::string_view text, std::string* err);

// Writes all of `text` to standard error, as far as it can.
void writeStandardError(std::string_view text);

#endif  // CONTEST_SCORER_CONSOLE_H_
