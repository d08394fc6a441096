// A mistake in the contest file as the run read it: what is wrong, which
// contestant and score it is in, where it is, and the bytes around it that
// its report shows. The reader fills it in where it finds the mistake; the
// report and the hints read nothing else.
#ifndef CONTEST_SCORER_CONTEST_MISTAKE_H_
#define CONTEST_SCORER_CONTEST_MISTAKE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Lines of one contestant each, a name and its numbers, one after another.
struct ContestantLines {
  std::int32_t contestants = 0;
  std::string firstName;    // of the first of them
  long firstLine = 0;       // its line
  bool otherWords = false;  // after them (or instead), words that are no contestant's
  // The contestants meant on all the lines, read loosely (meant_line.h), and
  // whether those lines run to the file's end.
  std::int64_t meant = 0;
  bool meantToEnd = false;
  std::string firstLineWords;  // the words of the first line, between spaces
  long firstWordsLine = 0;     // and its line
  // The first of the lines that is a whole number alone (a second contest's
  // count), that number, and the contestants meant on the lines after it;
  // and the last line that holds a word.
  long numberLine = 0;
  std::int64_t number = 0;
  std::int64_t meantAfterNumber = 0;
  long lastLine = 0;
};

struct ContestMistake {
  enum class Kind {
    kCannotRead,      // the file could not be read: `detail` says why
    kEmpty,           // no word at all
    kSavedAsUtf16,    // the file is UTF-16, as Notepad's "Unicode" saves it
    kNotText,         // a spreadsheet's or word processor's own format
    kCountNotWhole,   // the first word is not a whole number
    kCountNegative,   // the first word is a negative number
    kCountTooLarge,   // the first word is beyond 32 bits
    kWordTooLong,     // a word longer than kLongestWord
    kNameMissing,     // the file ends where a contestant's name should be
    kScoreMissing,    // the file ends in a contestant's scores
    kScoreNotNumber,  // a score that is no number
  };
  Kind kind = Kind::kEmpty;
  // Of the offending word; when the file ends too early, just past its last word.
  std::int64_t offset = 0;
  std::string word;                    // the offending word; empty when one is missing
  std::string detail;                  // the system's reason, for kCannotRead
  std::int32_t numContestants = 0;     // the count, once read
  std::int32_t contestantsBefore = 0;  // how many contestants came before the mistake's
  std::string name;                    // of the contestant with the mistake, if any
  std::int64_t nameOffset = 0;         // where that name starts
  int scoreNumber = 0;                 // from 1, for a score that is missing or no number

  // Where it is, counting lines from 1: a line ends at a line feed, or at a
  // carriage return not followed by one. 0 where it is not known.
  long line = 0;      // of `offset`
  long nameLine = 0;  // of `nameOffset`, if there is a name
  // The first word of the file, the count or what stands in its place, and
  // its line; the bytes of that line up to kMistakeContext.
  std::string countWord;
  long countLine = 0;
  // The file's bytes from `bytesStart` on, around the name and the word:
  // up to kMistakeContext bytes before the first of them and after the word.
  std::int64_t bytesStart = 0;
  std::string bytes;
  bool bytesToEnd = false;  // `bytes` runs to the end of the file

  // For a first word that is no count (kCountNotWhole), what the lines
  // after its line hold: a whole number alone on the next (`countAfter`,
  // the count, after column titles) or contestants.
  bool countAfter = false;
  ContestantLines linesAfter;  // after the count's line, or after `countAfter`'s
};

// How many bytes the record keeps before the name or the word and after
// the word: enough for a whole line of kMistakeContext bytes, which a hint
// may propose to write in another form.
inline constexpr std::size_t kMistakeContext = 512;

// After the first mistake, how far the file is read for more: the report
// then comes at once, however long the file.
inline constexpr std::int64_t kReadPastFirstMistake = std::int64_t{64} << 20;

// The most mistakes a run records; the rest are counted.
inline constexpr std::size_t kMostMistakes = 20;

