// One contest read every way a warning's test reads it.
#ifndef CONTEST_SCORER_TESTS_EVERY_READ_H_
#define CONTEST_SCORER_TESTS_EVERY_READ_H_

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "contest_run.h"
#include "whitespace_map.h"

// Scores `contest` with every whitespace mapper and in blocks of 1, 2, 3, 5
// bytes and 64 KiB, expecting exit 0, `results` and the findings
// `warnings`; or, in the small blocks, where the name's line is not held
// whole, `unheldWarnings`.
inline void expectEveryReadWarns(const std::string& contest, const std::string& warnings,
                                 const std::string& unheldWarnings, const std::string& results) {
  SCOPED_TRACE(contest);
  for (const NamedWhitespaceMapper& mapper : whitespaceMappers()) {
    for (std::size_t blockSize : {1, 2, 3, 5, 1 << 16}) {
      SCOPED_TRACE(std::string(mapper.name) + " " + std::to_string(blockSize));
      StringSource source(contest);
      StringSink sink;
      RunSettings settings;
      settings.blockSize = blockSize;
      settings.mapWhitespace = mapper.map;
      const RunOutcome outcome = runContest(source, sink, settings);
      EXPECT_EQ(outcome.status, 0);
      const std::string text = outcome.findings.text();
      if (blockSize < 1 << 16 && text != warnings) {
        EXPECT_EQ(text, unheldWarnings);
      } else {
        EXPECT_EQ(text, warnings);
      }
      EXPECT_EQ(sink.bytes, results);
    }
  }
}

#endif  // CONTEST_SCORER_TESTS_EVERY_READ_H_
