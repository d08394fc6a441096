/*
 * Checks ReplacementFile against real folders: results.dat changes at the commit and not before,
 * an abandoned replacement leaves it alone, and a failure gives its reason in err. The calls go
 * create, write, commit, and the destructor clears away what was not committed, so the folder is
 * listed only after the object's block has ended.
 */
#include "replacement_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "scratch_directory.h"

namespace {

namespace fs = std::filesystem;

using Names = std::vector<std::string>;

TEST(ReplacementFile, ReplacesTheFileOnlyOnCommit) {
  // Both cases matter: with no old file, nothing may appear under the final name before the
  // commit.
  for (bool existed : {true, false}) {
    SCOPED_TRACE(existed);
    ScratchDirectory dir;
    if (existed) writeFile(dir / "results.dat", "old\n");
    std::string err;
    {
      ReplacementFile file;
      ASSERT_TRUE(file.create(dir / "results.dat", "interrupted", &err)) << err;
      EXPECT_EQ(dir.names().size(), existed ? 2u : 1u);  // the temporary file beside it
      ASSERT_TRUE(file.write("new\n", 4, &err));
      EXPECT_EQ(readFile(dir / "results.dat"), existed ? "old\n" : "<missing>");
      ASSERT_TRUE(file.commit(&err)) << err;
    }
    EXPECT_EQ(readFile(dir / "results.dat"), "new\n");
    EXPECT_EQ(dir.names(), Names{"results.dat"});
  }
}

TEST(ReplacementFile, LeavesTheOldFileWhenNotCommitted) {
  ScratchDirectory dir;
  writeFile(dir / "results.dat", "old\n");
  std::string err;
  {
    ReplacementFile file;
    ASSERT_TRUE(file.create(dir / "results.dat", "interrupted", &err));
    // With no commit after this write, leaving the block must drop the 7 bytes and the temporary
    // file with them.
    ASSERT_TRUE(file.write("partial", 7, &err));
  }
  EXPECT_EQ(readFile(dir / "results.dat"), "old\n");
  EXPECT_EQ(dir.names(), Names{"results.dat"});
}

TEST(ReplacementFile, ADirectoryInTheWayIsAnErrorThatLosesNothing) {
  ScratchDirectory dir;
  fs::create_directory(dir / "results.dat");
  // A file inside makes a loss visible: had the directory been replaced or emptied, `keep` would
  // read as missing at the end.
  writeFile(dir / "results.dat/keep", "x");
  std::string err;
  {
    ReplacementFile file;
    bool created = file.create(dir / "results.dat", "interrupted", &err);
    if (created) {
      ASSERT_TRUE(file.write("new\n", 4, &err));
      EXPECT_FALSE(file.commit(&err));
    }
    EXPECT_EQ(err.rfind("cannot replace it: ", 0), 0u) << err;
  }
  EXPECT_EQ(readFile(dir / "results.dat/keep"), "x");
  EXPECT_EQ(dir.names(), Names{"results.dat"});
}

TEST(ReplacementFile, AMissingDirectoryIsAnError) {
  ScratchDirectory dir;
  ReplacementFile file;
  std::string err;
  EXPECT_FALSE(file.create(dir / "no/such/results.dat", "interrupted", &err));
  // The folder named as the system spells it, and why a new file is needed.
  EXPECT_EQ(err.rfind("cannot create a temporary file in ", 0), 0u) << err;
  // The folder's path ends in "such", so this finds the end of the path and the colon after it.
  EXPECT_NE(err.find("such: "), std::string::npos) << err;
  EXPECT_NE(err.find("the new results go to a new file beside it"), std::string::npos) << err;
}

}  // namespace
