/*
 * Turns a mistake found in a contest file into a hint: why the line is wrong and, where it can be
 * worked out, an edit that puts it right. contextOf() first gathers the offending line, the words
 * after it and the number of contestants meant; the hint functions read that context beside the
 * mistake itself. Several of them return an empty Hint to say they know nothing, so scoreHint()
 * tries one after another and the order of its tests decides which explanation wins. An edit of a
 * whole line is proposed only where that line is held uncut.
 */
#include "contest_hint.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "contest_format.h"
#include "csv_hint.h"
#include "meant_line.h"
#include "proposed_edit.h"
#include "shown_text.h"
#include "unicode_text.h"

// Adds a plain "s" for every number but 1, so 0 gives "0 contestants"; `noun` must be one whose
// plural is formed that way.
std::string counted(std::int64_t n, const char* noun) {
  return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}

namespace {

// True if a word holds no digit at all and is no spelling of "nan" or "inf",
// so it was not meant as a number.
bool isPlainWord(const std::string& word) {
  std::string lower = word;
  // The cast matters: a byte of a UTF-8 name may be a negative char, for which tolower() is
  // undefined.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "nan" || lower == "inf" || lower == "infinity") return false;
  return word.find_first_of("0123456789") == std::string::npos;
}

}  // namespace

const char kCountAdvice[] =
    "the file must start with the number of contestants as a whole number, such as 3";

// With 5 announced and 3 read, the edit writes 3 as the count, and the other way out is to add the
// "2 missing records". With none read, only adding contestants is advised, not a count of 0.
Hint missingHint(const ContestMistake& error) {
  const std::int32_t missing = error.numContestants - error.contestantsBefore;
  if (error.contestantsBefore == 0) {
    return {"the first number says " + counted(error.numContestants, "contestant") +
                " but the file holds none",
            {},
            std::string("add the contestants, a name and ") + kScoresInWords + " scores each"};
  }
  return {
      "the first number says " + counted(error.numContestants, "contestant") +
          " but the file holds " + std::to_string(error.contestantsBefore),
      ProposedEdit{ProposedEdit::Kind::kWriteCount, 0, std::to_string(error.contestantsBefore), ""},
      "add the " + counted(missing, "missing record"),
      "or add the " + counted(missing, "missing record")};
}

std::string shortAdvice(const ContestMistake& error) {
  // scoreNumber counts from 1 and is the score that was not found, so one fewer were read: 5 gives
  // "only 4" and "the missing one", 1 gives "none" and "the missing ones". The 4 below is tied to
  // five scores a contestant.
  const int scores = error.scoreNumber - 1;
  return std::string("each contestant needs ") + kScoresInWords + " scores, and " +
         quotedWord(error.name) + " has " +
         (scores == 0 ? std::string("none") : "only " + std::to_string(scores)) +
         ": add the missing " + (scores == 4 ? "one" : "ones");
}

// Tries causes that can be seen in the words themselves; an empty Hint lets the caller go on to
// other explanations.
Hint wordHint(const std::string& word, const std::string& name, const MistakeContext& found,
              bool countLine) {
  if (holdsByteOrderMark(word)) {
    return {
        "the word holds a byte order mark (U+FEFF, shown as \\xef\\xbb\\xbf), an invisible "
        "mark that some editors write at the start of a file: delete it",
        {},
        ""};
  }
  // The name is looked at too, since a separator wrongly typed may have left its trace there and
  // not in the word reported.
  for (const std::string* text : {&name, &word}) {
    if (looksLikeCsv(*text)) {
      return csvHint(found.readAll && found.wholeLineKept, found.wholeLine, found.line, countLine);
    }
  }
  // A loop of its own, so that signs of CSV in either text win over a no-break space in the name.
  // noBreakSpaceIn() gives the words that describe the character, or null.
  for (const std::string* text : {&name, &word}) {
    if (const char* space = noBreakSpaceIn(*text)) {
      return {quotedWord(*text) + " holds " + space + ", which does not separate words",
              {},
              "replace it with an ordinary space"};
    }
  }
  return {};
}

namespace {}  // namespace

// Needs at least three fields with no number among them, on the line of the file's first word; a
// single number is enough to rule a heading out.
bool looksLikeHeader(const MistakeContext& found) {
  if (!found.readAll || !found.wholeLineKept || found.line != found.firstWordLine) return false;
  const std::vector<std::string> fields = looseFields(found.wholeLine);
  return fields.size() >= 3 && std::none_of(fields.begin(), fields.end(), [](const std::string& f) {
           return isDecimalNumber(f);
         });
}

