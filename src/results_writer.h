// Result lines, formatted into a buffer and written out in large pieces.
#ifndef CONTEST_SCORER_RESULTS_WRITER_H_
#define CONTEST_SCORER_RESULTS_WRITER_H_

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
                         std::size_t bufferSize = 1 << 20);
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

  ByteSink& sink_;
  std::string lineEnd_;
  std::vector<char> buffer_;
  std::size_t used_ = 0;
  std::string error_;  // the first failed write, if any

  // A contest has few distinct final scores, and formatting a double exactly
  // costs more than all the rest of a line, so each score's text is kept in a
  // small table keyed by the score's bits.
  struct Formatted {
    std::uint64_t bits = 0;
    std::uint8_t length = 0;  // 0: empty
    char text[15];            // " 8.17\n"
  };
  std::vector<Formatted> formatted_;
};

#endif  // CONTEST_SCORER_RESULTS_WRITER_H_
