// What the reader hands on as it reads: each mistake, the count, what
// follows the count's last contestant, and what is valid input but likely a
// typo. The reader keeps none of it; a reporter given to it does, as much
// as it wants, and the reading goes on after each. ContestRecords keeps it
// all, as the report and the warnings read it.
#ifndef CONTEST_SCORER_CONTEST_REPORTER_H_
#define CONTEST_SCORER_CONTEST_REPORTER_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "contest_mistake.h"
#include "line_lookup.h"
#include "name_check.h"

// The kinds of name the reader itself looks for; the others are its
// reporter's name checks (nameChecks()).
enum class NameKind {
  kInvisible,  // holds a character that shows as nothing
  kDecorated,  // decorated as in a list (decorationOf): a list number, a label, quotes
};

// A name of such a kind as the reader hands it out: where it is in the
// file, told only on asking (each a walk over the block the scanner holds).
// Valid during the call it is handed to.
struct FoundName {
  std::string_view name;
  std::int32_t contestant = 0;  // which, from 1
  std::int64_t offset = 0;      // where the name starts
  const LineLookup* scanner = nullptr;
  // Its line, from 1.
  long line() const { return scanner->lineOf(offset); }
  // Its line whole, up to kMistakeContext bytes, where the bytes held have it; else "".
  std::string lineText() const {
    return std::string(scanner->lineAt(offset).substr(0, kMistakeContext));
  }
};

class ContestReporter {
 public:
  virtual ~ContestReporter() = default;

  // Whether the next mistake found is to be handed whole to mistakeFound();
  // if not, it is only counted (mistakeCounted()), and no record is made.
  virtual bool wantsMistake() const = 0;
  // A mistake of the contest file, as far as the bytes read yet tell, when
  // wanted: returns where it is kept, for the reader to add the bytes after
  // it as they are read (and, for a first word that is no count, the lines
  // after it). REQUIRES of the reporter: what it returns stays valid as long
  // as it does.
  virtual ContestMistake* mistakeFound(ContestMistake mistake) = 0;
  // A mistake found that was not wanted.
  virtual void mistakeCounted() = 0;
  // Whether the line of the next mistake only counted, in a line after those
  // of the mistakes handed whole, is to be handed to lineCounted().
  virtual bool wantsCountedLine() const = 0;
  // That line, `text` without its end, as the reading holds it whole.
  virtual void lineCounted(long line, std::string_view text) = 0;
  // Where a long file was read no further after its first mistake: the
  // first line left unread. Told once, when the reading stops there.
  virtual void readingStopped(long firstUnreadLine) = 0;
  // The count, read whole.
  virtual void countRead(std::int32_t numContestants) = 0;
  // What follows the count's last contestant, where anything does.
  virtual void leftoverFound(ContestLeftover leftover) = 0;
  // True while a score outside 0 to 10 is still wanted with its place; the
  // reader looks for where it is only then.
  virtual bool wantsScoreOutOfRange() const = 0;
  // A score outside 0 to 10, with where it is (wanted, as above).
  virtual void scoreOutOfRange(TypoSeen score) = 0;
  // `count` more scores outside 0 to 10 read, those above among them.
  virtual void scoresOutOfRangeCounted(std::int64_t count) = 0;
  // The count's last contestant, named as a row of totals or averages.
  virtual void totalsRowFound(TypoSeen row) = 0;
  // A name of `kind`, in file order (a name may be of several).
  virtual void nameFound(NameKind kind, const FoundName& name) = 0;
  // The checks to run on the names read (name_check.h), asked once, as the
  // reading starts. REQUIRES of the reporter: they stay as long as it does.
  virtual const std::vector<NameCheck>& nameChecks() const = 0;
  // A name that check `check` (its index in nameChecks()) holds, in file order.
  virtual void nameHolds(std::size_t check, const FoundName& name) = 0;
};

// The reporter that keeps what the report and the warnings read: the first
// kMostMistakes mistakes and how many more, with the first lines of those,
// the first few scores outside 0 to 10 and how many, the first name of each
// kind and of each check and how many more.
class ContestRecords final : public ContestReporter {
 public:
  // Runs `checks` on the names read (none by default).
  explicit ContestRecords(std::vector<NameCheck> checks = {})
      : checks_(std::move(checks)), holding_(checks_.size()) {
    mistakes_.recorded.reserve(kMostMistakes);
    for (std::size_t i = 0; i < checks_.size(); ++i) holding_[i].holds = checks_[i].holds;
  }
  ContestRecords(const ContestRecords&) = delete;
  ContestRecords& operator=(const ContestRecords&) = delete;

  // Kept while fewer than kMostMistakes are, and else counted.
  bool wantsMistake() const override { return mistakes_.recorded.size() < kMostMistakes; }
  ContestMistake* mistakeFound(ContestMistake mistake) override {
    return &mistakes_.recorded.emplace_back(std::move(mistake));  // (reserved: it stays)
  }
  void mistakeCounted() override { ++mistakes_.notRecorded; }
  // The first kMostCountedLines.
  bool wantsCountedLine() const override {
    return mistakes_.countedLines.size() < kMostCountedLines;
  }
  void lineCounted(long line, std::string_view text) override {
    mistakes_.countedLines.push_back({line, std::string(text)});
  }
  void readingStopped(long firstUnreadLine) override {
    mistakes_.firstUnreadLine = firstUnreadLine;
  }
  void countRead(std::int32_t numContestants) override { numContestants_ = numContestants; }
  void leftoverFound(ContestLeftover leftover) override { leftover_ = std::move(leftover); }
  // The first few scores, and the first kMostLines lines that hold one.
  bool wantsScoreOutOfRange() const override {
    return typos_.outOfRange.size() < ContestTypos::kMostScores ||
           typos_.outOfRangeLines.size() < ContestTypos::kMostLines;
  }
  void scoreOutOfRange(TypoSeen score) override;
  void scoresOutOfRangeCounted(std::int64_t count) override { typos_.outOfRangeCount += count; }
  void totalsRowFound(TypoSeen row) override { typos_.totals.push_back(std::move(row)); }
  void nameFound(NameKind kind, const FoundName& name) override;
  const std::vector<NameCheck>& nameChecks() const override { return checks_; }
  void nameHolds(std::size_t check, const FoundName& name) override;

  // The mistakes found, in file order.
  const ContestMistakes& mistakes() const { return mistakes_; }
  // What follows the count's last contestant (nothing: its line is 0).
  const ContestLeftover& leftover() const { return leftover_; }
  // The first name that holds a character that shows as nothing, and how many more.
  ContestInvisible invisible() const;
  // What was read that is valid input but likely a typo.
  ContestTypos typos() const;
  // The names each check held, in the order of the checks.
  const std::vector<NamesHolding>& namesHolding() const { return holding_; }
  // The count read, or 0.
  std::int32_t numContestants() const { return numContestants_; }

 private:
  std::vector<NameCheck> checks_;
  std::vector<NamesHolding> holding_;  // one for each of checks_
  ContestMistakes mistakes_;
  std::int32_t numContestants_ = 0;
  ContestLeftover leftover_;
  ContestTypos typos_;  // the scores outside 0 to 10, the rows of totals, the decorated names
  ContestInvisible invisible_;
};

#endif  // CONTEST_SCORER_CONTEST_REPORTER_H_
