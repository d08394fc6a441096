#include "page_io.h"

#include <emscripten/emscripten.h>

// The worker's side (worker.js): copies up to `size` bytes of the file from
// `at` to `data`; returns how many, or -1 where the file cannot be read.
EM_JS(int, pageReadSlice, (char* data, int size, double at, int stage),
      { return Module.readSlice(data, size, at, stage); });

// Hands the worker `size` bytes of results at `data`.
EM_JS(void, pageTakeResults, (const char* data, int size), { Module.takeResults(data, size); });

bool SliceSource::read(char* data, std::size_t size, std::size_t* got, std::string* err) {
  const int most = static_cast<int>(size < (1u << 30) ? size : (1u << 30));
  const int read = pageReadSlice(data, most, static_cast<double>(at_), stage_);
  if (read < 0) {
    *got = 0;
    *err = "cannot read: the browser could not read the file (was it changed or moved?)";
    return false;
  }
  *got = static_cast<std::size_t>(read);
  at_ += read;
  return true;
}

bool ResultsToPage::write(const char* data, std::size_t size, std::string* /*err*/) {
  while (size > 0) {
    const std::size_t piece = size < (1u << 30) ? size : (1u << 30);
    pageTakeResults(data, static_cast<int>(piece));
    data += piece;
    size -= piece;
  }
  return true;
}
