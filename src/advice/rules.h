// The advice as rules: each kind of mistake and each warning is a rule of
// its own, in a file of its own under rules/, that knows its words and its
// edit; this table lists them all, and the report asks it for each.
#ifndef CONTEST_SCORER_RULES_H_
#define CONTEST_SCORER_RULES_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "contest_mistake.h"
#include "diagnostic.h"
#include "name_check.h"

// What a rule says of one mistake: what is wrong, in one line, and the hint
// with the edits it shows ("" and none where the cause is not clear).
struct MistakeWords {
  std::string what;
  ShownHint hint;
};

// The rule for one kind of mistake, which stops the run.
struct MistakeRule {
  ContestMistake::Kind kind;
  const char* name;  // as Diagnostic::rule has it, such as "score-not-number"
  // The words for `mistake`, from its record alone. REQUIRES: it is of `kind`.
  MistakeWords (*describe)(const ContestMistake& mistake);
};

// The rule for the mistakes a run found beyond those it records, told once
// for the file after them.
struct CountedMistakesRule {
  const char* name;  // as Diagnostic::rule has it: "more-mistakes"
  // The words for those of `mistakes` beyond its records. REQUIRES: there
  // are some (`notRecorded` > 0).
  MistakeWords (*describe)(const ContestMistakes& mistakes);
};

// What the reading of a file that it scored saw, as the warning rules take it.
struct WhatWasRead {
  std::int32_t numContestants = 0;  // the count
  ContestLeftover leftover;         // what follows the count's last contestant
  ContestInvisible invisible;       // the names that hold a character that shows as nothing
  ContestTypos typos;               // what is valid input but likely a typo
  std::vector<NamesHolding> names;  // what each name check of the rules (nameChecks()) held
  // The names that the check whose predicate is `holds` held: none where it
  // was not run.
  const NamesHolding& namesHolding(bool (*holds)(std::string_view name)) const;
};

// The rule for a warning of what the reading saw in a file it scored.
struct WarningRule {
  const char* name;  // as Diagnostic::rule has it, such as "quoted-name"
  bool typo;         // of `typos`: not told for the shipped sample, which shows the rule
  // Adds the warnings of what `read` saw, if any, in the file `fileName`.
  void (*warn)(const WhatWasRead& read, std::string_view fileName, Diagnostics* findings);
  // For a warning of a name, the check the reader runs on the names read,
  // whose record warn() reads (namesHolding(check.holds)); none without a
  // predicate.
  NameCheck check = {};
};

// The rule for mistakes of `kind`; every kind has one.
const MistakeRule& mistakeRule(ContestMistake::Kind kind);

// The rule for the mistakes beyond the records.
const CountedMistakesRule& countedMistakesRule();

// The warning rules, in the order their warnings are told.
const std::vector<const WarningRule*>& warningRules();

// The name checks of the warning rules that have one, in the table's order:
// for the reader's records (ContestRecords), whose namesHolding() is then
// WhatWasRead::names.
std::vector<NameCheck> nameChecks();

// What the rules share.

// " (1 more name is, on line 7)", " (3 more names are, the next on line 7)":
// `n` more of `what` after the first, the first of them on `nextLine` (0 if
// not known); "" for none.
std::string moreOf(std::int64_t n, const char* what, long nextLine);

// "the name of contestant 3, "Ann"", as a warning of a name starts, the
// name shown as the report shows a word.
std::string nameOfContestant(std::int32_t contestant, std::string_view name);

// moreOf() for names after the first that hold what it holds: " (1 more name
// holds one, on line 7)", " (3 more names hold one, the next on line 7)".
std::string moreNamesHoldingOne(std::int64_t n, long nextLine);

#endif  // CONTEST_SCORER_RULES_H_
