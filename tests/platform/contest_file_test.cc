#include "contest_file.h"

#include <gtest/gtest.h>

#include <filesystem>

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

}  // namespace
