// The page's entry: scores a contest file's bytes as the console run does,
// in the browser, and hands the page what that run would write: results.dat's
// bytes, standard output and standard error. No file is replaced, no key
// waited for, no signal handled: the page does none of that.
#include <emscripten/emscripten.h>

#include <cstddef>
#include <string>

#include "byte_stream.h"
#include "contest_run.h"

// One run, as the page reads it.
struct PageRun {
  int status = 0;  // the console run's exit status
  std::string results;
  std::string out;  // standard output
  std::string err;  // standard error
};

extern "C" {

// Scores the `size` bytes at `data`, a contest file named `name` (as the
// report calls it), with Windows line ends in the results if
// `windowsLineEnds`. The run is the caller's, to give back to
// freePageRun().
EMSCRIPTEN_KEEPALIVE PageRun* scoreContestPage(const char* data, std::size_t size, const char* name,
                                               int windowsLineEnds) {
  auto* run = new PageRun;
  StringSource contest(std::string_view(data, size));
  StringSink results;
  RunSettings settings;
  settings.fileName = name;
  settings.lineEnd = windowsLineEnds ? "\r\n" : "\n";
  RunOutcome outcome = runContest(contest, results, settings);
  // A string takes every byte: a results error is never, but said if so.
  if (!outcome.resultsError.empty()) outcome.findings.error(kResultsFile, outcome.resultsError);
  run->status = outcome.status;
  if (outcome.scored) {
    run->results = std::move(results.bytes);
    run->out = kCompletionMessage;
  }
  run->err = outcome.findings.drain();
  return run;
}

EMSCRIPTEN_KEEPALIVE int pageRunStatus(const PageRun* run) { return run->status; }
EMSCRIPTEN_KEEPALIVE const char* pageRunResults(const PageRun* run) { return run->results.data(); }
EMSCRIPTEN_KEEPALIVE std::size_t pageRunResultsSize(const PageRun* run) {
  return run->results.size();
}
EMSCRIPTEN_KEEPALIVE const char* pageRunOut(const PageRun* run) { return run->out.c_str(); }
EMSCRIPTEN_KEEPALIVE const char* pageRunErr(const PageRun* run) { return run->err.c_str(); }
EMSCRIPTEN_KEEPALIVE void freePageRun(PageRun* run) { delete run; }

}  // extern "C"
