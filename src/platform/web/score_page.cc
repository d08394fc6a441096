// The page's entry, in its worker: scores the chosen file as the console run
// does, read in slices and its results handed out as they are written, and
// tells the page what that run would write (standard output and error), the
// diagnostics with their edits as data, and the results table a page of
// rows at a time. No file is replaced, no key waited for, no signal
// handled: the page does none of that.
#include <emscripten/emscripten.h>

#include <cstddef>
#include <optional>
#include <string>

#include "byte_stream.h"
#include "contest_run.h"
#include "page_io.h"
#include "page_json.h"
#include "result_rows.h"

// One run, as the page reads it, and the table of its results.
struct PageRun {
  int status = 0;           // the console run's exit status
  std::string out;          // standard output
  std::string err;          // standard error
  std::string diagnostics;  // as JSON
  ResultRows rows;
  std::string json;  // the last page of rows asked for
};

extern "C" {

// Scores the file the worker holds, named `name` (as the report calls
// it), with Windows line ends in the results if `windowsLineEnds`; the
// results go to the worker as they are written. The run is the caller's,
// to give back to freePageRun().
EMSCRIPTEN_KEEPALIVE PageRun* scoreContestPage(const char* name, int windowsLineEnds) {
  auto* run = new PageRun;
  SliceSource contest(0, 0);
  ResultsToPage results;
  RunSettings settings;
  settings.fileName = name;
  settings.lineEnd = windowsLineEnds ? "\r\n" : "\n";
  RunOutcome outcome = runContest(contest, results, settings);
  // The worker takes every byte: a results error is never, but said if so.
  if (!outcome.resultsError.empty()) outcome.findings.error(kResultsFile, outcome.resultsError);
  run->status = outcome.status;
  if (outcome.scored) run->out = kCompletionMessage;
  run->diagnostics = diagnosticsJson(outcome.findings.all());
  run->err = outcome.findings.drain();
  return run;
}

// Reads the table's rows from the file again; returns how many, or -1
// where it cannot.
EMSCRIPTEN_KEEPALIVE int pageReadRows(PageRun* run) {
  SliceSource contest(0, 1);
  return run->rows.read(contest) ? run->rows.size() : -1;
}

// Keeps the rows whose name holds `query` ("" for all); returns how many,
// or -1 where the file cannot be read again.
EMSCRIPTEN_KEEPALIVE int pageSearchRows(PageRun* run, const char* query) {
  SliceSource contest(0, 2);
  return run->rows.search(contest, query) ? run->rows.shownSize() : -1;
}

// The shown rows `first` to `first + count`, by place if `byPlace` else in
// file order, as JSON (page_json.h); null where the file cannot be read.
EMSCRIPTEN_KEEPALIVE const char* pageRows(PageRun* run, int byPlace, int first, int count) {
  std::vector<ResultRow> rows;
  std::optional<SliceSource> source;
  auto at = [&source](std::int64_t offset) -> ByteSource& {
    source.emplace(offset, 3);
    return *source;
  };
  for (const std::int32_t number :
       run->rows.page(byPlace ? RowOrder::kPlace : RowOrder::kFile, first, count)) {
    rows.emplace_back();
    if (!run->rows.row(number, at, &rows.back())) return nullptr;
  }
  run->json = rowsJson(rows, run->rows.shownSize(), run->rows.size());
  return run->json.c_str();
}

EMSCRIPTEN_KEEPALIVE int pageRunStatus(const PageRun* run) { return run->status; }
EMSCRIPTEN_KEEPALIVE const char* pageRunOut(const PageRun* run) { return run->out.c_str(); }
EMSCRIPTEN_KEEPALIVE const char* pageRunErr(const PageRun* run) { return run->err.c_str(); }
EMSCRIPTEN_KEEPALIVE const char* pageRunDiagnostics(const PageRun* run) {
  return run->diagnostics.c_str();
}
EMSCRIPTEN_KEEPALIVE void freePageRun(PageRun* run) { delete run; }

}  // extern "C"
