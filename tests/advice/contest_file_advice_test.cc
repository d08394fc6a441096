#include "contest_file_advice.h"

#include <gtest/gtest.h>

namespace {

TEST(MissingFileAdvice, NamesTheFileMostLikelyMeant) {
  struct Case {
    std::vector<std::string> names;
    bool besideProgram;
    bool windows;
    const char* advice;
  } cases[] = {
      {{},
       false,
       false,
       "run contest-scorer in the folder that holds corvanta.dat, or put the "
       "file in this one"},
      {{},
       false,
       true,
       "put corvanta.dat in this folder, or put it beside contest-scorer.exe and "
       "double-click the .exe"},
      {{"results.dat", "notes.txt"},
       false,
       false,
       "run contest-scorer in the folder that holds corvanta.dat, or put the file in this one"},
      {{"corvanta.dat.txt"},
       false,
       true,
       "this folder holds \"corvanta.dat.txt\": rename it to corvanta.dat (Explorer hides the "
       ".txt: in Explorer, View > Show > File name extensions shows it)"},
      {{"Corvanta.dat.TXT"},
       false,
       false,
       "this folder holds \"Corvanta.dat.TXT\": rename it to corvanta.dat"},
      // The hidden .txt first, then another spelling, then the same stem.
      {{"corvanta.txt", "CORVANTA.DAT", "corvanta.dat.txt"},
       false,
       false,
       "this folder holds \"corvanta.dat.txt\": rename it to corvanta.dat"},
      {{"corvanta.txt", "CORVANTA.DAT"},
       false,
       false,
       "this folder holds \"CORVANTA.DAT\": if it is the contest file, rename it to corvanta.dat"},
      {{"corvanta.txt", "corvanta.csv"},
       true,
       false,
       "this folder holds \"corvanta.csv\": if it is the contest file, rename it to corvanta.dat"},
      // A copy's or a download's name, or one letter off, before the same stem.
      {{"corvanta.txt", "corvanta (1).dat"},
       false,
       false,
       "this folder holds \"corvanta (1).dat\": if it is the contest file, rename it to "
       "corvanta.dat"},
      {{"corvanta - Copy.dat", "notes.txt"},
       false,
       true,
       "this folder holds \"corvanta - Copy.dat\": if it is the contest file, rename it to "
       "corvanta.dat"},
      {{"corvant.dat"},
       false,
       false,
       "this folder holds \"corvant.dat\": if it is the contest file, rename it to corvanta.dat"},
      {{"corvnta.dat"},
       false,
       false,
       "this folder holds \"corvnta.dat\": if it is the contest file, rename it to corvanta.dat"},
      {{"corvantaa.dat"},
       false,
       false,
       "this folder holds \"corvantaa.dat\": if it is the contest file, rename it to corvanta.dat"},
      {{"corventa.dat"},
       false,
       false,
       "this folder holds \"corventa.dat\": if it is the contest file, rename it to corvanta.dat"},
      // Of two alike, the first by name.
      {{"corvanta (2).dat", "corvanta (1).dat"},
       false,
       false,
       "this folder holds \"corvanta (1).dat\": if it is the contest file, rename it to "
       "corvanta.dat"},
      // Two letters off, or two swapped, is another name.
      {{"xcorvantax.dat", "corvnt.dat", "corvaant.dat", "ocrvanta.dat", "corvanta2.dat.bak"},
       false,
       false,
       "run contest-scorer in the folder that holds corvanta.dat, or put the file in this one"},
      {{"corvanta.\x1b[2Jtxt"},
       false,
       false,
       "this folder holds \"corvanta.\\x1b[2Jtxt\": if it is the contest file, rename it to "
       "corvanta.dat"},
      {{},
       true,
       false,
       "corvanta.dat is in the program's folder, /opt/scorer: run contest-scorer in that folder: "
       "cd /opt/scorer && ./contest-scorer"},
      {{},
       true,
       true,
       "corvanta.dat is in the program's folder, /opt/scorer: start contest-scorer.exe there: "
       "double-click it in that folder; or in a Command Prompt (cd /d \"/opt/scorer\" && "
       "contest-scorer); or in PowerShell (Set-Location -LiteralPath '/opt/scorer'; "
       ".\\contest-scorer)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.advice);
    WhereLooked around;
    around.names = c.names;
    around.programFolder = "/opt/scorer";
    around.besideProgram = c.besideProgram;
    around.windows = c.windows;
    EXPECT_EQ(missingFileAdvice("corvanta.dat", around), c.advice);
  }
}

// Beside the file scored, the names that may be the contest meant.
TEST(OtherContestFileWarning, NamesACopyOrADownloadOfTheContestFile) {
  const struct {
    std::vector<std::string> names;
    std::string warning;  // "" for none; else what it names
  } cases[] = {
      {{"corvanta.dat", "results.dat", "corvantas.dat", "xcorvanta.dat", "corvanta.csv"}, ""},
      {{"corvanta.dat", "corvanta (1).dat"}, "\"corvanta (1).dat\""},
      {{"corvanta.dat", "corvanta - Copy.dat"}, "\"corvanta - Copy.dat\""},
      {{"corvanta.dat", "corvanta - Copy (2).dat"}, "\"corvanta - Copy (2).dat\""},
      {{"corvanta.dat", "corvanta copy 2.dat"}, "\"corvanta copy 2.dat\""},
      {{"corvanta.dat", "corvanta (another copy).dat"}, "\"corvanta (another copy).dat\""},
      {{"corvanta.dat", "corvanta(3).dat.txt"}, "\"corvanta(3).dat.txt\""},
      {{"corvanta.dat", "corvanta.dat.txt"}, "\"corvanta.dat.txt\""},
      {{"corvanta.dat", "CORVANTA.DAT"}, "\"CORVANTA.DAT\""},
      {{"corvanta.dat", "corvanta (2).dat", "corvanta (1).dat"},
       "\"corvanta (1).dat\" (and 1 more of that kind)"},
      {{"corvanta.dat", "corvanta (x).dat", "corvanta - Copy.txt", "corvanta 2.dat"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.names.back());
    Diagnostics findings;
    warnOfOtherContestFile(
        "corvanta.dat", c.names, [](const std::string&) { return false; }, &findings);
    EXPECT_EQ(findings.text(),
              c.warning.empty()
                  ? ""
                  : "warning: corvanta.dat was scored, and this folder also holds " + c.warning +
                        ": if that is the contest meant, remove this corvanta.dat, "
                        "rename that one to corvanta.dat, then run again\n");
  }
}

}  // namespace
