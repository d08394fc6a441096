#include "line_batch.h"

std::size_t LineBatch::take(WordScanner& scanner, std::size_t* outside) {
  std::size_t search = scanner.search();
  const std::size_t taken = scorer_(scanner.text(), scanner.bounds(), &search, scanner.size(),
                                    lines_, kLinesAtOnce, outside);
  next_ = lines_;
  end_ = lines_ + taken;
  taken_ += static_cast<std::int64_t>(taken);
  scanner.moveTo(search, taken != 0 ? search - 1 : scanner.next());
  backoff_.record(taken, kLinesAtOnce);
  return taken;
}

void LineBatch::resumePoint(const WordScanner& scanner, std::size_t* search,
                            std::size_t* next) const {
  // Past the line handed out last (a batch is taken when a name is read,
  // and its first line handed out at once): as many of its words as were.
  const BatchLine& line = lastLine();
  std::size_t words = kWordsInLine - scoresLeft();
  std::size_t at = line.nameAt;
  std::size_t end = at;
  for (; words > 0; --words) {
    end = scanner.boundFrom(scanner.boundFrom(at) + 1);
    at = end + 1;
  }
  *search = at;
  *next = end;
}

void LineBatch::giveUp(WordScanner& scanner) {
  std::size_t search = 0, next = 0;
  resumePoint(scanner, &search, &next);
  scanner.moveTo(search, next);
  taken_ -= end_ - next_;
  next_ = end_ = lines_;
  nextScore_ = scoresEnd_ = nullptr;
  backoff_.tryNext();  // (there was a batch, so there is a line scorer)
}
