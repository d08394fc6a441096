// Google Benchmark micro-benchmarks of the hot paths, each alone: finding
// the words, parsing a score, reading the contestants, writing a result
// line. Build with -DCONTEST_SCORER_BENCH=ON.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "byte_stream.h"
#include "contest_file.h"
#include "contest_reader.h"
#include "line_scorer.h"
#include "replacement_file.h"
#include "results_writer.h"
#include "short_decimal.h"
#include "whitespace_map.h"

namespace {

// Contest-like text: short names and scores, one contestant a line.
std::string contestText() {
  std::mt19937 random(1);
  const char* scores[] = {"9.5", "8", "7.25", "6.5", "10", "11", "0.75", "3"};
  std::string text;
  while (text.size() < (1 << 20)) {
    text += "Kalimo";
    for (int i = 0; i < 5; ++i) text += std::string(" ") + scores[random() % 8];
    text += "\n";
  }
  return text;
}

// The words of 1 MiB, found by each mapper (0: the fastest, last: plain).
void BM_FindWords(benchmark::State& state) {
  const std::string text = contestText();
  const std::vector<NamedWhitespaceMapper> mappers = whitespaceMappers();
  const NamedWhitespaceMapper& mapper =
      mappers[std::min<std::size_t>(static_cast<std::size_t>(state.range(0)), mappers.size() - 1)];
  state.SetLabel(mapper.name);
  for (auto _ : state) {
    StringSource source(text);
    ContestRecords records;
    ContestReader in(source, records, 1 << 16, mapper.map);
    Word word;
    while (in.readWord(&word) && !word.text.empty()) benchmark::DoNotOptimize(word);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_FindWords)->Arg(0)->Arg(1)->Arg(2);

// One score from text already split into words.
void BM_ParseScore(benchmark::State& state) {
  std::mt19937 random(2);
  const char* scores[] = {"9.5", "8", "7.25", "6.5", "10", "11", "0.75", "3", "-1", "9.25"};
  std::string text;
  std::vector<std::pair<std::size_t, std::size_t>> words;  // start and size
  for (int i = 0; i < 4096; ++i) {
    const std::string score = scores[random() % 10];
    words.emplace_back(text.size(), score.size());
    text += score + " ";
  }
  text += std::string(16, ' ');  // as the reader pads its block
  std::size_t i = 0;
  for (auto _ : state) {
    const auto [start, size] = words[i++ % words.size()];
    double value = 0;
    benchmark::DoNotOptimize(parseShortDecimal(std::string_view(text.data() + start, size), value));
    benchmark::DoNotOptimize(value);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ParseScore);

// The contestants of 1 MiB read as the run reads them, a name and five
// scores, with the line scorer (0) and without (1); the lines of
// contestText() are all usual.
void BM_ReadContestants(benchmark::State& state) {
  const std::string text = contestText();
  const LineScorer lines = state.range(0) == 0 ? fastestLineScorer() : nullptr;
  state.SetLabel(lines == nullptr ? "word by word" : lineScorers().front().name);
  std::int64_t contestants = 0;
  for (auto _ : state) {
    StringSource source(text);
    ContestRecords records;
    ContestReader in(source, records, 1 << 16, fastestWhitespaceMapper(), lines);
    ContestError mistake;
    double score = 0;
    while (!readContestantName(in, &mistake).empty()) {
      for (int i = 0; i < 5; ++i) benchmark::DoNotOptimize(readScore(in, score, &mistake));
      benchmark::DoNotOptimize(score);
      ++contestants;
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
  state.SetItemsProcessed(contestants);
}
BENCHMARK(BM_ReadContestants)->Arg(0)->Arg(1);

// One line "name score" into the output buffer.
void BM_WriteLine(benchmark::State& state) {
  StringSink sink;
  ResultsWriter out(sink);
  int i = 0;
  for (auto _ : state) {
    out.writeLine("Kalimo", 7 + (i++ % 300) / 100.0);
    if (i % 100000 == 0) {
      std::string err;
      benchmark::DoNotOptimize(out.flush(&err));
      sink.bytes.clear();
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WriteLine);

}  // namespace

BENCHMARK_MAIN();
