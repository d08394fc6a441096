#include "results_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "byte_stream.h"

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

// The scores from 0 to 10, where the table of texts answers: those next to
// each two-decimal value and to each midpoint between two (a few ulps either
// side), every tie that binary holds exactly (an odd number of eighths), and
// millions of random ones, spread by value and by bit pattern.
TEST(ResultsWriter, FormatsEveryScoreFromZeroToTenAsPrintfDoes) {
  std::vector<double> scores;
  for (int i = 0; i <= 2000; ++i) {
    double near = i / 200.0;
    for (int step = 0; step < 4; ++step) near = std::nextafter(near, -1.0);
    for (int step = 0; step <= 8; ++step, near = std::nextafter(near, 11.0)) {
      scores.push_back(near);
    }
  }
  for (int eighths = 1; eighths < 80; eighths += 2) scores.push_back(eighths / 8.0);
  std::mt19937_64 random(13);
  std::uniform_real_distribution<double> uniform(0.0, 10.0);
  for (int i = 0; i < 2'000'000; ++i) scores.push_back(uniform(random));
  const std::uint64_t ten = 0x4024000000000000;  // the bits of 10.0
  for (int i = 0; i < 1'000'000; ++i) {
    const std::uint64_t bits = random() % (ten + 1);
    double score = 0.0;
    std::memcpy(&score, &bits, sizeof score);
    scores.push_back(score);
  }
  StringSink sink;
  ResultsWriter out(sink);
  std::string expected;
  for (double score : scores) {
    if (score < 0.0 || score > 10.0) continue;
    out.writeLine("n", score);
    char line[32];
    std::snprintf(line, sizeof line, "n %.2f\n", score);
    expected += line;
  }
  std::string err;
  ASSERT_TRUE(out.flush(&err));
  ASSERT_EQ(sink.bytes.size(), expected.size());
  int wrong = 0;
  for (std::size_t at = 0; at < expected.size() && wrong < 5; at = expected.find('\n', at) + 1) {
    const std::size_t end = expected.find('\n', at);
    if (sink.bytes.compare(at, end - at, expected, at, end - at) != 0) {
      ++wrong;
      ADD_FAILURE() << "wrote " << sink.bytes.substr(at, end - at) << ", printf "
                    << expected.substr(at, end - at);
    }
  }
}

// Whatever the line end, even one too long for the table of texts.
TEST(ResultsWriter, WritesHugeScoresAndLongNamesInFull) {
  for (const char* lineEnd : {"\r\n", "<end of the line>\n"}) {
    SCOPED_TRACE(lineEnd);
    StringSink sink;
    ResultsWriter out(sink, lineEnd);
    std::string name(4096, 'n');
    out.writeLine(name, 1.7976931348623157e308);
    out.writeLine("Lee", 5);
    out.writeLine("Kai", 0.125);
    std::string err;
    ASSERT_TRUE(out.flush(&err));
    char expected[400];
    std::snprintf(expected, sizeof expected, " %.2f%sLee 5.00%sKai 0.12%s", 1.7976931348623157e308,
                  lineEnd, lineEnd, lineEnd);
    EXPECT_EQ(sink.bytes, name + expected);
  }
}

// Names of every length up to past the longest copied in one piece, each in
// a block of its own size (so that the sanitizers see a byte read past it),
// buffers from one byte up (the line fits or does not), two line ends (the
// table holds "\n" but not the long one): each line as printf writes it.
TEST(ResultsWriter, WritesNamesOfEveryLengthWhateverTheRoom) {
  std::mt19937 random(5);
  for (const char* lineEnd : {"\n", "<end of the line>\n"}) {
    for (std::size_t bufferSize : {1, 40, 1000, 1 << 18}) {
      SCOPED_TRACE(std::string(lineEnd) + ", buffer " + std::to_string(bufferSize));
      StringSink sink;
      ResultsWriter out(sink, lineEnd, bufferSize);
      std::string expected;
      for (int i = 0; i < 2000; ++i) {
        std::vector<char> name(random() % 41);
        for (char& c : name) c = static_cast<char>('a' + random() % 26);
        const double score = static_cast<double>(random() % 3301) / 300.0;
        out.writeLine(std::string_view(name.data(), name.size()), score);
        char text[32];
        std::snprintf(text, sizeof text, " %.2f", score);
        expected += std::string(name.begin(), name.end()) + text + lineEnd;
      }
      std::string err;
      ASSERT_TRUE(out.flush(&err));
      EXPECT_TRUE(sink.bytes == expected);
    }
  }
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
    ResultsWriter out(sink, "\n", 1 << 20);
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
