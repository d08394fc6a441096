/*
 * Checks, word for word, the advice given when the contest file is missing, cannot be opened or
 * may not be the one meant. Each test walks a table of cases, puts what was found into plain
 * structs or name lists, calls the advice functions and compares the whole text, so changing one
 * word of the advice means changing the table too. The platform is passed in as a flag, so the
 * Windows and the other wordings are both checked in the same build. The cases share no state:
 * each pass of a loop fills fresh objects.
 */
#include "contest_file_advice.h"

#include <gtest/gtest.h>

namespace {

// The cases fix a ranking: the contest's name with .txt added, then the name in other letter case,
// then a copy's name or one letter off, then the same stem with another extension. Only the first
// is proposed without "if it is the contest file". One letter off means one missing ("corvnta"),
// added ("corvantaa") or changed ("corventa"); two swapped letters, as in "ocrvanta", are already
// too far.
TEST(MissingFileAdvice, NamesTheFileMostLikelyMeant) {
  struct Case {
    // The names in the folder, in no order the advice may rely on: "corvanta (2).dat" stands
    // before "corvanta (1).dat", yet the latter must be named.
    std::vector<std::string> names;
    // Whether the program's own folder holds the contest file. A likely name in this folder
    // outranks it: the case with "corvanta.txt" and "corvanta.csv" sets this to true and still
    // expects the rename.
    bool besideProgram;
    // Selects the wording: double-clicking the .exe, the Explorer note about a hidden .txt, and
    // commands for Command Prompt and PowerShell instead of a POSIX shell.
    bool windows;
    // The complete expected text. Where a name holds an escape byte it is shown as \x1b, and the
    // advice says "rename it", because the escaped form is not the name to type.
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
       "this folder holds \"corvanta.dat.txt\": rename \"corvanta.dat.txt\" to \"corvanta.dat\" "
       "(Explorer hides the "
       ".txt; to show it: in Windows 11, View > Show > File name extensions; in Windows 10, "
       "tick \"File name extensions\" on the View tab)"},
      {{"Corvanta.dat.TXT"},
       false,
       false,
       "this folder holds \"Corvanta.dat.TXT\": rename \"Corvanta.dat.TXT\" to \"corvanta.dat\""},
      // The hidden .txt first, then another spelling, then the same stem.
      {{"corvanta.txt", "CORVANTA.DAT", "corvanta.dat.txt"},
       false,
       false,
       "this folder holds \"corvanta.dat.txt\": rename \"corvanta.dat.txt\" to \"corvanta.dat\""},
      {{"corvanta.txt", "CORVANTA.DAT"},
       false,
       false,
       "this folder holds \"CORVANTA.DAT\": if it is the contest file, rename \"CORVANTA.DAT\" to "
       "\"corvanta.dat\""},
      {{"corvanta.txt", "corvanta.csv"},
       true,
       false,
       "this folder holds \"corvanta.csv\": if it is the contest file, rename \"corvanta.csv\" to "
       "\"corvanta.dat\""},
      // A copy's or a download's name, or one letter off, before the same stem.
      {{"corvanta.txt", "corvanta (1).dat"},
       false,
       false,
       "this folder holds \"corvanta (1).dat\": if it is the contest file, rename \"corvanta "
       "(1).dat\" to "
       "\"corvanta.dat\""},
      {{"corvanta - Copy.dat", "notes.txt"},
       false,
       true,
       "this folder holds \"corvanta - Copy.dat\": if it is the contest file, rename \"corvanta - "
       "Copy.dat\" to "
       "\"corvanta.dat\""},
      {{"corvant.dat"},
       false,
       false,
       "this folder holds \"corvant.dat\": if it is the contest file, rename \"corvant.dat\" to "
       "\"corvanta.dat\""},
      {{"corvnta.dat"},
       false,
       false,
       "this folder holds \"corvnta.dat\": if it is the contest file, rename \"corvnta.dat\" to "
       "\"corvanta.dat\""},
      {{"corvantaa.dat"},
       false,
       false,
       "this folder holds \"corvantaa.dat\": if it is the contest file, rename \"corvantaa.dat\" "
       "to \"corvanta.dat\""},
      {{"corventa.dat"},
       false,
       false,
       "this folder holds \"corventa.dat\": if it is the contest file, rename \"corventa.dat\" to "
       "\"corvanta.dat\""},
      // Of two alike, the first by name.
      {{"corvanta (2).dat", "corvanta (1).dat"},
       false,
       false,
       "this folder holds \"corvanta (1).dat\": if it is the contest file, rename \"corvanta "
       "(1).dat\" to "
       "\"corvanta.dat\""},
      // Two letters off, or two swapped, is another name.
      {{"xcorvantax.dat", "corvnt.dat", "corvaant.dat", "ocrvanta.dat", "corvanta2.dat.bak",
        "corvanxy.dat", "corvxnty.dat"},
       false,
       false,
       "run contest-scorer in the folder that holds corvanta.dat, or put the file in this one"},
      // The extension written as a word of the name.
      {{"corvanta_dat.txt", "notes.txt"},
       false,
       false,
       "this folder holds \"corvanta_dat.txt\": if it is the contest file, rename "
       "\"corvanta_dat.txt\" to "
       "\"corvanta.dat\""},
      {{"Corvanta-DAT"},
       false,
       false,
       "this folder holds \"Corvanta-DAT\": if it is the contest file, rename \"Corvanta-DAT\" to "
       "\"corvanta.dat\""},
      {{"corvanta_data.txt", "corvanta_d.txt"},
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
       "corvanta.dat is in the program's folder, /opt/scorer: run contest-scorer in that folder:\n"
       "cd /opt/scorer && ./contest-scorer"},
      {{},
       true,
       true,
       "corvanta.dat is in the program's folder, /opt/scorer: start contest-scorer.exe there: "
       "double-click it in that folder, or run the first line below in a Command Prompt, the "
       "second in PowerShell:\n"
       "cd /d \"/opt/scorer\" && contest-scorer\n"
       "Set-Location -LiteralPath '/opt/scorer'; .\\contest-scorer"},
  };
  for (const Case& c : cases) {
    // The names do not tell the cases apart, as several lists are empty, so a failure is labelled
    // with the text expected.
    SCOPED_TRACE(c.advice);
    WhereLooked around;
    around.names = c.names;
    // Set in every case, even where besideProgram is false, so those cases also show that the
    // program's folder goes unmentioned unless the contest file is there.
    around.program.folder = "/opt/scorer";
    // The Windows text keeps ".exe" in the sentence, while the commands start plain
    // contest-scorer.
    around.program.name = c.windows ? "contest-scorer.exe" : "contest-scorer";
    around.besideProgram = c.besideProgram;
    around.windows = c.windows;
    EXPECT_EQ(missingFileAdvice("corvanta.dat", around), c.advice);
  }
}

