/*
 * Keeps the names and scores handed on during the reading, in full up to a limit. Of the names
 * past it, only their number and the first one's line stay. What is kept is copied, since a
 * FoundName is valid only during its call.
 */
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
  if (invisible_.line != 0) {
    if (invisible_.namesAfter++ == 0) invisible_.nextLine = name.line();
    return;
  }
  invisible_.line = name.line();
  invisible_.contestant = name.contestant;
  invisible_.name.assign(name.name);
}

void ContestRecords::nameHolds(std::size_t check, const FoundName& name) {
  NamesHolding& names = holding_[check];
  if (names.first.line != 0) {
    if (names.more++ == 0) names.nextLine = name.line();
    return;
  }
  names.first.line = name.line();
  names.first.contestant = name.contestant;
  names.first.name.assign(name.name);
  names.first.lineText = name.lineText();
}

void ContestRecords::scoreOutOfRange(TypoSeen score) {
  std::vector<TypoSeen>& lines = typos_.outOfRangeLines;
  if (lines.size() < ContestTypos::kMostLines &&
      (lines.empty() || lines.back().line != score.line)) {
    // Copied, not moved: the score may still be needed below.
    lines.push_back(score);
  }
  if (typos_.outOfRange.size() < ContestTypos::kMostScores) {
    typos_.outOfRange.push_back(std::move(score));
  }
}

ContestInvisible ContestRecords::invisible() const { return invisible_; }

ContestTypos ContestRecords::typos() const { return typos_; }