// Explains a first line that does not start with a count. It is deleted if the count follows it,
// reduced to the count if it is a heading, or kept with the count inserted before it if it is
// itself a contestant.
Hint countLineHint(const ContestMistake& error, const MistakeContext& found) {
  using Kind = ProposedEdit::Kind;
  if (!found.readAll || !found.wholeLineKept || found.line != found.firstWordLine) return {};
  const std::vector<std::string> words = wordsOf(found.wholeLine);
  if (words.empty() || isDecimalNumber(words[0])) return {};  // a count, not whole
  const std::string where = "line " + std::to_string(found.line);
  const bool titles = areColumnTitles(looseFields(found.wholeLine));
  if (error.countAfter) {
    // A line that reads as a contestant is not proposed for deletion, as its scores would be lost.
    if (contestantsMeant(found.wholeLine) > 0) return {};
    return {where + " comes before the number of contestants on the line after it" +
                (titles ? " (it looks like column titles)" : ""),
            ProposedEdit{Kind::kDeleteLine, found.line, "", ""}, ""};
  }
  const std::string meant = std::to_string(found.file.contestants);
  // A heading with the count in it, as "Contestants: 3".
  if (words.size() == 2 && words[1] == meant) {
    return {"the number of contestants stands alone on its line",
            ProposedEdit{Kind::kWriteLine, found.line, meant, ""}, ""};
  }
  // Must come before the replacement below, which would overwrite this contestant with the count.
  if (contestantsMeant(found.wholeLine) > 0) {
    return {"the number of contestants is missing",
            ProposedEdit{Kind::kInsertLine, found.line, meant, ""},
            "write it as a line of its own before " + where};
  }
  // Without a positive number of contestants there is no count to write in place of the line.
  if (found.file.contestants <= 0) return {};
  return {where + " holds " + (titles ? "column titles" : "no number of contestants") + ", and " +
              counted(found.file.contestants, "contestant") +
              (found.file.contestants == 1 ? " follows" : " follow"),
          ProposedEdit{Kind::kWriteLine, found.line, meant, ""}, ""};
}

bool isUtf32(std::string_view word) {
  using namespace std::string_view_literals;
  // The sv literals keep the NUL bytes, at which a plain C string would end. The first two
  // patterns are the byte order marks, little and big endian; the third finds text without one,
  // since an ASCII character in UTF-32 has three zero bytes, while ASCII text in UTF-16 has no
  // three in a row.
  return word.substr(0, 4) == "\xFF\xFE\0\0"sv || word.substr(0, 4) == "\0\0\xFE\xFF"sv ||
         word.find("\0\0\0"sv) != std::string_view::npos;
}

namespace {

// True if a line's scores follow the offending word: it is surely part of a
// name.
bool scoresAfter(const MistakeContext& found) {
  // The size is tested first, or begin() + kScoresPerContestant could pass the end.
  return found.wordsAfter.size() >= kScoresPerContestant &&
         std::all_of(found.wordsAfter.begin(), found.wordsAfter.begin() + kScoresPerContestant,
                     isDecimalNumber);
}

// True if words after the count on its line were taken for the first
// contestant, as in "3 contestants": the first "score" is no number, and is
// on a later line or, on the count's, not followed by a line's scores (that is
// a contestant, of a name of two words).
bool nameOnCountLine(const ContestMistake& error, const MistakeContext& found) {
  // For "3 contestants" and then "Dana 9 8 7 6 5", the name is "contestants" and the bad score
  // "Dana" is on a later line: true. For "1 Dana Lee 9 8 7 6 5", the bad score "Lee" is on the
  // count's line with five scores after it: false.
  return error.contestantsBefore == 0 && error.scoreNumber == 1 && found.readAll &&
         found.nameLine != 0 && found.nameLine == found.firstWordLine &&
         (error.line > found.firstWordLine || !scoresAfter(found));
}

}  // namespace