// The commands that start the program in its folder, for each shell, with
// the folder and the program's name quoted for it; in words where a name
// cannot be pasted safely.
TEST(MissingFileAdvice, StartsTheProgramBesideTheContestInEachShell) {
  // In the sentence after this, control characters of the folder's name are escaped; the commands
  // must hold the name's real characters, or they would lead elsewhere.
  const std::string start = "corvanta.dat is in the program's folder, ";
  const struct {
    // A POSIX shell gets single quotes only where needed: /srv/x stays bare, and the apostrophe in
    // "it's" closes the quotes, is escaped and opens them again. PowerShell doubles it instead,
    // and the curly U+2019 as well, since it reads that as a single quote too. A quoted program
    // name there needs "&" before it, or PowerShell would take it for a mere string.
    std::string folder, name;
    // On Windows up to two commands are expected. The folder with "100%" gets the PowerShell one
    // alone: Command Prompt expands percent signs even inside double quotes. A folder with U+202E,
    // which reverses the text after it, gets none, only the double-click.
    bool windows;
    std::string advice;  // after `start`
  } cases[] = {
      {"/srv/a; b/it's", "contest-scorer", false,
       "/srv/a; b/it's: run contest-scorer in that folder:\n"
       "cd '/srv/a; b/it'\\''s' && ./contest-scorer"},
      {"/srv/x", "my scorer", false,
       "/srv/x: run contest-scorer in that folder:\ncd /srv/x && ./'my scorer'"},
      {"/srv/a\nb", "contest-scorer", false,
       "/srv/a\\x0ab: run contest-scorer in that folder (no command is given: its name holds a "
       "line break or another control character, which a pasted command cannot be trusted to "
       "keep)"},
      {"C:\\Ann's 100% \xE2\x80\x99s", "contest-scorer.exe", true,
       "C:\\Ann's 100% \xE2\x80\x99s: start contest-scorer.exe there: double-click it in that "
       "folder, or run this in PowerShell:\n"
       "Set-Location -LiteralPath 'C:\\Ann''s 100% \xE2\x80\x99\xE2\x80\x99s'; .\\contest-scorer"},
      {"C:\\Contest", "contest-scorer (1).exe", true,
       "C:\\Contest: start contest-scorer (1).exe there: double-click it in that folder, or run "
       "the first line below in a Command Prompt, the second in PowerShell:\n"
       "cd /d \"C:\\Contest\" && \"contest-scorer (1).exe\"\n"
       "Set-Location -LiteralPath 'C:\\Contest'; & '.\\contest-scorer (1).exe'"},
      {"C:\\a\xE2\x80\xAE-b", "contest-scorer.exe", true,
       "C:\\a\\xe2\\x80\\xae-b: start contest-scorer.exe there: double-click it in that "
       "folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    WhereLooked around;
    around.program.folder = c.folder;
    around.program.name = c.name;
    // With this set and the list of names left empty, no similar file name can take precedence
    // over the program's folder.
    around.besideProgram = true;
    around.windows = c.windows;
    EXPECT_EQ(missingFileAdvice("corvanta.dat", around), start + c.advice);
  }
}

// The commands that run the program elsewhere start it as it was started.
TEST(AccessAdvice, RunsTheProgramAsItWasStarted) {
  const struct {
    // What to type to start the program from any folder. The commands change folder first, so a
    // path relative to the old folder would no longer reach it; a bare name still works, as the
    // shell looks it up on PATH.
    std::string anywhere, command;  // "" for none
  } cases[] = {
      {"contest-scorer", "cd corvanta.dat && contest-scorer"},
      {"/home/ann/build/contest-scorer", "cd corvanta.dat && /home/ann/build/contest-scorer"},
      {"/home/ann/my build/contest-scorer",
       "cd corvanta.dat && '/home/ann/my build/contest-scorer'"},
      {"/home/ann/a\x1b/contest-scorer", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.anywhere);
    ProgramStart program;
    program.anywhere = c.anywhere;
    // The part common to both outcomes; a command or the reason for giving none follows it.
    const std::string run =
        "corvanta.dat here is a folder, and the contest file is in it: run contest-scorer in that "
        "folder";
    // The last argument selects the Windows wording, as the call after the loop shows. The path
    // with an escape byte must give the reason and no command.
    EXPECT_EQ(accessAdvice("corvanta.dat", false, true, program, false),
              c.command.empty() ? run +
                                      " (no command is given: the program's path holds a line "
                                      "break or another control character, which a pasted "
                                      "command cannot be trusted to keep)"
                                : run + ":\n" + c.command);
    // The copy command ends in the same program start, so the expected text reuses what follows
    // "&& ": "cd corvanta.dat && contest-scorer" gives "contest-scorer", from position 16 + 3. The
    // test for an empty command must come first, because substr would throw on an empty string
    // here.
    EXPECT_EQ(copyElsewhereAdvice("corvanta.dat", program, false),
              c.command.empty()
                  ? "this folder may not be written by you: score a copy in a folder of yours "
                    "(copy corvanta.dat to ~/contest, say, and run contest-scorer there; no "
                    "command is given: the program's path holds a line break or another control "
                    "character, which a pasted command cannot be trusted to keep)"
                  : "this folder may not be written by you: score a copy in a folder of yours:\n"
                    "mkdir -p ~/contest && cp corvanta.dat ~/contest/ && cd ~/contest && " +
                        c.command.substr(c.command.find("&& ") + 3));
  }
  // The Windows text offers no command line, so a ProgramStart with nothing filled in is enough.
  ProgramStart program;
  EXPECT_EQ(accessAdvice("corvanta.dat", false, true, program, true),
            "corvanta.dat here is a folder, and the contest file is in it: run contest-scorer in "
            "that folder (put contest-scorer.exe in it and double-click it there)");
}

// The contest in a folder where it looked: the folder named, with the
// command that runs the scorer there; of several, the first by name.
TEST(MissingFileAdvice, NamesTheFolderThatHoldsIt) {
  const struct {
    // One folder reads "holds", two read "hold", and the command enters the first. A name with a
    // space is in double quotes in the sentence but in single quotes in the command, for the
    // shell.
    std::vector<std::string> folders;
    // On Windows no command is expected: the advice is to move the file or to put the program
    // beside it.
    bool windows;
    const char* advice;
  } cases[] = {
      {{"contest"},
       false,
       "the folder \"contest\" here holds corvanta.dat: run contest-scorer in it:\ncd contest && "
       "contest-scorer"},
      {{"Corvanta 2026"},
       false,
       "the folder \"Corvanta 2026\" here holds corvanta.dat: run contest-scorer in it:\ncd "
       "'Corvanta 2026' && contest-scorer"},
      {{"a", "b"},
       false,
       "the folders \"a\" and \"b\" here hold corvanta.dat; the first: run contest-scorer in it:\n"
       "cd a && contest-scorer"},
      {{"contest"},
       true,
       "the folder \"contest\" here holds corvanta.dat: move corvanta.dat into this folder, or put "
       "contest-scorer.exe in that one and double-click it there"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.advice);
    // The program is left unset, and the expected commands still end in contest-scorer, so the
    // advice has to work without knowing how the program was started.
    WhereLooked around;
    around.foldersHolding = c.folders;
    around.windows = c.windows;
    EXPECT_EQ(missingFileAdvice("corvanta.dat", around), c.advice);
  }
}

// Beside the file scored, the names that may be the contest meant.
TEST(OtherContestFileWarning, NamesACopyOrADownloadOfTheContestFile) {
  const struct {
    // Each list includes corvanta.dat itself, which must not be reported. The rule is stricter
    // than for a missing file: "corvantas.dat", one letter off, and "corvanta.csv", the same stem,
    // give no warning here. A number marks a copy in parentheses or after "copy", so "corvanta
    // copy 2.dat" counts and "corvanta 2.dat" does not.
    std::vector<std::string> names;
    // Of several, only the first by name is quoted and the rest are counted: (2) and (1) give
    // "corvanta (1).dat" and "1 more".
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
    // The callback answers false for every name and the Windows flag is false, so only the names
    // differ between cases, and no hint may follow the warning.
    warnOfOtherContestFile(
        "corvanta.dat", c.names, [](const std::string&) { return false; }, false, &findings);
    // The whole text is compared, so a name that is no copy must leave the findings empty. The
    // advice removes the old file before renaming, as one folder cannot hold both under one name.
    EXPECT_EQ(findings.text(),
              c.warning.empty()
                  ? ""
                  : "warning: corvanta.dat was scored, and this folder also holds " + c.warning +
                        ": if that is the contest meant, remove this corvanta.dat, "
                        "rename that one to corvanta.dat, then run again\n");
  }
}

// On Windows, a name that Explorer shows as the contest's: how to show the
// .txt, in the words of Windows 11 and of Windows 10; none for another.
TEST(OtherContestFileWarning, TellsHowToShowAHiddenTxtOnWindows) {
  // Renaming in Explorer while the extension is hidden changes only the visible part, so the .txt
  // would stay; hence the extensions come first.
  const std::string hint =
      "hint: Explorer hides the .txt, so both show as corvanta.dat: show the extensions first (in "
      "Windows 11, View > Show > File name extensions; in Windows 10, tick \"File name "
      "extensions\" on the View tab), or the file renamed is corvanta.dat.txt again\n";
  const struct {
    std::string name;
    // The hint needs both Windows and a .txt after the contest's name, in any letter case;
    // "corvanta (1).dat" hides nothing and gets the warning alone.
    bool windows, hinted;
  } cases[] = {
      {"corvanta.dat.txt", true, true},
      {"Corvanta.DAT.TXT", true, true},
      {"corvanta.dat.txt", false, false},
      {"corvanta (1).dat", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Diagnostics findings;
    warnOfOtherContestFile(
        "corvanta.dat", {"corvanta.dat", c.name}, [](const std::string&) { return false; },
        c.windows, &findings);
    const std::string text = findings.text();
    // The warning takes one line, so whatever follows the first line break must be exactly the
    // hint, or nothing.
    EXPECT_EQ(text.substr(text.find('\n') + 1), c.hinted ? hint : "");
  }
}

}  // namespace
