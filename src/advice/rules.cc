/*
 * Gathers the rules, which are defined elsewhere, into fixed tables and finds the one wanted. A
 * mistake is looked up by its kind, while warning rules are handed out as an ordered list, from
 * which nameChecks() takes the tests made on names. The functions at the end build phrases for
 * messages.
 */
#include "rules.h"

#include <algorithm>
#include <cstdlib>

#include "shown_text.h"

// The rules, each defined in its file under rules/ (the name in snake case).
extern const MistakeRule kCannotReadRule;
extern const MistakeRule kEmptyRule;
extern const MistakeRule kSavedAsUtf16Rule;
extern const MistakeRule kNotTextRule;
extern const MistakeRule kCountNotWholeRule;
extern const MistakeRule kCountNegativeRule;
extern const MistakeRule kCountTooLargeRule;
extern const MistakeRule kWordTooLongRule;
extern const MistakeRule kNameMissingRule;
extern const MistakeRule kScoreMissingRule;
extern const MistakeRule kScoreNotNumberRule;
extern const CountedMistakesRule kMoreMistakesRule;
extern const WarningRule kLeftoverRule;
extern const WarningRule kInvisibleNameRule;
extern const WarningRule kOutOfRangeScoreRule;
extern const WarningRule kQuotedNameRule;
extern const WarningRule kDecoratedNameRule;
extern const WarningRule kNoBreakSpaceNameRule;
extern const WarningRule kControlCharacterNameRule;
extern const WarningRule kMixedScriptNameRule;
extern const WarningRule kTotalsRowRule;

namespace {

// Each rule by the kind of mistake it is for, one a line.
// clang-format off
const MistakeRule* const kMistakeRules[] = {
    &kCannotReadRule,
    &kEmptyRule,
    &kSavedAsUtf16Rule,
    &kNotTextRule,
    &kCountNotWholeRule,
    &kCountNegativeRule,
    &kCountTooLargeRule,
    &kWordTooLongRule,
    &kNameMissingRule,
    &kScoreMissingRule,
    &kScoreNotNumberRule,
};
// clang-format on

}  // namespace

// A new kind needs its rule in kMistakeRules as well: the search compares each entry's `kind`, and
// the program aborts when none matches.
const MistakeRule& mistakeRule(ContestMistake::Kind kind) {
  const auto* found = std::find_if(std::begin(kMistakeRules), std::end(kMistakeRules),
                                   [kind](const MistakeRule* rule) { return rule->kind == kind; });
  if (found == std::end(kMistakeRules)) std::abort();  // a kind without its rule
  return **found;
}

const CountedMistakesRule& countedMistakesRule() { return kMoreMistakesRule; }

const std::vector<const WarningRule*>& warningRules() {
  // One a line, in the order their warnings are told.
  // clang-format off
  static const std::vector<const WarningRule*> rules = {
      &kLeftoverRule,
      &kInvisibleNameRule,
      &kOutOfRangeScoreRule,
      &kQuotedNameRule,
      &kDecoratedNameRule,
      &kNoBreakSpaceNameRule,
      &kControlCharacterNameRule,
      &kMixedScriptNameRule,
      &kTotalsRowRule,
  };
  // clang-format on
  return rules;
}

std::vector<NameCheck> nameChecks() {
  std::vector<NameCheck> checks;
  for (const WarningRule* rule : warningRules()) {
    // Rules with a null `holds` have no test to run on a name and are left out.
    if (rule->check.holds != nullptr) checks.push_back(rule->check);
  }
  return checks;
}

// Results are matched by function pointer, so `holds` must be the same function the check was made
// with. With no match the shared empty result is returned, which is static so that the reference
// stays valid.
const NamesHolding& WhatWasRead::namesHolding(bool (*holds)(std::string_view name)) const {
  static const NamesHolding kNone;
  for (const NamesHolding& held : names) {
    if (held.holds == holds) return held;
  }
  return kNone;
}

std::string moreOf(std::int64_t n, const char* what, long nextLine) {
  if (n == 0) return "";
  return " (" + std::to_string(n) + " more " + what +
         (nextLine == 0
              ? std::string()
              : (n == 1 ? ", on line " : ", the next on line ") + std::to_string(nextLine)) +
         ")";
}

std::string nameOfContestant(std::int32_t contestant, std::string_view name) {
  return "the name of contestant " + std::to_string(contestant) + ", " + quotedWord(name);
}

// Chooses singular or plural here, since moreOf() puts `what` in unchanged.
std::string moreNamesHoldingOne(std::int64_t n, long nextLine) {
  return moreOf(n, n == 1 ? "name holds one" : "names hold one", nextLine);
}
