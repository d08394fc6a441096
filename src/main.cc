// contest-scorer: scores the contest in corvanta.dat into results.dat, both in
// the working directory. Arguments are ignored.
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <string_view>

#include "console.h"
#include "contest_file.h"
#include "contest_file_advice.h"
#include "contest_run.h"
#include "key_press_wait.h"
#include "replacement_file.h"
#include "shown_text.h"
#include "system_text.h"
#include "text_conventions.h"

namespace {

// Where the contest file was looked for, for an error that it was not found.
std::string whereLooked() {
  std::string directory = workingDirectory();
  return directory.empty() ? " (the working directory no longer exists)"
                           : " (looked in " + shownText(directory) + ")";
}

// The program as it was started by `argv0` (null where there is none), for
// a hint's command that starts it again.
ProgramStart programStart(const char* argv0) {
  ProgramStart program;
  program.folder = programFolder();
  const std::string name = programFileName(), anywhere = programStartedAs(argv0);
  if (!name.empty()) program.name = name;
  if (!anywhere.empty()) program.anywhere = anywhere;
  return program;
}

// The working directory and the program's folder, for advice on a contest
// file that is not found.
WhereLooked whereLookedFor(const ProgramStart& program) {
  WhereLooked around;
  around.names = namesIn(".");
  around.program = program;
  around.foldersHolding = foldersHolding(".", kContestFile);
  around.windows = kOnWindows;
  std::error_code failed;
  around.besideProgram = !program.folder.empty() &&
                         !std::filesystem::equivalent(program.folder, ".", failed) &&
                         std::filesystem::is_regular_file(
                             std::filesystem::u8path(program.folder) / kContestFile, failed);
  return around;
}

// Why the contest file cannot be opened, where it is a link to nothing, or
// one of links that lead round to one another.
std::string brokenLink() {
  std::error_code failed;
  if (!std::filesystem::is_symlink(kContestFile, failed)) return "";
  const std::filesystem::path target = std::filesystem::read_symlink(kContestFile, failed);
  if (failed) return "";
  static_cast<void>(std::filesystem::status(kContestFile, failed));
  if (failed == std::errc::too_many_symbolic_link_levels) {
    return " (it is a link to " + shownText(target.u8string()) +
           ", in a loop of links that never reaches a file)";
  }
  if (std::filesystem::exists(kContestFile, failed)) return "";
  return " (it is a link to " + shownText(target.u8string()) + ", which does not exist)";
}

// What to do where results.dat is the contest file under another name: the
// name to remove is the one that keeps the contest.
std::string sameFileAdvice() {
  std::error_code failed;
  if (std::filesystem::is_symlink(kContestFile, failed) &&
      !std::filesystem::is_symlink(kResultsFile, failed)) {
    return std::string(kContestFile) + " is a link to it, the contest itself: delete the link " +
           kContestFile + ", rename " + kResultsFile + " to " + kContestFile + ", then run again";
  }
  return std::string("it is ") + kContestFile +
         " under another name (a link to it), which the results would replace: remove " +
         kResultsFile + " (the contest stays in " + kContestFile + "), then run again";
}

// What to do where results.dat cannot be replaced in its folder at all, or
// its own mode keeps its owner from replacing it.
std::string folderAdvice(const ReplacementFile& results, const ProgramStart& program) {
  return results.folderNotWritable() ? copyElsewhereAdvice(kContestFile, program, kOnWindows)
                                     : results.fileHint();
}

// Scores the contest and replaces results.dat, with what the run finds told
// to `findings`; returns the exit status. The findings so far are written
// before the completion message, while results.dat is still this run's.
int scoreContestFile(const ProgramStart& program, Diagnostics* findings) {
  std::string outputProblem;
  const bool outputOpen = prepareStandardStreams(&outputProblem);
  std::string err;
  ContestFile contestFile;
  if (!contestFile.open(kContestFile, &err)) {
    std::error_code failed;
    const bool missing = !workingDirectory().empty() &&
                         std::filesystem::symlink_status(kContestFile, failed).type() ==
                             std::filesystem::file_type::not_found;
    const bool inside = std::filesystem::is_regular_file(
        std::filesystem::path(kContestFile) / kContestFile, failed);
    using Failure = ContestFile::Failure;
    const Failure failure = contestFile.failure();
    findings->error(
        kContestFile, err + brokenLink() + whereLooked(),
        missing ? missingFileAdvice(kContestFile, whereLookedFor(program))
        : failure == Failure::kDenied || failure == Failure::kFolder
            ? accessAdvice(kContestFile, failure == Failure::kDenied, inside, program, kOnWindows)
            : "");
    return 1;
  }
  if (contestFile.isSameFileAs(kResultsFile)) {
    findings->error(kResultsFile, sameFileAdvice());
    return 1;
  }
  ReplacementFile results;
  if (!results.create(kResultsFile, kProgramName, &err)) {
    findings->error(kResultsFile, err, folderAdvice(results, program));
    std::string left;  // a temporary file made on the way, which stays
    if (!results.abandon(&left)) findings->error(kResultsFile, left);
    return 1;
  }
  // Every failure from here on removes the temporary file, and says so if
  // it cannot.
  auto fail = [&results, findings] {
    std::string left;
    if (!results.abandon(&left)) findings->error(kResultsFile, left);
    return 1;
  };
  RunSettings settings;
  settings.lineEnd = kTextLineEnd;
  settings.windows = kOnWindows;
  settings.namesBeside = [] { return namesIn("."); };
  // On Windows one name in other letters is the same file: advice to remove
  // "this corvanta.dat" for "Corvanta.DAT" would remove the contest.
  settings.isContestFile = [&contestFile](const std::string& name) {
    return contestFile.isSameFileAs(name);
  };
  RunOutcome outcome = runContest(contestFile, results, settings);
  // What was read of a contest that changed meanwhile may be of no one
  // version of it: neither scored nor told of.
  std::string lookFailed;
  auto contestChanged = [findings, &fail, &lookFailed] {
    findings->error("", std::string(kContestFile) +
                            (lookFailed.empty()
                                 ? " changed while it was read: "
                                 : " cannot be looked at again after it was read (" + lookFailed +
                                       "), to tell that it did not change meanwhile: ") +
                            kResultsFile + " is unchanged; run again");
    return fail();
  };
  if (!contestFile.unchanged(kContestFile, &lookFailed)) return contestChanged();
  if (outcome.status != 0) {
    for (const Diagnostic& finding : outcome.findings.all()) findings->add(finding);
    if (!outcome.resultsError.empty()) {
      findings->error(kResultsFile, outcome.resultsError, folderAdvice(results, program));
    }
    return fail();
  }
  // Looked at again last, in this run's turn: a run of an older contest
  // never replaces the results of a newer one.
  if (!results.commit(&err, [&contestFile, &lookFailed] {
        return contestFile.unchanged(kContestFile, &lookFailed);
      })) {
    if (results.withdrawn()) return contestChanged();
    findings->error(kResultsFile, err, folderAdvice(results, program));
    return fail();
  }
  for (const std::string& warning : results.warnings()) {
    findings->warning(kResultsFile, 0, warning);
  }
  for (const Diagnostic& finding : outcome.findings.all()) findings->add(finding);
  writeStandardError(findings->drain());
  // The results are saved by now; a message that cannot be shown is still
  // a failure, as whoever runs this does not learn where they are.
  if (!outputOpen || !writeStandardOutput(kCompletionMessage, &outputProblem)) {
    findings->error("", outputProblem + " (the results are saved in " + kResultsFile + ")");
    return 1;
  }
  return 0;
}

// Running out of memory ends the run like any other error, wherever it
// happens: even where no exception could be made any more.
[[noreturn]] void outOfMemory() {
  removeTemporaryFileNow();
  writeStandardError("contest-scorer: out of memory\n");
  waitForKeyPress();
  std::_Exit(1);
}

}  // namespace

// Arguments are ignored: --help or /? scores the contest like any start.
int main(int argc, char** argv) {
  std::set_new_handler(outOfMemory);
  Diagnostics findings;
  const int status = scoreContestFile(programStart(argc > 0 ? argv[0] : nullptr), &findings);
  writeStandardError(findings.drain());
  waitForKeyPress();
  return status;
}
