// The results file as an output stream that writes whole result lines.
#ifndef CONTEST_SCORER_RESULTS_STREAM_H_
#define CONTEST_SCORER_RESULTS_STREAM_H_

#include <cstdint>
#include <ostream>
#include <streambuf>
#include <string_view>
#include <vector>

class ResultsStream : public std::ostream {
 public:
  // Writes to `sink`. REQUIRES: `sink` outlives the stream.
  explicit ResultsStream(std::streambuf& sink);

  // Writes the line "name score": the score in fixed notation with two
  // decimals, rounded from its exact binary value as printf rounds, whatever
  // the stream's flags and locale. The line is not flushed; a failed write is
  // left for the stream buffer to report. REQUIRES: score is finite.
  void writeLine(std::string_view name, double score);

 private:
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

#endif  // CONTEST_SCORER_RESULTS_STREAM_H_
