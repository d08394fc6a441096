#include "mistake_log.h"

#include <algorithm>

#include "text_chars.h"

std::int64_t MistakeLog::lineEndFrom(std::int64_t offset) const {
  const std::int64_t end = scanner_.blockStart() + static_cast<std::int64_t>(scanner_.size());
  for (std::int64_t at = offset; at < end; ++at) {
    if (isLineEnd(scanner_.byteAt(at))) return at;
  }
  return scanner_.atEnd() ? end : -1;
}

void MistakeLog::countLineOf(const Word& word) {
  // Where the line starts, as far back as a line handed on may reach (the
  // scanner holds that much before its block).
  std::int64_t from = word.offset;
  const std::int64_t reach =
      std::max(scanner_.heldStart(), word.offset - static_cast<std::int64_t>(kMistakeContext));
  while (from > reach && !isLineEnd(scanner_.byteAt(from - 1))) --from;
  watchLineOf(word.offset);
  const bool started =
      from == 0 || (from > scanner_.heldStart() && isLineEnd(scanner_.byteAt(from - 1)));
  if (!started) {
    ++linesMissed_;
    return;
  }
  const std::int64_t blockEnd = scanner_.blockStart() + static_cast<std::int64_t>(scanner_.size());
  const std::int64_t to = watchedEnd_ < 0 ? blockEnd : watchedEnd_;
  if (to - from > static_cast<std::int64_t>(kMistakeContext)) {
    ++linesMissed_;
    return;
  }
  const std::string_view text(scanner_.text() + (from - scanner_.blockStart()),
                              static_cast<std::size_t>(to - from));
  if (watchedEnd_ >= 0) {
    reporter_.lineCounted(scanner_.lineOf(word.offset), text);
  } else {
    pending_ = {scanner_.lineOf(word.offset), std::string(text)};
  }
}

bool MistakeLog::onlyCounted(const Word& word) {
  if (scanner_.firstUnreadLine() != 0) return true;  // the file was not read to its end
  scanner_.readNoFurtherThan(word.offset, kReadPastFirstMistake);
  if (reporter_.wantsMistake()) return false;
  reporter_.mistakeCounted();
  if (!onWatchedLine(word.offset) && linesMissed_ < kMostCountedLines &&
      reporter_.wantsCountedLine()) {
    countLineOf(word);
  }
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
  watchLineOf(word.offset);
  return kept;
}

void MistakeLog::blockRead(const WordScanner& scanner) {
  if (scanner.firstUnreadLine() != 0 && !stopTold_) {
    stopTold_ = true;
    reporter_.readingStopped(scanner.firstUnreadLine());
  }
  const std::int64_t start = scanner.blockStart();
  const std::int64_t end = start + static_cast<std::int64_t>(scanner.size());
  if (watching_ && watchedEnd_ < 0) {
    watchedEnd_ = lineEndFrom(start);
    if (!pending_.text.empty()) {
      // The line to hand on, up to its end or the block's.
      const std::int64_t to = watchedEnd_ < 0 ? end : watchedEnd_;
      if (pending_.text.size() + static_cast<std::size_t>(to - start) > kMistakeContext) {
        pending_ = {};
        ++linesMissed_;
      } else {
        pending_.text.append(scanner.text(), static_cast<std::size_t>(to - start));
        if (watchedEnd_ >= 0) {
          reporter_.lineCounted(pending_.line, pending_.text);
          pending_ = {};
        }
      }
    }
  }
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
