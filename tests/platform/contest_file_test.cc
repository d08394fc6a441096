#include "contest_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "scratch_directory.h"

namespace {

TEST(ContestFile, KnowsItsOwnFileUnderAnyName) {
  ScratchDirectory dir;
  writeFile(dir / "corvanta.dat", "1\n");
  writeFile(dir / "other.dat", "1\n");
  ContestFile file;
  std::string err;
  ASSERT_TRUE(file.open((dir / "corvanta.dat").c_str(), &err)) << err;
  EXPECT_TRUE(file.isSameFileAs(dir / "corvanta.dat"));
  EXPECT_FALSE(file.isSameFileAs(dir / "other.dat"));
  EXPECT_FALSE(file.isSameFileAs(dir / "missing.dat"));
  std::filesystem::create_hard_link(dir / "corvanta.dat", dir / "hard.dat");
  EXPECT_TRUE(file.isSameFileAs(dir / "hard.dat"));
  std::error_code noLinksHere;  // Windows may allow no symbolic links
  std::filesystem::create_symlink("corvanta.dat", dir / "link.dat", noLinksHere);
  if (!noLinksHere) {
    EXPECT_TRUE(file.isSameFileAs(dir / "link.dat"));
  }
}

// The version taken at open(): the same file, untouched, is unchanged;
// written in place (as long as before, or not), grown, or another file put
// in its place by a rename, it has changed. On Windows too, under Wine.
TEST(ContestFile, TellsWhetherTheFileChangedSinceItWasOpened) {
  const std::string contest = "2\nLee 5 5 5 5 5\nKai 1 1 1 1 1\n";
  struct Case {
    const char* what;
    std::function<void(const std::string& path)> change;
    bool changed;
  } cases[] = {
      {"untouched", [](const std::string&) {}, false},
      {"read by another", [](const std::string& path) { readFile(path); }, false},
      {"written in place, as long",
       [](const std::string& path) {
         std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
         file.seekp(6);
         file.put('9');
       },
       true},
      {"grown",
       [](const std::string& path) {
         std::ofstream(path, std::ios::app | std::ios::binary) << "Ray 2 2 2 2 2\n";
       },
       true},
      {"shrunk", [&contest](const std::string& path) { writeFile(path, contest.substr(0, 16)); },
       true},
      {"replaced by another file",
       [&contest](const std::string& path) {
         writeFile(path + ".new", contest);
         std::filesystem::rename(path + ".new", path);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
#ifdef _WIN32
    // Windows renames nothing over a file that is open, the run's own here.
    if (std::string(c.what) == "replaced by another file") continue;
#endif
    ScratchDirectory dir;
    const std::string path = dir / "corvanta.dat";
    writeFile(path, contest);
    ContestFile file;
    std::string err;
    ASSERT_TRUE(file.open(path.c_str(), &err)) << err;
    char block[8];
    std::size_t got = 0;
    ASSERT_TRUE(file.read(block, sizeof block, &got, &err)) << err;
    std::string lookFailed;
    EXPECT_TRUE(file.unchanged(path, &lookFailed));
    c.change(path);
    EXPECT_EQ(file.unchanged(path, &lookFailed), !c.changed);
    EXPECT_EQ(lookFailed, "");
  }
}

// A look that fails is no proof that the file stayed: said, with why.
TEST(ContestFile, ALookThatFailsIsNoProofThatTheFileStayed) {
#ifdef _WIN32
  GTEST_SKIP() << "Wine keeps the name of an open file that is deleted until it is closed";
#endif
  ScratchDirectory dir;
  writeFile(dir / "corvanta.dat", "0\n");
  ContestFile file;
  std::string err;
  ASSERT_TRUE(file.open((dir / "corvanta.dat").c_str(), &err)) << err;
  std::filesystem::remove(dir / "corvanta.dat");
  std::string lookFailed;
  EXPECT_FALSE(file.unchanged(dir / "corvanta.dat", &lookFailed));
  EXPECT_NE(lookFailed, "");
}

}  // namespace
