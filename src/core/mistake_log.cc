#include "mistake_log.h"

#include <algorithm>

bool MistakeLog::onlyCounted(const Word& word) {
  if (scanner_.firstUnreadLine() != 0) return true;  // the file was not read to its end
  scanner_.readNoFurtherThan(word.offset, kReadPastFirstMistake);
  if (reporter_.wantsMistake()) return false;
  reporter_.mistakeCounted();
  return true;
}

ContestMistake* MistakeLog::record(ContestMistake::Kind kind, const Word& word,
                                   const ReadingPlace& place) {
  ContestMistake mistake;
  mistake.kind = kind;
  mistake.offset = word.offset;
  mistake.word.assign(word.text);
  mistake.numContestants = place.numContestants;
  mistake.contestantsBefore = place.contestantsBefore;
  mistake.countWord.assign(place.countWord);
  mistake.countLine = place.countLine;
  if (kind == ContestMistake::Kind::kCannotRead) {
    mistake.detail = scanner_.error();
    return reporter_.mistakeFound(std::move(mistake));
  }
  std::int64_t from = word.offset;
  if (place.scoreNumber > 0) {
    mistake.scoreNumber = place.scoreNumber;
    mistake.nameOffset = place.nameOffset;
    mistake.name.assign(place.name);
    mistake.nameLine = scanner_.lineOf(mistake.nameOffset);
    from = std::min(from, mistake.nameOffset);
  }
  mistake.line = scanner_.lineOf(word.offset);
  // The bytes held from kMistakeContext before the name or the word on, up
  // to kMistakeContext past the word, as far as the block goes; the blocks
  // after it add the rest.
  from = std::max(scanner_.heldStart(), from - static_cast<std::int64_t>(kMistakeContext));
  const std::int64_t blockEnd = scanner_.blockStart() + static_cast<std::int64_t>(scanner_.size());
  const std::int64_t to = std::min(blockEnd, bytesWantedTo(mistake));
  const char* text = scanner_.text();
  const std::int64_t start = scanner_.blockStart();
  if (to > from) mistake.bytes.assign(text + (from - start), text + (to - start));
  mistake.bytesStart = from;
  mistake.bytesToEnd = scanner_.atEnd();
  ContestMistake* const kept = reporter_.mistakeFound(std::move(mistake));
  extending_.push_back(kept);
  return kept;
}

void MistakeLog::blockRead(const WordScanner& scanner) {
  if (scanner.firstUnreadLine() != 0 && !stopTold_) {
    stopTold_ = true;
    reporter_.readingStopped(scanner.firstUnreadLine());
  }
  const std::int64_t start = scanner.blockStart();
  const std::int64_t end = start + static_cast<std::int64_t>(scanner.size());
  for (ContestMistake* mistake : extending_) {
    if (mistake->bytesToEnd || mistake->kind == ContestMistake::Kind::kCannotRead) continue;
    const std::int64_t have =
        mistake->bytesStart + static_cast<std::int64_t>(mistake->bytes.size());
    if (have < bytesWantedTo(*mistake) && have >= start) {
      const std::int64_t to = std::min(bytesWantedTo(*mistake), end);
      mistake->bytes.append(scanner.text() + (have - start), scanner.text() + (to - start));
    }
    // To the end only where its bytes reach it, not where they stopped before.
    mistake->bytesToEnd =
        scanner.atEnd() &&
        mistake->bytesStart + static_cast<std::int64_t>(mistake->bytes.size()) >= end;
  }
  // Those that have what they need stay as they are, from the first on.
  const auto passed =
      std::find_if(extending_.begin(), extending_.end(),
                   [](const ContestMistake* mistake) { return !complete(*mistake); });
  extending_.erase(extending_.begin(), passed);
}
