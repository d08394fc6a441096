// The page's contest and results pass through JavaScript: the file is read
// in slices of the File the organiser chose (read by the worker),
// and results.dat's bytes are handed out as they are written, to become a
// Blob, so that neither is ever whole in the module's memory.
#ifndef CONTEST_SCORER_PAGE_IO_H_
#define CONTEST_SCORER_PAGE_IO_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "byte_stream.h"

// The chosen file, read front to back from `start` through the worker's
// slice reader; each read also tells the page how far it has got.
class SliceSource final : public ByteSource {
 public:
  // Reads from byte `start` of the file; `stage` (0 the scoring, 1 the
  // table, 2 a search) names the progress told. REQUIRES: the worker holds
  // the file.
  SliceSource(std::int64_t start, int stage) : at_(start), stage_(stage) {}
  [[nodiscard]] bool read(char* data, std::size_t size, std::size_t* got,
                          std::string* err) override;

 private:
  std::int64_t at_;
  int stage_;
};

// results.dat's bytes, each piece handed to the worker as it is written.
class ResultsToPage final : public ByteSink {
 public:
  [[nodiscard]] bool write(const char* data, std::size_t size, std::string* err) override;
};

#endif  // CONTEST_SCORER_PAGE_IO_H_