// Builds the hint from what mendedLine() reports having changed. `faults` become the reason,
// `ifMeant` holds the changes that rest on a guess and becomes the condition, and `steps` tell the
// same edit in words.
Hint mendedLineHint(std::string_view text, long line) {
  // Carries just the two fields the body reads, so that a hint can be made for a line without a
  // whole MistakeContext.
  struct {
    std::string_view wholeLine;
    long line;
  } found{text, line};
  const MendedLine mended = mendedLine(found.wholeLine);
  if (mended.text.empty()) return {};
  std::vector<std::string> faults, ifMeant;
  const bool listNumber = mended.decoration.kind == NameDecoration::Kind::kListNumber;
  const bool label = mended.decoration.kind == NameDecoration::Kind::kLabel;
  if (listNumber || label) {
    faults.push_back(mended.decoration.dropped == ":"
                         ? std::string("the colon after the name is no part of it")
                         : quotedWord(mended.decoration.dropped) + " is a " +
                               (listNumber ? "list number" : "label") + ", no part of the name");
  }
  if (mended.joinedName) {
    // The name's words, after a list number or label left out.
    const std::vector<std::string> words = wordsOf(withOrdinarySpaces(found.wholeLine));
    // In "1. Dana Lee 9 8 7 6 5" the dropped "1." is one word, so the name starts at words[1]; the
    // loop adds "Lee" and stops at "9", the first word that can be meant as a number.
    const std::size_t start = listNumber || label ? wordsOf(mended.decoration.dropped).size() : 0;
    std::string name = start < words.size() ? words[start] : "";
    for (std::size_t i = start + 1; i < words.size() && numberMeant(words[i]).empty(); ++i) {
      name += " " + words[i];
    }
    faults.push_back("a name is one word");
    ifMeant.push_back(quotedWord(name) + " is one name");
  }
  if (mended.quotes) faults.push_back("a name is written without quotes");
  if (mended.slashes) faults.push_back("scores are separated by spaces, not slashes");
  if (mended.noBreakSpace) {
    // Splits the line as written, not withOrdinarySpaces(), or the character looked for would be
    // gone. The first word that holds one serves as the example.
    for (const std::string& word : wordsOf(found.wholeLine)) {
      if (const char* space = noBreakSpaceIn(word)) {
        faults.push_back(quotedWord(word) + " holds " + space + ", which does not separate words");
        break;
      }
    }
  }
  std::vector<std::string> typed, meant;
  bool decimalComma = false;
  for (const auto& [written, number] : mended.numbers) {
    // Digits and commas alone, as in "9,5", are a matter of notation and need no condition; any
    // other spelling is a guess at the number and is listed with what it is taken to mean.
    if (written.find_first_not_of("0123456789,") == std::string::npos) {
      decimalComma = true;
    } else {
      typed.push_back(quotedWord(written));
      meant.push_back(number);
    }
  }
  if (decimalComma) faults.push_back("the decimal mark is a point");
  // Joins as "a", "a and b", "a, b and c".
  auto listed = [](const std::vector<std::string>& items) {
    std::string list;
    for (std::size_t i = 0; i < items.size(); ++i) {
      list += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
    }
    return list;
  };
  if (!typed.empty()) {
    faults.push_back(listed(typed) + (typed.size() == 1 ? " is no number" : " are no numbers"));
    ifMeant.push_back(listed(meant) + (meant.size() == 1 ? " is" : " are") + " meant");
  }
  if (!mended.total.empty()) {
    faults.push_back("the last number, " + mended.total +
                     ", is the total or mean of the scores, no score");
  }
  // A mended text whose change cannot be put into words gives no hint, since there would be no
  // reason to show.
  if (faults.empty()) return {};
  std::string why;
  for (const std::string& fault : faults) why += (why.empty() ? "" : "; ") + fault;
  // A line that could not be typed in as shown: the edit in words.
  std::vector<std::string> steps;
  if (listNumber || label)
    steps.push_back(listNumber ? "leave out the list number" : "leave out the label");
  if (mended.joinedName) steps.push_back("join the name's words with \"_\"");
  if (mended.quotes) steps.push_back("leave out the quotes");
  if (mended.slashes) steps.push_back("put a space in place of each slash");
  if (mended.noBreakSpace) steps.push_back("write each no-break space as an ordinary space");
  if (decimalComma) steps.push_back("write each decimal comma as a point");
  if (!typed.empty()) steps.push_back("write each score as the number meant");
  if (!mended.total.empty()) steps.push_back("delete the last number");
  Hint hint(why, ProposedEdit{ProposedEdit::Kind::kWriteLine, found.line, mended.text, ""},
            "on line " + std::to_string(found.line) + ", " + listed(steps));
  if (!ifMeant.empty()) hint.condition = "if " + listed(ifMeant);
  return hint;
}