// Of the mistakes only counted, the most lines kept, each whole, for the
// report to propose their edits in one run (a file of "65%" for every score).
inline constexpr std::size_t kMostCountedLines = 100;

// A line of the file, without its end, as the reading held it whole.
struct HeldLine {
  long line = 0;  // from 1
  std::string text;
};

// Every mistake a run found, in file order.
struct ContestMistakes {
  std::vector<ContestMistake> recorded;  // kMostMistakes at most
  std::size_t notRecorded = 0;           // found beyond those
  // The lines of those, each once, after the line of the last recorded one,
  // in file order: the first kMostCountedLines of kMistakeContext bytes at
  // most (a longer one is left out).
  std::vector<HeldLine> countedLines;
  // Where a long file was read no further, the first line left unread
  // (64 MiB past the first mistake), or 0.
  long firstUnreadLine = 0;
  bool empty() const { return recorded.empty(); }
};

// What the file holds after the count's last contestant, which the run does
// not score: read only to tell the organiser.
struct ContestLeftover {
  long line = 0;            // of its first word; 0 where nothing follows
  std::string word;         // that word
  bool onLastLine = false;  // it stands on the line of the last contestant
  std::string lastLine;     // that line whole, where it does and the bytes held have it
  ContestantLines after;    // the lines after that line
};

// The first contestant's name that holds a character that shows as nothing
// (a byte order mark, a zero-width space), which results.dat then holds
// unseen: told to the organiser.
struct ContestInvisible {
  long line = 0;                // of that name; 0 where no name holds one
  std::int32_t contestant = 0;  // which, from 1
  std::string name;
  std::int32_t namesAfter = 0;  // names after it that hold one too
  long nextLine = 0;            // the line of the first of them
};

// Something in a file without a mistake that is valid input but likely a
// typo, told to the organiser: where, whose, what.
struct TypoSeen {
  long line = 0;                // 0 where none was seen
  std::int32_t contestant = 0;  // from 1
  std::string name;
  std::string word;  // the score, for one outside 0 to 10
  int scoreNumber = 0;
  std::string lineText;  // its line whole, where the bytes held had it; else ""
};

// What the reading saw that is valid input but likely a typo.
struct ContestTypos {
  static constexpr std::size_t kMostScores = 3;
  static constexpr std::size_t kMostLines = 20;
  // The first kMostLines lines that hold a score outside 0 to 10, each once.
  std::vector<TypoSeen> outOfRangeLines;
  std::vector<TypoSeen> outOfRange;  // the first scores outside 0 to 10, kMostScores at most
  std::int64_t outOfRangeCount = 0;  // all of them
  std::vector<TypoSeen> totals;      // the last contestant, named such as Total or Average
  // The names decorated as in a list (decorationOf: a list number, a label,
  // quotes of any kind): the first kMostDecorated, how many more, and the
  // line of the first of those.
  static constexpr std::size_t kMostDecorated = 20;
  std::vector<TypoSeen> decorated;
  std::int32_t decoratedMore = 0;
  long decoratedNextLine = 0;
};

// The names that held one name check (name_check.h), in file order, as the
// reader's records keep them: the first, how many more, the next one's line.
struct NamesHolding {
  bool (*holds)(std::string_view name) = nullptr;  // the check's
  TypoSeen first;                                  // its line is 0 where no name held it
  std::int32_t more = 0;                           // names after it that held it too
  long nextLine = 0;                               // the line of the first of them
};

// The line of the record's bytes that holds `offset`, without its line end,
// and where it starts in the file; `*whole` is false if the line runs past
// the bytes on either side. REQUIRES: offset lies within the bytes, or just
// past them.
std::string_view lineAround(const ContestMistake& mistake, std::int64_t offset, std::int64_t* start,
                            bool* whole);

// Up to `most` words after the offending word, as far as the record's bytes
// go (whatever the lines).
std::vector<std::string> wordsAfter(const ContestMistake& mistake, std::size_t most);

#endif  // CONTEST_SCORER_CONTEST_MISTAKE_H_
