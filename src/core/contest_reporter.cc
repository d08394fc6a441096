#include "contest_reporter.h"

#include <utility>

void ContestRecords::nameFound(NameKind kind, const FoundName& name) {
  if (kind == NameKind::kDecorated) {
    // The first few, each with its line, for the edit of each.
    if (typos_.decorated.size() >= ContestTypos::kMostDecorated) {
      if (typos_.decoratedMore++ == 0) typos_.decoratedNextLine = name.line();
      return;
    }
    TypoSeen seen;
    seen.line = name.line();
    seen.contestant = name.contestant;
    seen.name.assign(name.name);
    seen.lineText = name.lineText();
    typos_.decorated.push_back(std::move(seen));
    return;
  }
  NamesOfAKind& names = kind == NameKind::kInvisible      ? invisible_
                        : kind == NameKind::kQuoted       ? quoted_
                        : kind == NameKind::kNoBreakSpace ? noBreakSpace_
                                                          : control_;
  if (names.first.line != 0) {
    if (names.namesAfter++ == 0) names.nextLine = name.line();
    return;
  }
  names.first.line = name.line();
  names.first.contestant = name.contestant;
  names.first.name.assign(name.name);
  if (kind != NameKind::kInvisible) names.first.lineText = name.lineText();
}

void ContestRecords::scoreOutOfRange(TypoSeen score) {
  std::vector<TypoSeen>& lines = typos_.outOfRangeLines;
  if (lines.size() < ContestTypos::kMostLines &&
      (lines.empty() || lines.back().line != score.line)) {
    lines.push_back(score);
  }
  if (typos_.outOfRange.size() < ContestTypos::kMostScores) {
    typos_.outOfRange.push_back(std::move(score));
  }
}

ContestInvisible ContestRecords::invisible() const {
  ContestInvisible invisible;
  invisible.line = invisible_.first.line;
  invisible.contestant = invisible_.first.contestant;
  invisible.name = invisible_.first.name;
  invisible.namesAfter = invisible_.namesAfter;
  invisible.nextLine = invisible_.nextLine;
  return invisible;
}

ContestTypos ContestRecords::typos() const {
  ContestTypos typos = typos_;
  typos.quoted = quoted_.first;
  typos.quotedMore = quoted_.namesAfter;
  typos.quotedNextLine = quoted_.nextLine;
  typos.noBreakSpace = noBreakSpace_.first;
  typos.noBreakSpaceMore = noBreakSpace_.namesAfter;
  typos.noBreakSpaceNextLine = noBreakSpace_.nextLine;
  typos.control = control_.first;
  typos.controlMore = control_.namesAfter;
  typos.controlNextLine = control_.nextLine;
  return typos;
}