Hint mendedLineHint(const MistakeContext& found) {
  // The edit replaces the whole line, so one made from a cut line would lose its end.
  if (!found.readAll || !found.wholeLineKept) return {};
  return ::mendedLineHint(found.wholeLine, found.line);
}

// Goes from explanations of the whole line to those of a single word, and returns the first that
// fits.
Hint scoreHint(const ContestMistake& error, const MistakeContext& found) {
  using Kind = ProposedEdit::Kind;
  const std::vector<std::string>& wordsAfter = found.wordsAfter;
  const std::string where = "line " + std::to_string(found.line);
  // Column titles, or a row of a spreadsheet's error values, taken for a
  // contestant.
  if (found.readAll && found.wholeLineKept && found.line == error.nameLine) {
    const std::vector<std::string> words = wordsOf(found.wholeLine);
    // The titles must stand below the count's line: on the same line, deleting them would delete
    // the count too.
    const bool titles = error.contestantsBefore == 0 && error.nameLine > error.countLine &&
                        !words.empty() && words[0] == error.name && areColumnTitles(words);
    if (titles || isRowOfNoContestant(error.name)) {
      const std::vector<std::string> fields = looseFields(found.wholeLine);
      const bool errors = !fields.empty() && isSpreadsheetError(fields[0]);
      return {where +
                  (errors ? " holds a spreadsheet's error values" : " looks like column titles") +
                  ", not a contestant",
              ProposedEdit{Kind::kDeleteLine, found.line, "", ""}, "delete it"};
    }
  }
  // Comes before wordHint(), whose advice on a no-break space is words only, while this one
  // carries the corrected line.
  Hint mended = mendedLineHint(found);
  if (!mended.empty()) return mended;
  Hint hint = wordHint(error.word, error.name, found, false);
  if (!hint.empty()) return hint;
  if (nameOnCountLine(error, found)) {
    // A count with a space for its thousands separator, "1 054": its digits.
    const auto digits = [](const std::string& w) {
      return !w.empty() && std::all_of(w.begin(), w.end(), [](char c) { return isDigit(c); });
    };
    // "1 054" is read as the count "1" and a contestant named "054": one to three digits, then
    // exactly three.
    const bool thousands = digits(found.firstWord) && found.firstWord.size() <= 3 &&
                           error.name.size() == 3 && digits(error.name);
    // The count meant, where all the lines are held; else the one written.
    const std::string count = found.file.contestants >= 0 ? std::to_string(found.file.contestants)
                              : thousands                 ? found.firstWord + error.name
                                                          : found.firstWord;
    // The separator is blamed only if the joined digits are the count to be written; if the lines
    // hold 2 contestants, "1 054" is replaced by 2 for the other reason.
    return {thousands && count == found.firstWord + error.name
                ? "the number of contestants is written without a thousands separator"
                : "the number of contestants stands alone on its line",
            ProposedEdit{Kind::kWriteLine, found.firstWordLine, count, ""}, ""};
  }
  if (nameIsASixthScore(error)) {
    return {"the contestant before may have six scores: " + quotedWord(error.name) +
                ", taken as the next contestant's name, is a number",
            {},
            ""};
  }
  // A line's scores after the word make it surely a name.
  if (!isPlainWord(error.word) || wordsAfter.size() < 5 ||
      !std::all_of(wordsAfter.begin(), wordsAfter.end(), isDecimalNumber)) {
    // A word with a digit in it may be a mistyped score, and without five numbers after it nothing
    // shows that it is a name.
    return {};
  }
  // In "Dana Lee 9 8 7 6 5" the word stands right after the name, so it may be the name's second
  // half. In "Dana 9 8 Lee 9 8 7 6 5" it is score 3, so Dana has only 2 scores before the next
  // name.
  if (error.scoreNumber == 1) {
    Hint joined("a name is one word", {}, "join its words with \"_\"");
    joined.condition = "if " + quotedWord(error.name + " " + error.word) + " is one name";
    return joined;
  }
  return {std::string("each contestant needs ") + kScoresInWords + " scores, and " +
              quotedWord(error.name) + " has only " + std::to_string(error.scoreNumber - 1) +
              " before " + quotedWord(error.word),
          {},
          ""};
}

// contestantsBefore counts those already read, hence the + 1: with 2 before, this is contestant 3.
std::string scoreInQuestion(const ContestMistake& error) {
  return "contestant " + std::to_string(error.contestantsBefore + 1) + " (" +
         quotedWord(error.name) + "): score " + std::to_string(error.scoreNumber) + " of " +
         std::to_string(kScoresPerContestant);
}

