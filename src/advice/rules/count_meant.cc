// What the count should say where the one written cannot be a count (below
// zero, beyond 32 bits): the contestants that follow it, where the lines
// after it were read to the file's end.
#include "contest_hint.h"
#include "rules.h"

ShownHint countMeantHint(const ContestMistake& error, const std::string& otherwise) {
  const MistakeContext found = contextOf(error);
  if (found.file.contestants > 0 && found.readAll && found.line == found.firstWordLine &&
      !error.countAfter) {
    const Hint hint(counted(found.file.contestants, "contestant") +
                        (found.file.contestants == 1 ? " follows" : " follow"),
                    ProposedEdit{ProposedEdit::Kind::kWriteLine, found.line,
                                 std::to_string(found.file.contestants), ""},
                    otherwise);
    ShownHint shown = shownHint(hint, found.held, found.file);
    if (!shown.edits.empty()) return shown;
  }
  return {otherwise, {}};
}
