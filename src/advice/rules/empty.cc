// The rule for a file without a word: it must start with the count.
#include "contest_hint.h"
#include "rules.h"
#include "shown_text.h"

namespace {

MistakeWords describe(const ContestMistake& error) {
  (void)error;
  return {"the file is empty", {kCountAdvice, {}}};
}

}  // namespace

extern const MistakeRule kEmptyRule = {ContestMistake::Kind::kEmpty, "empty", describe};
