#include "rules.h"

#include <algorithm>
#include <cstdlib>

#include "contest_hint.h"

// The rules, each defined in its file under rules/.
extern const MistakeRule kCannotReadRule, kEmptyRule, kSavedAsUtf16Rule, kNotTextRule,
    kCountNotWholeRule, kCountNegativeRule, kCountTooLargeRule, kWordTooLongRule, kNameMissingRule,
    kScoreMissingRule, kScoreNotNumberRule;
extern const WarningRule kLeftoverRule, kInvisibleNameRule, kControlCharacterNameRule,
    kOutOfRangeScoreRule, kQuotedNameRule, kNoBreakSpaceNameRule, kTotalsRowRule;

namespace {

const MistakeRule* const kMistakeRules[] = {
    &kCannotReadRule,    &kEmptyRule,         &kSavedAsUtf16Rule,   &kNotTextRule,
    &kCountNotWholeRule, &kCountNegativeRule, &kCountTooLargeRule,  &kWordTooLongRule,
    &kNameMissingRule,   &kScoreMissingRule,  &kScoreNotNumberRule,
};

}  // namespace

const MistakeRule& mistakeRule(ContestMistake::Kind kind) {
  const auto* found = std::find_if(std::begin(kMistakeRules), std::end(kMistakeRules),
                                   [kind](const MistakeRule* rule) { return rule->kind == kind; });
  if (found == std::end(kMistakeRules)) std::abort();  // a kind without its rule
  return **found;
}

const std::vector<const WarningRule*>& warningRules() {
  static const std::vector<const WarningRule*> rules = {
      &kLeftoverRule,   &kInvisibleNameRule,    &kOutOfRangeScoreRule,
      &kQuotedNameRule, &kNoBreakSpaceNameRule, &kTotalsRowRule,
  };
  return rules;
}

WhatWasRead whatWasRead(const ContestReader& inFile) {
  return {inFile.numContestants(), inFile.leftover(), inFile.invisible(), inFile.typos()};
}

std::string moreOf(std::int64_t n, const char* what, long nextLine) {
  if (n == 0) return "";
  return " (" + std::to_string(n) + " more " + what +
         (nextLine == 0
              ? std::string()
              : (n == 1 ? ", on line " : ", the next on line ") + std::to_string(nextLine)) +
         ")";
}

ShownHint nameLineHint(const TypoSeen& typo, const std::string& otherwise) {
  const Hint mended = mendedLineHint(typo.lineText, typo.line);
  if (mended.empty() || !mended.edit ||
      !isRightEdit(*mended.edit, lineHeld(typo.line, typo.lineText), FileMeant{})) {
    return {otherwise, {}};
  }
  return {inWords(*mended.edit), {*mended.edit}};
}
