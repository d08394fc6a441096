#include "results_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

namespace {

// Lines for many scores, most of them repeated as in a real contest and some
// sharing a slot of the table: each must read as printf's "%.2f" of its
// score, across many flushes of the buffer.
TEST(ResultsWriter, WritesEachScoreAsPrintfDoes) {
  std::mt19937_64 random(11);
  std::vector<double> scores;
  scores.reserve(3009);
  for (int i = 0; i < 3000; ++i) scores.push_back(static_cast<double>(random() % 3001) / 300.0);
  for (double tie : {0.125, 0.375, 2.675, 1.005, 0.0, -0.0, 10.0, 1e15, 123456789.125}) {
    scores.push_back(tie);
  }
  StringSink sink;
  ResultsWriter out(sink);
  std::string expected;
  for (int i = 0; i < 200000; ++i) {
    double score = scores[random() % scores.size()];
    out.writeLine(i % 2 ? "Dana" : "", score);
    char line[64];
    std::snprintf(line, sizeof line, "%s %.2f\n", i % 2 ? "Dana" : "", score);
    expected += line;
  }
  std::string err;
  ASSERT_TRUE(out.flush(&err));
  EXPECT_EQ(sink.bytes, expected);
}

TEST(ResultsWriter, WritesHugeScoresAndLongNamesInFull) {
  StringSink sink;
  ResultsWriter out(sink, "\r\n");
  std::string name(4096, 'n');
  out.writeLine(name, 1.7976931348623157e308);
  out.writeLine("Lee", 5);
  std::string err;
  ASSERT_TRUE(out.flush(&err));
  char expected[400];
  std::snprintf(expected, sizeof expected, " %.2f\r\nLee 5.00\r\n", 1.7976931348623157e308);
  EXPECT_EQ(sink.bytes, name + expected);
}

// A sink that takes `room` bytes, then fails as a full disk does.
class FullSink : public ByteSink {
 public:
  explicit FullSink(std::size_t room) : room_(room) {}
  bool write(const char* /*data*/, std::size_t size, std::string* err) override {
    ++writes;
    if (size > room_) {
      *err = "cannot write: No space left on device";
      return false;
    }
    room_ -= size;
    return true;
  }
  int writes = 0;

 private:
  std::size_t room_;
};

TEST(ResultsWriter, KeepsTheFirstFailedWriteAndWritesNoMore) {
  for (std::size_t room : {std::size_t{0}, std::size_t{1} << 20}) {
    SCOPED_TRACE(room);
    FullSink sink(room);
    ResultsWriter out(sink);
    for (int i = 0; i < 300000; ++i) out.writeLine("Contestant", 8.25);
    std::string err;
    EXPECT_FALSE(out.flush(&err));
    EXPECT_EQ(err, "cannot write: No space left on device");
    EXPECT_EQ(sink.writes, room == 0 ? 1 : 2);
    err.clear();
    EXPECT_FALSE(out.flush(&err));
    EXPECT_EQ(err, "cannot write: No space left on device");
  }
}

}  // namespace
