// Result lines, formatted into a buffer and written out in large pieces.
#ifndef CONTEST_SCORER_RESULTS_WRITER_H_
#define CONTEST_SCORER_RESULTS_WRITER_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "replacement_file.h"

class ResultsWriter {
 public:
  // Writes to `sink`, each line ending in `lineEnd`, in pieces of about
  // `bufferSize` bytes. REQUIRES: `sink` outlives the writer.
  explicit ResultsWriter(ByteSink& sink, std::string_view lineEnd = "\n",
                         std::size_t bufferSize = 1 << 18);
  ResultsWriter(const ResultsWriter&) = delete;
  ResultsWriter& operator=(const ResultsWriter&) = delete;

  // Adds the line "name score": the score in fixed notation with two
  // decimals, rounded from its exact binary value as printf rounds, whatever
  // the locale. After a failed write, lines are dropped; flush() tells.
  // REQUIRES: score is finite.
  void writeLine(std::string_view name, double score);

  // Writes out what is buffered. Returns false with `*err` set if any write
  // failed, this one or an earlier one.
  [[nodiscard]] bool flush(std::string* err);

 private:
  void writeBuffered();
  void writeText(std::string_view name, std::string_view text);

  ByteSink& sink_;
  std::string lineEnd_;
  std::vector<char> buffer_;
  std::size_t used_ = 0;
  std::string error_;  // the first failed write, if any

  // Nearly every final score lies from 0 to 10, where its text is one of
  // the 1001 from " 0.00" to " 10.00": each is made once, with the line end.
  // An entry's last byte is its length.
  using Entry = std::array<char, 16>;
  std::vector<Entry> texts_;
  bool textsHold_ = false;  // whether the line end fits in an entry
};

#endif  // CONTEST_SCORER_RESULTS_WRITER_H_
