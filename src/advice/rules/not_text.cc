// The rule for a spreadsheet's or word processor's own format: how to save it as text.
#include "contest_hint.h"
#include "rules.h"
#include "shown_text.h"

namespace {

// Only the first byte of the word is looked at, and each answer carries an empty edit list: the
// advice is to save the file anew, not to rewrite lines.
MistakeWords describe(const ContestMistake& error) {
  if (error.word[0] == '{') {
    return {"the file is a rich-text document (RTF, as WordPad saves it), not plain text",
            {"open it in WordPad and save it as plain text: File > Save As > \"Plain text "
             "document\", named corvanta.dat",
             {}}};
  }
  // Zip archives, which .xlsx and .ods files are, begin with "PK"; any first byte but '{' or 'P'
  // falls to .xls or .doc.
  return {std::string("the file is a spreadsheet or document in its own format (") +
              (error.word[0] == 'P' ? ".xlsx or .ods" : ".xls or .doc") + "), not text",
          {"open it in the program that made it and save it as text, with a tab between fields: "
           "in Excel, File > Save As > \"Text (Tab delimited)\"; in LibreOffice, File > Save "
           "As > \"Text CSV\" with {Tab} as the field delimiter; named corvanta.dat",
           {}}};
}

}  // namespace

// Without extern, a const at namespace scope would be local to this file.
extern const MistakeRule kNotTextRule = {ContestMistake::Kind::kNotText, "not-text", describe};
