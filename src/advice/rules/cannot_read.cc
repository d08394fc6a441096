// The rule for a file that could not be read: the system's reason.
#include "contest_hint.h"
#include "rules.h"
#include "shown_text.h"

namespace {

MistakeWords describe(const ContestMistake& error) { return {error.detail, {}}; }

}  // namespace

extern const MistakeRule kCannotReadRule = {ContestMistake::Kind::kCannotRead, "cannot-read",
                                            describe};
