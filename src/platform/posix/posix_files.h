// Small rules on paths and descriptors that the parts of a replacement
// share. Errors are returned as error numbers: 0 where all went well.
#ifndef CONTEST_SCORER_POSIX_FILES_H_
#define CONTEST_SCORER_POSIX_FILES_H_

#include <cstddef>
#include <string>

// The folder that holds `path`, with its slash: "dir/" for "dir/file", "."
// for a name alone.
std::string directoryOf(const std::string& path);

// The last name of `path`: "file" for "dir/file".
std::string baseNameOf(const std::string& path);

// Writes all `size` bytes of `data` to `fd`, again where a signal cut a
// write short. Returns 0, or the error number.
int writeAll(int fd, const char* data, std::size_t size);

#endif  // CONTEST_SCORER_POSIX_FILES_H_
