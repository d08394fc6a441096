// The rule for a score outside 0 to 10, which counts as 0: the first few,
// then how many more; a score of two digits perhaps with its point left out.
#include <algorithm>

#include "contest_format.h"
#include "meant_line.h"
#include "proposed_edit.h"
#include "rules.h"
#include "shown_text.h"
#include "text_chars.h"

namespace {

// "if 8.5 is meant, write line 7 as ..." for a score of two digits, which
// may be a score with its point left out; none otherwise.
ShownHint pointLeftOutHint(const TypoSeen& typo) {
  const std::string& word = typo.word;
  if (word.size() != 2 || !isDigit(word[0]) || !isDigit(word[1]) || typo.lineText.empty()) {
    return {};
  }
  const std::string meant = word.substr(0, 1) + "." + word.substr(1);
  // The score's word on its line: the name, then the scores in turn.
  std::vector<std::string> words = wordsOf(typo.lineText);
  if (words.size() != kScoresPerContestant + 1 || words[0] != typo.name ||
      words[static_cast<std::size_t>(typo.scoreNumber)] != word) {
    return {};
  }
  words[static_cast<std::size_t>(typo.scoreNumber)] = meant;
  std::string line = words[0];
  for (std::size_t i = 1; i < words.size(); ++i) line += " " + words[i];
  const ProposedEdit edit{ProposedEdit::Kind::kWriteLine, typo.line, line, ""};
  if (!isRightEdit(edit, lineHeld(typo.line, typo.lineText), FileMeant{})) return {};
  return {"if " + meant + " is meant, " + inWords(edit), {edit}};
}

// The file's scores out of 100 where that reading is plain: each line that
// holds one outside 0 to 10 holds five above 10 and at most 100. Each such
// line written with their tenths, as far as they were noted; none otherwise.
std::vector<ProposedEdit> outOf100(const ContestTypos& typos) {
  std::vector<ProposedEdit> edits;
  for (const TypoSeen& seen : typos.outOfRangeLines) {
    const std::vector<std::string> words = wordsOf(seen.lineText);
    if (words.size() != kScoresPerContestant + 1 || words[0] != seen.name) return {};
    std::string line = words[0];
    for (std::size_t i = 1; i < words.size(); ++i) {
      const std::string tenth = tenthOfOutOf100(words[i]);
      if (tenth.empty()) return {};
      line += " " + tenth;
    }
    const ProposedEdit edit{ProposedEdit::Kind::kWriteLine, seen.line, line, ""};
    if (!isRightEdit(edit, lineHeld(seen.line, seen.lineText), FileMeant{})) return {};
    edits.push_back(edit);
  }
  return edits;
}

void warn(const WhatWasRead& read, std::string_view fileName, Diagnostics* findings) {
  const ContestTypos& typos = read.typos;
  const std::string file(fileName);
  // Said once for the file, line by line, where the scores are out of 100.
  std::vector<ProposedEdit> lines = outOf100(typos);
  if (!lines.empty() && typos.totals.empty()) {
    std::string hint = "if they are, write each as its tenth: ";
    for (std::size_t i = 0; i < lines.size(); ++i) hint += (i == 0 ? "" : "; ") + inWords(lines[i]);
    const std::int64_t count = typos.outOfRangeCount;
    const long lastLine = lines.back().line;
    findings->warning(file, 0,
                      std::to_string(count) + " score" + (count == 1 ? " is" : "s are") +
                          " outside 0 to 10, each counted as 0: the file's scores look out of 100 "
                          "(85 for 8.5)" +
                          (typos.outOfRangeLines.size() < ContestTypos::kMostLines
                               ? std::string()
                               : "; the lines after line " + std::to_string(lastLine) +
                                     " are told in the next run"),
                      std::move(hint), std::move(lines));
    return;
  }
  auto onTotalsRow = [&](const TypoSeen& score) {
    return std::any_of(typos.totals.begin(), typos.totals.end(),
                       [&](const TypoSeen& row) { return row.line == score.line; });
  };
  for (const TypoSeen& score : typos.outOfRange) {
    if (onTotalsRow(score)) continue;  // told by the totals' rule
    ShownHint hint = pointLeftOutHint(score);
    findings->warning(file, score.line,
                      "contestant " + std::to_string(score.contestant) + " (" +
                          quotedWord(score.name) + "): score " + std::to_string(score.scoreNumber) +
                          " of " + std::to_string(kScoresPerContestant) + ", " +
                          quotedWord(score.word) + ", is outside 0 to 10, so it counts as 0",
                      std::move(hint.text), std::move(hint.edits));
  }
  const std::int64_t beyond =
      typos.outOfRangeCount - static_cast<std::int64_t>(typos.outOfRange.size());
  if (beyond > 0 && typos.totals.empty()) {
    findings->warning(file, 0,
                      "and " + std::to_string(beyond) + " more score" + (beyond == 1 ? "" : "s") +
                          " outside 0 to 10, each counted as 0");
  }
}

}  // namespace

extern const WarningRule kOutOfRangeScoreRule = {"out-of-range-score", true, warn};
