// A mark where a score should be (N/A, -, DNS, DQ): what the file cannot
// tell, said with what to write and where, and no value made up: for a
// contestant whose scores are all one mark, the edits for each choice
// (leave them out, or score them 0, said as such).
#include <algorithm>
#include <array>

#include "contest_format.h"
#include "contest_hint.h"
#include "meant_line.h"
#include "rules.h"
#include "scores_per_contestant.h"
#include "shown_text.h"

bool isNoScoreMark(std::string_view word) {
  static constexpr std::array<std::string_view, 14> kMarks = {
      "n/a", "na", "-",   "--",  "\xE2\x80\x93", "\xE2\x80\x94", "dns",
      "dnf", "dq", "dsq", "abs", "absent",       "nil",          "none"};
  std::string lower(word);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return std::find(kMarks.begin(), kMarks.end(), lower) != kMarks.end();
}

ShownHint noScoreHint(const ContestMistake& error, const MistakeContext& found) {
  using Kind = ProposedEdit::Kind;
  if (!isNoScoreMark(error.word) || found.atName || !found.readAll) return {};
  // A line that reads as a contestant's another way (a list number "1 -").
  if (found.wholeLineKept && !mendedLine(found.wholeLine).text.empty()) return {};
  const std::string line = std::to_string(found.line);
  const std::string mark = quotedWord(error.word);
  const std::vector<std::string> words =
      found.wholeLineKept ? wordsOf(found.wholeLine) : std::vector<std::string>{};
  const bool wholeContestant = error.scoreNumber == 1 && words.size() == 2 &&
                               words[0] == error.name && words[1] == error.word;
  if (!wholeContestant) {
    return {mark + " marks a score not given: write in its place, on line " + line +
                ", the score it stands for (the file cannot tell it); a 0 there scores " +
                quotedWord(error.name) + " 0 from that judge",
            {}};
  }
  // Each choice's edits, each checked as it is shown.
  std::vector<ProposedEdit> edits;
  std::string leaveOut = "to leave " + quotedWord(error.name) + " out of the results, ";
  const ProposedEdit deleteLine{Kind::kDeleteLine, found.line, "", ""};
  if (!isRightEdit(deleteLine, found.held, found.file)) return {};
  edits.push_back(deleteLine);
  leaveOut += inWords(deleteLine);
  const ProposedEdit count{Kind::kWriteCount, 0, std::to_string(found.file.contestants), ""};
  if (found.file.contestants >= 0 && isRightEdit(count, found.held, found.file)) {
    edits.push_back(count);
    leaveOut += " and " + inWords(count);
  } else {
    leaveOut += " and lower the count by one";
  }
  std::string zero = error.name;
  for (std::size_t i = 0; i < kScoresPerContestant; ++i) zero += " 0";
  const ProposedEdit zeroLine{Kind::kWriteLine, found.line, zero, ""};
  std::vector<std::string> names;
  std::string scoreZero;
  if (readsAsContestants(zero, 1, &names) && isProposableName(names[0])) {
    edits.push_back(zeroLine);
    scoreZero = "; or, to score " + quotedWord(error.name) + " 0, " + inWords(zeroLine) +
                ", which scores " + quotedWord(error.name) + " 0";
  } else {
    scoreZero = "; or, to score " + quotedWord(error.name) + " 0, write five 0s after the name";
  }
  return {mark + " stands for all the scores of " + quotedWord(error.name) +
              ", and the file cannot tell whether to score them: " + leaveOut + scoreZero,
          edits};
}
