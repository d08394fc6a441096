#include "replacement_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// A new empty directory, removed with all in it at the end.
class Scratch {
 public:
  Scratch() {
    path_ = fs::temp_directory_path() /
            ("replacement-file-test-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~Scratch() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }
  std::vector<std::string> names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(path_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  fs::path path_;
};

void put(const std::string& path, const std::string& contents) {
  std::ofstream(path, std::ios::binary) << contents;
}

std::string get(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "<missing>";
  std::ostringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

using Names = std::vector<std::string>;

TEST(ReplacementFile, ReplacesTheFileOnlyOnCommit) {
  for (bool existed : {true, false}) {
    SCOPED_TRACE(existed);
    Scratch dir;
    if (existed) put(dir / "results.dat", "old\n");
    std::string err;
    {
      ReplacementFile file;
      ASSERT_TRUE(file.create(dir / "results.dat", "interrupted", &err)) << err;
      EXPECT_EQ(dir.names().size(), existed ? 2u : 1u);  // the temporary file beside it
      ASSERT_TRUE(file.write("new\n", 4, &err));
      EXPECT_EQ(get(dir / "results.dat"), existed ? "old\n" : "<missing>");
      ASSERT_TRUE(file.commit(&err)) << err;
    }
    EXPECT_EQ(get(dir / "results.dat"), "new\n");
    EXPECT_EQ(dir.names(), Names{"results.dat"});
  }
}

TEST(ReplacementFile, LeavesTheOldFileWhenNotCommitted) {
  Scratch dir;
  put(dir / "results.dat", "old\n");
  std::string err;
  {
    ReplacementFile file;
    ASSERT_TRUE(file.create(dir / "results.dat", "interrupted", &err));
    ASSERT_TRUE(file.write("partial", 7, &err));
  }
  EXPECT_EQ(get(dir / "results.dat"), "old\n");
  EXPECT_EQ(dir.names(), Names{"results.dat"});
}

TEST(ReplacementFile, ADirectoryInTheWayIsAnErrorThatLosesNothing) {
  Scratch dir;
  fs::create_directory(dir / "results.dat");
  put(dir / "results.dat/keep", "x");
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
  EXPECT_EQ(get(dir / "results.dat/keep"), "x");
  EXPECT_EQ(dir.names(), Names{"results.dat"});
}

TEST(ReplacementFile, AMissingDirectoryIsAnError) {
  Scratch dir;
  ReplacementFile file;
  std::string err;
  EXPECT_FALSE(file.create(dir / "no/such/results.dat", "interrupted", &err));
  EXPECT_EQ(err.rfind("cannot create a temporary file: ", 0), 0u) << err;
}

}  // namespace
