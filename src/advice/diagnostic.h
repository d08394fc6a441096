// What a run tells about the contest file and its own files: each error and
// warning as one Diagnostic, where it is, what is wrong, perhaps an excerpt
// of the line and a hint, and the edits that hint proposes as data, which a
// person follows and the page applies; and one place that makes the text of
// them all.
#ifndef CONTEST_SCORER_DIAGNOSTIC_H_
#define CONTEST_SCORER_DIAGNOSTIC_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The program's name, which starts every error line it writes.
inline constexpr char kProgramName[] = "contest-scorer";

// An edit to the contest file that a hint proposes, in one of a few fixed
// forms that a person, and a script, can follow literally.
struct ProposedEdit {
  enum class Kind {
    kWriteLine,   // write line `line` as `text`
    kInsertLine,  // write `text` as a line of its own before line `line`
    kDeleteLine,  // delete line `line`
    kWriteCount,  // write the count as `text`
    kRename,      // rename `from` to `text`
  };
  Kind kind = Kind::kWriteLine;
  long line = 0;
  std::string text;
  std::string from;
};

// The edit in words: `write line 3 as "Ann 9 8 7 6 5"`, `write "2" as a line
// of its own before line 1`, `delete line 2`, `write the count as 4`,
// `rename "A" to "B"`. A text that could not be typed in as shown is
// escaped (shown_text.h), which no check below lets pass.
std::string inWords(const ProposedEdit& edit);

// A hint as it is shown: its words, and the edits they propose, each
// checked, in the order the words give them.
struct ShownHint {
  std::string text;
  std::vector<ProposedEdit> edits;
};

struct Diagnostic {
  enum class Kind { kError, kWarning };
  Kind kind = Kind::kError;
  std::string file;     // the file it is about, or "" for the run itself
  long line = 0;        // from 1; 0 where no line is meant
  std::string what;     // what is wrong, in one line, without its line end
  std::string excerpt;  // the line and a caret under the word, each ended by '\n', or ""
  // How to put it right, or "": words, then each command it gives to paste
  // on a line of its own, after a '\n'.
  std::string hint;
  // The edits that `hint` proposes, each checked before it was shown, in
  // the order to make them; none where the hint says what to do in words.
  std::vector<ProposedEdit> edits;
  // The rule that made it, by a name that stays ("score-not-number"), or ""
  // for what the run says of its own files.
  std::string rule;
  // Where in the file the span it points at starts, or -1 where none is.
  std::int64_t offset = -1;
};

// Returns "contest-scorer: FILE: " or, for line > 0, "contest-scorer:
// FILE:LINE: " (no file when `file` is empty): the start of every error line.
std::string errorPrefix(std::string_view file, long line = 0);

// The longest line a finding is given where it can be broken: as long as a
// console window is wide, twice over.
inline constexpr std::size_t kLongestLine = 200;

// `hint` as the lines "hint: " starts: its words, each line kLongestLine at
// most where they can be broken (at a "; " outside quotes and brackets,
// which goes), then each of its commands whole, as it is to be pasted.
std::vector<std::string> hintLines(const std::string& hint);

// The finding's text, each line ended by '\n': "contest-scorer: FILE:LINE:
// what" for an error, "warning: FILE:LINE: what" for a warning ("warning:
// what" without a file); then the excerpt; then "hint: ...".
std::string formatDiagnostic(const Diagnostic& finding);

// The findings of a run, in the order they were made.
class Diagnostics {
 public:
  void add(Diagnostic finding) { found_.push_back(std::move(finding)); }
  void error(std::string file, std::string what, std::string hint = "") {
    add({Diagnostic::Kind::kError,
         std::move(file),
         0,
         std::move(what),
         "",
         std::move(hint),
         {},
         "",
         -1});
  }
  void warning(std::string file, long line, std::string what, std::string hint = "",
               std::vector<ProposedEdit> edits = {}) {
    add({Diagnostic::Kind::kWarning, std::move(file), line, std::move(what), "", std::move(hint),
         std::move(edits), "", -1});
  }
  bool empty() const { return found_.empty(); }
  const std::vector<Diagnostic>& all() const { return found_; }
  // Every finding's text, in order.
  std::string text() const;
  // The text of those not drained yet, which are then gone.
  std::string drain() {
    std::string all = text();
    found_.clear();
    return all;
  }

 private:
  std::vector<Diagnostic> found_;
};

#endif  // CONTEST_SCORER_DIAGNOSTIC_H_
