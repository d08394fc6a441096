// Where a byte of the file is, by line: what the scanner can tell of the
// bytes it holds, for those that only need to ask it.
#ifndef CONTEST_SCORER_LINE_LOOKUP_H_
#define CONTEST_SCORER_LINE_LOOKUP_H_

#include <cstdint>
#include <string_view>

class LineLookup {
 public:
  // The line of `offset`, from 1; 0 if it is no longer held.
  virtual long lineOf(std::int64_t offset) const = 0;
  // The line that holds `offset`, without its end, where the bytes held
  // have it whole; else "". Valid until the next block is read.
  virtual std::string_view lineAt(std::int64_t offset) const = 0;

 protected:
  ~LineLookup() = default;
};

#endif  // CONTEST_SCORER_LINE_LOOKUP_H_
