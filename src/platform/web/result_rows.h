// The results as the page's table shows them: per contestant, where its
// line starts in the contest file and its final score in hundredths, so
// that places, a page of rows in either order and a search by name come
// without the rows themselves held in memory: a row shown is read again
// from the file, at its offset.
#ifndef CONTEST_SCORER_RESULT_ROWS_H_
#define CONTEST_SCORER_RESULT_ROWS_H_

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "byte_stream.h"
#include "contest_format.h"

// One contestant's row, read again from the file.
struct ResultRow {
  std::int32_t number = 0;  // in file order, from 1
  std::int32_t place = 0;   // by competition ranking on the final as written
  std::string name;
  std::array<std::string, kScoresPerContestant> scores;    // as written
  std::array<bool, kScoresPerContestant> countedAsZero{};  // outside 0 to 10
  int lowest = 0;     // the index of the score dropped as the lowest
  int highest = 0;    // and of the one dropped as the highest
  std::string final;  // as results.dat writes it
};

// The order the table takes.
enum class RowOrder { kFile, kPlace };

class ResultRows {
 public:
  // Reads the rows of a contest scored without a mistake from `contest`
  // (from its first byte); false where it cannot be read again as such.
  bool read(ByteSource& contest);
  std::int32_t size() const { return static_cast<std::int32_t>(hundredths_.size()); }
  // The contestants the search matches, or all where there is none.
  std::int32_t shownSize() const {
    return searching_ ? static_cast<std::int32_t>(matches_.size()) : size();
  }

  // Keeps, of the contestants, those whose name holds `query` (ASCII
  // letters in either case), read from `contest` again; "" keeps all.
  bool search(ByteSource& contest, std::string_view query);

  // The numbers (from 0) of the shown contestants `first` to `first +
  // count` in `order`; for the place order, ties in file order.
  std::vector<std::int32_t> page(RowOrder order, std::int32_t first, std::int32_t count) const;

  // Contestant `number`'s row (from 0), read through `at`, which opens the
  // file at an offset. REQUIRES: number < size().
  bool row(std::int32_t number, const std::function<ByteSource&(std::int64_t)>& at,
           ResultRow* row) const;

 private:
  static constexpr int kHundredths = 1001;  // 0.00 to 10.00
  std::int64_t offset(std::int32_t number) const {
    return wide_.empty() ? offsets_[static_cast<std::size_t>(number)]
                         : wide_[static_cast<std::size_t>(number)];
  }
  std::int32_t place(std::int32_t number) const {
    return above_[hundredths_[static_cast<std::size_t>(number)]] + 1;
  }
  // Where each name starts: in 32 bits while the file allows, else 64.
  std::vector<std::uint32_t> offsets_;
  std::vector<std::int64_t> wide_;
  std::vector<std::uint16_t> hundredths_;
  std::array<std::int32_t, kHundredths> above_{};  // how many finals are higher
  bool searching_ = false;
  std::vector<std::int32_t> matches_;  // in file order
};

#endif  // CONTEST_SCORER_RESULT_ROWS_H_