MistakeContext contextOf(const ContestMistake& error) {
  MistakeContext found;
  const MistakePoint point = pointOf(error);
  found.line = point.line;
  found.readAll = point.lineHeld;
  found.atName = point.atName;
  if (found.readAll) {
    found.wholeLine = std::string(point.lineText);
    // Both tests are needed: the text may have been cut when it was held, or be whole but too long
    // to propose as an edit. Hints that rewrite or delete the line rely on this flag.
    found.wholeLineKept = point.whole && found.wholeLine.size() <= kLongestProposedLine;
  }
  found.wordsAfter = wordsAfter(error, kScoresPerContestant);
  found.firstWordLine = error.countLine;
  found.firstWord = error.countWord;
  found.nameLine = error.nameLine;
  found.held = heldLines(error);
  // The contestants meant: after a first word that is no count, on its line
  // and those after; else on the lines after the count, where all are held.
  using Kind = ContestMistake::Kind;
  const ContestantLines& after = error.linesAfter;
  if (error.kind == Kind::kCountNotWhole || error.kind == Kind::kCountNegative ||
      error.kind == Kind::kCountTooLarge) {
    for (long line = error.countLine + 1; error.countAfter && found.held.line(line) != nullptr;
         ++line) {
      if (!looseFields(*found.held.line(line)).empty()) {
        found.file.countLine = line;
        break;
      }
    }
    // A tally that stopped before the end of the file would give too low a count, so it is not
    // used.
    if (after.meantToEnd) {
      // The first line's own contestant is added if no count follows: "Dana 9 8 7 6 5" with 2
      // contestants after it gives 3. If a count does follow, the first line is not part of the
      // list.
      found.file.contestants =
          after.meant +
          (error.countAfter || !found.readAll ? 0 : contestantsMeant(found.wholeLine));
    }
  } else if (error.kind == Kind::kNameMissing || error.kind == Kind::kScoreMissing ||
             error.kind == Kind::kScoreNotNumber) {
    found.file.countLine = error.countLine;
    // Lines missing at either end would make the sum too low. It starts from 0 here, so that 0
    // means "none found", which scoreHint() accepts as a known number.
    if (found.held.fromStart && found.held.toEnd) {
      found.file.contestants = 0;
      for (long line = error.countLine + 1; found.held.line(line) != nullptr; ++line) {
        found.file.contestants += contestantsMeant(*found.held.line(line));
      }
    } else if (error.kind == Kind::kNameMissing) {
      found.file.contestants = error.contestantsBefore;  // each read, as far as the record tells
    }
  }
  return found;
}

// Takes the count off the front if it shares the line, mends the rest and puts the count back.
// Where there is no edit, or isRightEdit() turns it down, the result is `otherwise` with no edits.
ShownHint nameLineHint(const TypoSeen& typo, const std::string& otherwise,
                       std::int32_t numContestants) {
  // The first contestant may stand on the count's line, whose count stays a
  // word of its own: "1 Dana<NBSP>Lee 9 8 7 6 5" is "1 Dana_Lee 9 8 7 6 5".
  std::string_view rest = typo.lineText;
  std::string count;
  FileMeant file;
  if (typo.contestant == 1) {
    const std::string announced = std::to_string(numContestants);
    // A blank line gives npos, which is brought down to the size so that substr() does not throw.
    const std::size_t start = std::min(rest.find_first_not_of(" \t"), rest.size());
    const std::size_t end = start + announced.size();
    // Whitespace must follow, so an announced 1 is not found in "12 ..." or in the list number of
    // "1. Dana".
    if (rest.substr(start, announced.size()) == announced && end < rest.size() &&
        isWhitespace(rest[end])) {
      // Copied before remove_prefix() moves the view on; the blanks before the count are kept with
      // it.
      count.assign(rest.substr(0, end));
      rest.remove_prefix(end);
      file.countLine = typo.line;
      file.contestants = numContestants;
    }
  }
  Hint mended = mendedLineHint(rest, typo.line);
  if (mended.empty() || !mended.edit) return {otherwise, {}};
  // Must precede the check below, which judges the line as it will stand in the file.
  if (!count.empty()) mended.edit->text = count + " " + mended.edit->text;
  if (!isRightEdit(*mended.edit, lineHeld(typo.line, typo.lineText), file)) return {otherwise, {}};
  return {inWords(*mended.edit), {*mended.edit}};
}
