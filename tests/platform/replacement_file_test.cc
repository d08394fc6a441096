/*
 * Takes a ReplacementFile through create, write and commit in scratch directories, and checks that
 * the target keeps its old content until the commit and that no temporary file outlives the
 * object. Where the folder is listed at the end, the object lives in an inner block, so that its
 * destructor has run by then. The last test needs no folder: names made by temporaryNameFor must
 * be accepted by isTemporaryNameOf, and near misses refused.
 */
#include "replacement_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "scratch_directory.h"

namespace {

namespace fs = std::filesystem;

using Names = std::vector<std::string>;

TEST(ReplacementFile, ReplacesTheFileOnlyOnCommit) {
  for (bool existed : {true, false}) {
    SCOPED_TRACE(existed);
    // A new folder in each round, or the second would start with the results.dat of the first.
    ScratchDirectory dir;
    if (existed) writeFile(dir / "results.dat", "old\n");
    std::string err;
    {
      ReplacementFile file;
      ASSERT_TRUE(file.create(dir / "results.dat", "contest-scorer", &err)) << err;
      EXPECT_EQ(dir.names().size(), existed ? 2u : 1u);  // the temporary file beside it
      ASSERT_TRUE(file.write("new\n", 4, &err));
      // readFile gives "<missing>" for a file that is not there, so this also shows that write
      // does not make results.dat early.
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
    ASSERT_TRUE(file.create(dir / "results.dat", "contest-scorer", &err));
    ASSERT_TRUE(file.write("partial", 7, &err));
  }
  EXPECT_EQ(readFile(dir / "results.dat"), "old\n");
  EXPECT_EQ(dir.names(), Names{"results.dat"});
}

TEST(ReplacementFile, ADirectoryInTheWayIsAnErrorThatLosesNothing) {
  ScratchDirectory dir;
  fs::create_directory(dir / "results.dat");
  writeFile(dir / "results.dat/keep", "x");
  std::string err;
  {
    ReplacementFile file;
    bool created = file.create(dir / "results.dat", "contest-scorer", &err);
    // The refusal may come from create or only from commit; either way err must begin with the
    // same words, which rfind from position 0 checks.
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
  EXPECT_FALSE(file.create(dir / "no/such/results.dat", "contest-scorer", &err));
  // The folder named as the system spells it, and why a new file is needed.
  EXPECT_EQ(err.rfind("cannot create a temporary file in ", 0), 0u) << err;
  EXPECT_NE(err.find("such: "), std::string::npos) << err;
  EXPECT_NE(err.find("the new results go to a new file beside it"), std::string::npos) << err;
}

// The temporary file's name: one of this program's, never one of the user's.
TEST(TemporaryName, IsOursAndNoOtherFile) {
  // The set of characters allowed below has 62 members, so 61 and 62 try both sides of that size,
  // and the largest 64-bit value the far end.
  for (std::uint64_t random : {0ull, 1ull, 61ull, 62ull, 0xFFFFFFFFFFFFFFFFull, 123456789ull}) {
    const std::string name = temporaryNameFor("results.dat", random);
    SCOPED_TRACE(name);
    EXPECT_EQ(name.size(), std::string("results.dat.XXXXXX.tmp").size());
    // "results.dat." fills positions 0 to 11 and the six letters 12 to 17, so the first character
    // outside the set must be the dot of ".tmp" at 18.
    EXPECT_EQ(name.find_first_not_of(
                  "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", 12),
              18u);
    EXPECT_TRUE(isTemporaryNameOf(name, "results.dat"));
  }
  EXPECT_NE(temporaryNameFor("results.dat", 1), temporaryNameFor("results.dat", 2));
  for (const char* theirs :
       {"results.dat", "results.dat.backup", "results.dat.Ab12Cd", "results.dat.Ab1-Cd.tmp",
        "results.dat.Ab12Cd.tmp.old", "other.dat.Ab12Cd.tmp", "results.datXAb12Cd.tmp",
        "results.dat.Ab12C.tmp", "results.dat.Ab12Cde.tmp", "results.dat.Ab12Cd.TMP",
        // Words of the pattern that a user chose: their check letters are wrong.
        "results.dat.backup.tmp", "results.dat.monday.tmp", "results.dat.Backup.tmp",
        "results.dat.before.tmp", "results.dat.second.tmp", "results.dat.latest.tmp"}) {
    EXPECT_FALSE(isTemporaryNameOf(theirs, "results.dat")) << theirs;
  }
  // One letter changed in a name of this program's, and it is no longer one.
  std::string ours = temporaryNameFor("results.dat", 987654321);
  // An 'a' becomes 'b' and anything else becomes 'a', so the letter at each of the six positions
  // really changes.
  for (std::size_t at = 12; at < 18; ++at) {
    std::string changed = ours;
    changed[at] = changed[at] == 'a' ? 'b' : 'a';
    EXPECT_FALSE(isTemporaryNameOf(changed, "results.dat")) << changed;
  }
}

}  // namespace
