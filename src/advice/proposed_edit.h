// An edit to the contest file that a hint proposes, in one of a few fixed
// forms that a person, and a script, can follow literally; and the check
// that the edit is right before it is shown: made to the lines the
// mistake's record holds, the lines it writes read cleanly with the contest
// reader and keep every contestant meant (meant_line.h).
#ifndef CONTEST_SCORER_PROPOSED_EDIT_H_
#define CONTEST_SCORER_PROPOSED_EDIT_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "contest_mistake.h"
#include "diagnostic.h"

// The lines of the file that a mistake's record holds whole, numbered.
struct HeldLines {
  long first = 0;  // the number of lines[0]; 0 where none is held
  std::vector<std::string_view> lines;
  bool fromStart = false;  // lines[0] is the file's first line
  bool toEnd = false;      // the last is the file's last
  // Line `line`, or nullptr where it is not held.
  const std::string_view* line(long number) const;
};
// REQUIRES: `mistake` outlives the result, which points into its bytes.
HeldLines heldLines(const ContestMistake& mistake);

// Line `line`, `text`, held alone, for the check of an edit to it; none
// held where `text` is empty. REQUIRES: `text` outlives the result.
HeldLines lineHeld(long line, std::string_view text);

// What the check knows of the file beyond the lines held.
struct FileMeant {
  long countLine = 0;             // the line of the count, 0 if the file has none
  std::int64_t contestants = -1;  // how many the file was meant to hold, -1 if not known
};

// True if `edit`, made to `held`, is right: a line written holds the
// contestants the line held, read cleanly, with names of one word and no
// separator or quote (or, on the count's line, the count of the contestants
// meant); a line deleted holds none; a count written or inserted is the
// number meant; a new name is such a name.
bool isRightEdit(const ProposedEdit& edit, const HeldLines& held, const FileMeant& file);

// What a hint says: why, and the edit that mends it where one is right, or
// else what to do in words.
struct Hint {
  Hint() = default;
  Hint(std::string why, std::optional<ProposedEdit> edit, std::string otherwise,
       std::string alongside = "")
      : why(std::move(why)),
        edit(std::move(edit)),
        otherwise(std::move(otherwise)),
        alongside(std::move(alongside)) {}
  std::string why;
  std::optional<ProposedEdit> edit;
  std::string otherwise;  // where there is no edit, or it is not right
  std::string alongside;  // after a right edit, such as "or add the missing record"
  std::string condition;  // before the edit or `otherwise`, such as "if 8.5 is meant"
  bool empty() const { return why.empty(); }
};

// The hint's words: "why: condition, edit, alongside" where isRightEdit(),
// with that edit, else "why: condition, otherwise" (or "why" alone).
ShownHint shownHint(const Hint& hint, const HeldLines& held, const FileMeant& file);

// The words of shownHint() alone.
std::string hintText(const Hint& hint, const HeldLines& held, const FileMeant& file);

// True if `name` is one a hint may propose: one word that shows as written,
// without separators, quotes or invisible characters, and no number, total
// or spreadsheet error value.
bool isProposableName(std::string_view name);

// True if `text` reads with the contest reader as exactly `contestants`
// contestants, with no mistake and nothing left over; their names into
// `*names`.
bool readsAsContestants(std::string_view text, int contestants, std::vector<std::string>* names);

#endif  // CONTEST_SCORER_PROPOSED_EDIT_H_
