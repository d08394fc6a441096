// What the run tells on standard error: each error and warning as one
// finding, where it is, what is wrong, perhaps an excerpt of the line and a
// hint, and one place that makes the text of them all.
#ifndef CONTEST_SCORER_FINDINGS_H_
#define CONTEST_SCORER_FINDINGS_H_

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The program's name, which starts every error line it writes.
inline constexpr char kProgramName[] = "contest-scorer";

struct Finding {
  enum class Kind { kError, kWarning };
  Kind kind = Kind::kError;
  std::string file;     // the file it is about, or "" for the run itself
  long line = 0;        // from 1; 0 where no line is meant
  std::string what;     // what is wrong, in one line, without its line end
  std::string excerpt;  // the line and a caret under the word, each ended by '\n', or ""
  std::string hint;     // how to put it right, or ""
};

// Returns "contest-scorer: FILE: " or, for line > 0, "contest-scorer:
// FILE:LINE: " (no file when `file` is empty): the start of every error line.
std::string errorPrefix(std::string_view file, long line = 0);

// The longest line a finding is given where it can be broken: as long as a
// console window is wide, twice over.
inline constexpr std::size_t kLongestLine = 200;

// `hint` as the lines "hint: " starts, each kLongestLine at most where it
// can be broken: at a "; " outside quotes and brackets, which goes.
std::vector<std::string> hintLines(const std::string& hint);

// The finding's text, each line ended by '\n': "contest-scorer: FILE:LINE:
// what" for an error, "warning: FILE:LINE: what" for a warning ("warning:
// what" without a file); then the excerpt; then "hint: ...".
std::string formatFinding(const Finding& finding);

// The findings of a run, in the order they were made.
class Findings {
 public:
  void add(Finding finding) { found_.push_back(std::move(finding)); }
  void error(std::string file, std::string what, std::string hint = "") {
    add({Finding::Kind::kError, std::move(file), 0, std::move(what), "", std::move(hint)});
  }
  void warning(std::string file, long line, std::string what) {
    add({Finding::Kind::kWarning, std::move(file), line, std::move(what), "", ""});
  }
  bool empty() const { return found_.empty(); }
  const std::vector<Finding>& all() const { return found_; }
  // Every finding's text, in order.
  std::string text() const;
  // The text of those not drained yet, which are then gone.
  std::string drain() {
    std::string all = text();
    found_.clear();
    return all;
  }

 private:
  std::vector<Finding> found_;
};

#endif  // CONTEST_SCORER_FINDINGS_H_
