// Google Benchmark micro-benchmarks of the two hot paths: reading a score and
// writing a result line. Build with -DCONTEST_SCORER_BENCH=ON.
#include <benchmark/benchmark.h>

#include "contest_file.h"
#include "contest_reader.h"
#include "final_score.h"
#include "replacement_file.h"
#include "results_writer.h"

namespace {

void BM_ReadScore(benchmark::State& state) {
  std::string text;
  const char* scores[] = {"9.5", "8", "7.25", "6.5", "10", "11", "0.75", "3"};
  for (int i = 0; i < 100000; ++i) text += std::string(scores[i % 8]) + " ";
  double score = 0;
  ContestError mistake;
  for (auto _ : state) {
    StringSource source(text);
    ContestReader in(source);
    while (readScore(in, score, &mistake)) benchmark::DoNotOptimize(score);
  }
  state.SetItemsProcessed(state.iterations() * 100000);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ReadScore);

void BM_WriteFinalScore(benchmark::State& state) {
  StringSink sink;
  ResultsWriter out(sink);
  int i = 0;
  for (auto _ : state) {
    writeFinalScore(out, "Dana", 9.5, 8, 7 + (i++ % 100) / 100.0, 6.5, 10);
    if (i % 100000 == 0) {
      std::string err;
      benchmark::DoNotOptimize(out.flush(&err));
      sink.bytes.clear();
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WriteFinalScore);

}  // namespace

BENCHMARK_MAIN();
