#include "posix_files.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace {

TEST(PosixFiles, SplitsAPathIntoItsFolderAndName) {
  const struct {
    const char* path;
    const char* folder;
    const char* name;
  } cases[] = {
      {"results.dat", ".", "results.dat"},
      {"dir/results.dat", "dir/", "results.dat"},
      {"/a/b/r", "/a/b/", "r"},
      {"/r", "/", "r"},
      {"dir/", "dir/", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(directoryOf(c.path), c.folder);
    EXPECT_EQ(baseNameOf(c.path), c.name);
  }
}

// Every byte, down to a single one, and the error of a write that fails.
TEST(PosixFiles, WritesEveryByte) {
  for (const std::string& text : {std::string("x"), std::string("xy"), std::string("Dana 8.17\n"),
                                  std::string(100000, 'a')}) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    std::string got;
    // A pipe holds 64 KiB: the rest is read as it comes.
    pid_t writer = fork();
    if (writer == 0) _exit(writeAll(ends[1], text.data(), text.size()) == 0 ? 0 : 1);
    close(ends[1]);
    char block[4096];
    for (ssize_t n; (n = read(ends[0], block, sizeof block)) > 0;) {
      got.append(block, static_cast<std::size_t>(n));
    }
    close(ends[0]);
    int status = -1;
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(got, text);
  }
  EXPECT_EQ(writeAll(-1, "x", 1), EBADF);
}

}  // namespace
