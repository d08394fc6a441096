// The rule for a file saved as UTF-16 or UTF-32, as Notepad's "Unicode" saves it: how to save it as
// UTF-8.
#include "contest_hint.h"
#include "rules.h"
#include "shown_text.h"

namespace {

MistakeWords describe(const ContestMistake& error) {
  return {std::string("the file is saved as ") +
              (isUtf32(error.word) ? "UTF-32" : "UTF-16 (\"Unicode\")") +
              ", which this program does not read",
          {"save it as UTF-8 (or ANSI) instead: in Notepad, File > Save As, then Encoding", {}}};
}

}  // namespace

extern const MistakeRule kSavedAsUtf16Rule = {ContestMistake::Kind::kSavedAsUtf16, "saved-as-utf16",
                                              describe};
