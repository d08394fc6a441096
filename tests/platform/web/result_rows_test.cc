// The page's results table and what it hands its script: places by
// competition ranking on the final as written, a page of rows in either
// order, a search by name, each row read again at its offset, and the JSON.
#include "result_rows.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "byte_stream.h"
#include "page_json.h"

namespace {

// A contest text with the rows read from it. The text stays here because a row is not kept whole:
// reading one goes back to its offset in the text.
struct Read {
  std::string contest;
  ResultRows rows;
  std::optional<StringSource> at;
  // The text is moved into the member before the source is made on it. A failed read is recorded
  // by EXPECT_TRUE, since a constructor cannot use the ASSERT macros, and the test goes on.
  explicit Read(std::string text) : contest(std::move(text)) {
    StringSource source(contest);
    EXPECT_TRUE(rows.read(source));
  }
  ResultRow row(std::int32_t number) {
    ResultRow row;
    // The source is returned by reference, so it lives in the member `at`: a local one would be
    // gone before rows.row could read from it.
    auto open = [this](std::int64_t offset) -> ByteSource& {
      // emplace destroys the source of the call before, so only the latest reference may be used.
      // An offset past the end of the text makes substr throw std::out_of_range.
      at.emplace(std::string_view(contest).substr(static_cast<std::size_t>(offset)));
      return *at;
    };
    EXPECT_TRUE(rows.row(number, open, &row));
    return row;
  }
};

// Finals 8.00, 9.00, 9.00, 7.00, 9.00: places 4, 1, 1, 5, 1.
const char kTies[] =
    "5\nAda 9 8 8 8 1\nBo 9 9 9 9 9\r\nCy 1 9 9 9 10\nDi 8 7 7 7 1\n\n  Ed 9 9 9 9 9\n";

// Three finals of 9.00 share place 1, so Ada's 8.00 comes fourth and Di's 7.00 fifth. Rows are
// numbered from 0 in file order, and the blank line before Ed takes no number: Ed is row 4.
TEST(ResultRowsTest, PlacesByCompetitionRankingAndTheOrders) {
  Read read(kTies);
  ASSERT_EQ(read.rows.size(), 5);
  std::vector<std::int32_t> places;
  for (std::int32_t i = 0; i < 5; ++i) places.push_back(read.row(i).place);
  EXPECT_EQ(places, (std::vector<std::int32_t>{4, 1, 1, 5, 1}));
  struct Case {
    RowOrder order;
    std::int32_t first, count;
    std::vector<std::int32_t> numbers;
  };
  // `first` counts positions in the chosen order, not row numbers: by place, 1 and 2 skip row 1
  // and give rows 2 and 4. A count past the end is cut short, and a start past the end gives an
  // empty page.
  const Case cases[] = {
      {RowOrder::kPlace, 0, 10, {1, 2, 4, 0, 3}},  // ties in file order
      {RowOrder::kPlace, 1, 2, {2, 4}},
      {RowOrder::kPlace, 3, 5, {0, 3}},
      {RowOrder::kFile, 0, 10, {0, 1, 2, 3, 4}},
      {RowOrder::kFile, 3, 1, {3}},
      {RowOrder::kFile, 9, 1, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(read.rows.page(c.order, c.first, c.count), c.numbers) << c.first << " " << c.count;
  }
}

// The lowest and highest are positions, one of each left out of the final. Kai's 11 counts as zero
// and is the lowest, the 10 is the highest, and (9 + 8 + 7) / 3 is 8.00. Ned has two zeros and
// loses only the first: (5 + 5 + 0) / 3 is 3.33. Where all are equal, positions 0 and 1 go, never
// the same one twice. Dana's line has a byte order mark, shares its line with the count and lacks
// a final newline.
TEST(ResultRowsTest, ARowAsWrittenWithItsDroppedScores) {
  struct Case {
    const char* contest;
    std::vector<std::string> scores;
    std::vector<bool> zero;
    int lowest, highest;
    const char* final;
  };
  const Case cases[] = {
      {"1\nKai 10 9 8 7 11\n", {"10", "9", "8", "7", "11"}, {0, 0, 0, 0, 1}, 4, 0, "8.00"},
      {"1\nNed -1 5.5 5 5 12\n", {"-1", "5.5", "5", "5", "12"}, {1, 0, 0, 0, 1}, 0, 1, "3.33"},
      {"1\nAll 10 10 10 10 10\n", {"10", "10", "10", "10", "10"}, {0, 0, 0, 0, 0}, 0, 1, "10.00"},
      {"1\r\nZero 0 0 0 0 0\r\n", {"0", "0", "0", "0", "0"}, {0, 0, 0, 0, 0}, 0, 1, "0.00"},
      {"\xEF\xBB\xBF"
       "1 Dana 9.5 8 7 6.5 10",
       {"9.5", "8", "7", "6.5", "10"},
       {0, 0, 0, 0, 0},
       3,
       4,
       "8.17"},
  };
  for (const Case& c : cases) {
    Read read(c.contest);
    const ResultRow row = read.row(0);
    EXPECT_EQ(std::vector<std::string>(row.scores.begin(), row.scores.end()), c.scores)
        << c.contest;
    EXPECT_EQ(std::vector<bool>(row.countedAsZero.begin(), row.countedAsZero.end()), c.zero)
        << c.contest;
    EXPECT_EQ(row.lowest, c.lowest) << c.contest;
    EXPECT_EQ(row.highest, c.highest) << c.contest;
    EXPECT_EQ(row.final, c.final) << c.contest;
    EXPECT_EQ(row.place, 1);
  }
}

// Letter case is ignored: "d" finds Ada, Di and Ed, which by place come as rows 4, 0, 3. An empty
// query shows every row.
TEST(ResultRowsTest, TheSearchKeepsTheNamesHoldingIt) {
  Read read(kTies);
  struct Case {
    const char* query;
    std::int32_t shown;
    std::vector<std::int32_t> byPlace;
  };
  const Case cases[] = {
      {"d", 3, {4, 0, 3}}, {"BO", 1, {1}}, {"x", 0, {}}, {"", 5, {1, 2, 4, 0, 3}}};
  for (const Case& c : cases) {
    // The search reads the names from the text again, so each query needs a source at its start.
    // It replaces the search before it: after "x" leaves nothing, "" brings all five back.
    StringSource again(read.contest);
    ASSERT_TRUE(read.rows.search(again, c.query));
    EXPECT_EQ(read.rows.shownSize(), c.shown) << c.query;
    EXPECT_EQ(read.rows.page(RowOrder::kPlace, 0, 10), c.byPlace) << c.query;
  }
}

TEST(PageJsonTest, BytesAsTheyAreAndTheEditsAsData) {
  EXPECT_EQ(jsonBytes("Jos\xE9 \"a\\b\"\n"), "\"Jos\\u00e9 \\\"a\\\\b\\\"\\u000a\"");
  Diagnostic found;
  found.file = "corvanta.dat";
  found.line = 2;
  found.what = "w";
  found.hint = "h";
  found.rule = "name-in-words";
  found.offset = 6;
  found.edits.push_back({ProposedEdit::Kind::kWriteLine, 2, "Mary_Ann 9 8 7 6 5", ""});
  found.edits.push_back({ProposedEdit::Kind::kWriteCount, 0, "3", ""});
  EXPECT_EQ(diagnosticsJson({found}),
            "[{\"kind\":\"error\",\"file\":\"corvanta.dat\",\"line\":2,\"what\":\"w\","
            "\"excerpt\":\"\",\"hint\":\"h\",\"rule\":\"name-in-words\",\"offset\":6,"
            "\"edits\":["
            "{\"kind\":\"write-line\",\"line\":2,\"text\":\"Mary_Ann 9 8 7 6 5\",\"from\":\"\","
            "\"words\":\"write line 2 as \\\"Mary_Ann 9 8 7 6 5\\\"\"},"
            "{\"kind\":\"write-count\",\"line\":0,\"text\":\"3\",\"from\":\"\","
            "\"words\":\"write the count as 3\"}]}]");
  // Filled by hand, with no contest behind it, so only the writing is tested. Scores and the final
  // go out as strings, which keeps "3.00" from turning into 3.
  ResultRow row;
  row.number = 1;
  row.place = 1;
  row.name = "Ann";
  row.scores = {"1", "2", "3", "4", "5"};
  row.countedAsZero = {false, false, false, false, true};
  row.lowest = 0;
  row.highest = 4;
  row.final = "3.00";
  // The shown and total counts are passed in, not taken from the rows: one page may hold fewer
  // rows than either.
  EXPECT_EQ(rowsJson({row}, 1, 2),
            "{\"shown\":1,\"total\":2,\"rows\":[{\"number\":1,\"place\":1,\"name\":\"Ann\","
            "\"scores\":[\"1\",\"2\",\"3\",\"4\",\"5\"],\"zero\":[false,false,false,false,true],"
            "\"lowest\":0,\"highest\":4,\"final\":\"3.00\"}]}");
}

}  // namespace
