/*
 * Checks that an open contest file can be read a second time only while it holds still, and that
 * it is recognised by what it is rather than by its name. In the rewind test each case reads a
 * fresh file to its end, changes something at its path, and only then asks unchanged() and
 * rewind(), which must give the same answer.
 */
#include "contest_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "scratch_directory.h"

namespace {

std::string readAll(ContestFile& file) {
  std::string bytes;
  // Seven bytes a block make the 22-byte contest below take at least four reads, so both passes
  // cross block ends. A read that fails ends the loop just as the end of the file does.
  char block[7];
  std::size_t got = 0;
  std::string err;
  while (file.read(block, sizeof block, &got, &err) && got > 0) bytes.append(block, got);
  return bytes;
}

TEST(ContestFile, RewindsOnlyWhileTheFileHoldsStill) {
  struct Case {
    const char* what;
    void (*change)(const std::string& path);
    bool rewinds;
  } cases[] = {
      {"untouched", [](const std::string&) {}, true},
      {"renamed away and replaced, as an editor saves",
       [](const std::string& path) {
         // The open file goes along with the rename, so a second pass must still give Dana's
         // contest and not "other".
         std::filesystem::rename(path, path + ".old");
         writeFile(path, "other\n");
       },
       true},
      {"cut short", [](const std::string& path) { std::filesystem::resize_file(path, 3); }, false},
      {"appended to",
       [](const std::string& path) { std::ofstream(path, std::ios::app) << "more\n"; }, false},
      {"touched a second later, to the nanosecond",
       [](const std::string& path) {
         // Size and bytes stay the same here, so only a comparison of times can tell.
         std::filesystem::last_write_time(
             path, std::filesystem::last_write_time(path) + std::chrono::seconds(1));
       },
       false},
      {"rewritten with as many bytes",
       [](const std::string& path) {
         // Only the time is set, and backwards: looking for a newer time would not be enough.
         std::filesystem::last_write_time(
             path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDirectory dir;
    const std::string path = dir / "corvanta.dat";
    writeFile(path, "1\nDana 9.5 8 7 6.5 10\n");
    ContestFile file;
    std::string err;
    ASSERT_TRUE(file.open(path.c_str(), &err)) << err;
    EXPECT_EQ(readAll(file), "1\nDana 9.5 8 7 6.5 10\n");
    c.change(path);
    EXPECT_EQ(file.unchanged(), c.rewinds);
    ASSERT_EQ(file.rewind(), c.rewinds);
    // The same bytes again, from the file the first pass read.
    if (c.rewinds) {
      EXPECT_EQ(readAll(file), "1\nDana 9.5 8 7 6.5 10\n");
    }
  }
}

TEST(ContestFile, KnowsItsOwnFileUnderAnyName) {
  ScratchDirectory dir;
  writeFile(dir / "corvanta.dat", "1\n");
  writeFile(dir / "other.dat", "1\n");
  ContestFile file;
  std::string err;
  ASSERT_TRUE(file.open((dir / "corvanta.dat").c_str(), &err)) << err;
  EXPECT_TRUE(file.isFile(dir / "corvanta.dat"));
  // The bytes are the same as the open file's, so equal contents must not count as the same file.
  EXPECT_FALSE(file.isFile(dir / "other.dat"));
  EXPECT_FALSE(file.isFile(dir / "missing.dat"));
  std::filesystem::create_hard_link(dir / "corvanta.dat", dir / "hard.dat");
  EXPECT_TRUE(file.isFile(dir / "hard.dat"));
  std::error_code noLinksHere;  // Windows may allow no symbolic links
  std::filesystem::create_symlink("corvanta.dat", dir / "link.dat", noLinksHere);
  if (!noLinksHere) {
    EXPECT_TRUE(file.isFile(dir / "link.dat"));
  }
}

}  // namespace
