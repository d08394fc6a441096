// Scratch directories and whole-file reads and writes, for the tests.
#ifndef CONTEST_SCORER_TESTS_SCRATCH_DIRECTORY_H_
#define CONTEST_SCORER_TESTS_SCRATCH_DIRECTORY_H_

#include <string>
#include <vector>

// A new empty directory of its own, removed with everything in it on
// destruction (after giving its owner back the right to do so).
class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  // The names in the directory, sorted.
  std::vector<std::string> names() const;

 private:
  std::string path_;
};

void writeFile(const std::string& path, const std::string& contents);
std::string readFile(const std::string& path);  // "<missing>" if it cannot be read

#endif  // CONTEST_SCORER_TESTS_SCRATCH_DIRECTORY_H_
