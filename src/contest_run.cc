/*
 * Scores one contest from a byte source into a byte sink. The reader pulls its input through a
 * keeper that holds on to the first bytes, and the checks after scoring consult those. Mistakes or
 * a failed flush end the run early with status 1, so warnings come only once the results are
 * flushed.
 */
#include "contest_run.h"

#include "contest_file_advice.h"
#include "contest_reader.h"
#include "contest_report.h"
#include "results_writer.h"
#include "rules.h"
#include "score_contest.h"

RunOutcome runContest(ByteSource& contest, ByteSink& results, const RunSettings& settings) {
  RunOutcome outcome;
  // The first bytes kept, to tell the shipped sample from a contest.
  FirstBytesKeeper keeper(contest, longestSample());
  ContestRecords records(nameChecks());
  ContestReader inFile(keeper, records, settings.blockSize, settings.mapWhitespace,
                       settings.scoreLines);
  ResultsWriter outFile(results, settings.lineEnd, settings.resultsBufferSize);
  if (!scoreContest(inFile, outFile)) {
    reportContestMistakes(records.mistakes(), settings.fileName, &outcome.findings);
    outcome.status = 1;
    return outcome;
  }
  // A failure here goes to resultsError, not to findings, and leaves scored unset.
  if (!outFile.flush(&outcome.resultsError)) {
    outcome.status = 1;
    return outcome;
  }
  outcome.scored = true;
  // The last argument is false only when the input was kept whole and matches a shipped sample.
  warnOfWhatWasRead({records.numContestants(), records.leftover(), records.invisible(),
                     records.typos(), records.namesHolding()},
                    settings.fileName, &outcome.findings,
                    !keeper.wholeIfShort() || !isShippedSample(*keeper.wholeIfShort(), true));
  // Both callbacks are optional; without either, this check is skipped.
  if (settings.namesBeside && settings.isContestFile) {
    warnOfOtherContestFile(settings.fileName, settings.namesBeside(), settings.isContestFile,
                           settings.windows, &outcome.findings);
  }
  if (keeper.wholeIfShort())
    warnOfShippedSample(settings.fileName, *keeper.wholeIfShort(), &outcome.findings);
  return outcome;
}
