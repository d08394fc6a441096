#include "contest_file_advice.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "diagnostic.h"
#include "shipped_sample.h"
#include "shown_text.h"

namespace {

// The most names looked at: a folder of a million files is not worth the wait.
constexpr std::size_t kMostNames = 5000;

// How to show the extensions that Explorer hides, in the words of both
// Windows 11's menu and Windows 10's ribbon.
constexpr char kShowExtensions[] =
    "in Windows 11, View > Show > File name extensions; in Windows 10, tick \"File name "
    "extensions\" on the View tab";

// Why a hint gives no command where `what` (a path) cannot be pasted safely.
std::string noCommand(const std::string& what) {
  return "no command is given: " + what +
         " holds a line break or another control character, which a pasted command cannot be "
         "trusted to keep";
}

// True if a Windows shell takes `name` as a command word as it is.
bool plainName(const std::string& name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.';
  });
}

// The commands that run `program` in its own folder on Windows, in a
// Command Prompt and in PowerShell ("" for one that cannot be given).
std::string commandPromptStart(const ProgramStart& program) {
  const std::string folder = commandPromptQuoted(program.folder);
  if (folder.empty() || program.name.find('%') != std::string::npos) return "";
  const std::string stem = program.name.substr(0, program.name.rfind('.'));
  return "cd /d " + folder + " && " + (plainName(stem) ? stem : "\"" + program.name + "\"");
}

std::string powerShellStart(const ProgramStart& program) {
  const std::string folder = powerShellQuoted(program.folder);
  const std::string name = powerShellQuoted(".\\" + program.name);
  if (folder.empty() || name.empty()) return "";
  const std::string stem = program.name.substr(0, program.name.rfind('.'));
  return "Set-Location -LiteralPath " + folder + "; " +
         (plainName(stem) ? ".\\" + stem : "& " + name);
}

std::string lowerCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool looksMeant(const std::string& name, const std::string& fileName, bool oneLetterOffToo);

// True if `lower` is `stem` with the extension written as a word after it,
// as in "corvanta_dat.txt", "corvanta-dat", "corvanta dat.txt".
bool isExtensionAsWord(const std::string& lower, const std::string& stem,
                       const std::string& extension) {
  if (extension.size() < 2 || lower.size() < stem.size() + extension.size()) return false;
  const std::string word = extension.substr(1);
  const char between = lower[stem.size()];
  return lower.compare(0, stem.size(), stem) == 0 &&
         (between == '_' || between == '-' || between == ' ') &&
         lower.compare(stem.size() + 1, word.size(), word) == 0 &&
         (lower.size() == stem.size() + 1 + word.size() ||
          lower[stem.size() + 1 + word.size()] == '.');
}

// The name in `names` that the user most likely meant by `fileName`, best
// first: the name with a hidden .txt, the name in other letters, a copy's
// or a download's or one letter off (looksMeant), a name of the same stem
// ("corvanta.txt"); "" if none.
std::string likelyMeant(const std::string& fileName, const std::vector<std::string>& names) {
  const std::string wanted = lowerCase(fileName);
  const std::string stem = wanted.substr(0, wanted.rfind('.'));
  std::string best;
  int bestRank = 0;
  for (const std::string& name : names) {
    const std::string lower = lowerCase(name);
    const int rank = lower == wanted + ".txt"                                     ? 4
                     : lower == wanted && name != fileName                        ? 3
                     : looksMeant(name, fileName, true)                           ? 2
                     : lower.compare(0, stem.size() + 1, stem + ".") == 0         ? 1
                     : isExtensionAsWord(lower, stem, wanted.substr(stem.size())) ? 1
                                                                                  : 0;
    if (rank > bestRank || (rank == bestRank && rank > 0 && name < best)) {
      best = name;
      bestRank = rank;
    }
  }
  return best;
}

// True if `middle` is what a copy or a download adds to a name: " (1)",
// " - Copy", " - Copy (2)", " copy", " copy 2", " (copy)", " (another copy)".
bool isCopyMark(std::string middle) {
  auto number = [](const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
  };
  auto inBrackets = [](const std::string& text) {
    return text.size() > 2 && text.front() == '(' && text.back() == ')'
               ? text.substr(1, text.size() - 2)
               : std::string();
  };
  if (middle.rfind(" - ", 0) == 0) {
    middle.erase(0, 3);
  } else if (middle.rfind(' ', 0) == 0) {
    middle.erase(0, 1);
  }
  if (number(inBrackets(middle))) return true;
  const std::string bracketed = inBrackets(middle);
  if (bracketed == "copy" || bracketed == "another copy" ||
      (bracketed.rfind("copy ", 0) == 0 && number(bracketed.substr(5)))) {
    return true;
  }
  if (middle == "copy") return true;
  if (middle.rfind("copy ", 0) == 0) {
    const std::string rest = middle.substr(5);
    return number(rest) || number(inBrackets(rest));
  }
  return false;
}

// True if `typed` is `meant` with one letter left out, one added or one
// other in its place.
bool oneLetterOff(const std::string& typed, const std::string& meant) {
  if (typed.size() + 1 < meant.size() || typed.size() > meant.size() + 1 || typed == meant) {
    return false;
  }
  std::size_t head = 0;
  while (head < typed.size() && head < meant.size() && typed[head] == meant[head]) ++head;
  std::size_t tail = 0;
  while (tail < typed.size() - head && tail < meant.size() - head &&
         typed[typed.size() - 1 - tail] == meant[meant.size() - 1 - tail]) {
    ++tail;
  }
  return head + tail + 1 >= std::max(typed.size(), meant.size());
}

// True if `name` looks like the contest file `fileName` meant under another
// name: in other letters, with a .txt after it, a copy's or a download's, or
// (`oneLetterOffToo`) one letter off in its stem ("corvant.dat").
bool looksMeant(const std::string& name, const std::string& fileName, bool oneLetterOffToo) {
  if (name == fileName) return false;
  const std::string lower = lowerCase(name), wanted = lowerCase(fileName);
  if (lower == wanted || lower == wanted + ".txt") return true;
  const std::string::size_type dot = wanted.rfind('.');
  const std::string stem = wanted.substr(0, dot), extension = wanted.substr(dot);
  for (const std::string& end : {extension, extension + ".txt"}) {
    if (lower.size() > stem.size() + end.size() && lower.rfind(stem, 0) == 0 &&
        lower.compare(lower.size() - end.size(), end.size(), end) == 0 &&
        isCopyMark(lower.substr(stem.size(), lower.size() - stem.size() - end.size()))) {
      return true;
    }
    if (lower.size() > end.size() &&
        lower.compare(lower.size() - end.size(), end.size(), end) == 0 && oneLetterOffToo &&
        stem.size() >= 5 && oneLetterOff(lower.substr(0, lower.size() - end.size()), stem)) {
      return true;
    }
  }
  return false;
}

}  // namespace

void warnOfOtherContestFile(const std::string& fileName, const std::vector<std::string>& names,
                            const std::function<bool(const std::string&)>& isContestFile,
                            bool windows, Diagnostics* findings) {
  std::vector<std::string> meant;
  for (const std::string& name : names) {
    // (One letter off is another contest as likely as this one's: not told.)
    if (looksMeant(name, fileName, false) && !isContestFile(name)) meant.push_back(name);
  }
  if (meant.empty()) return;
  std::sort(meant.begin(), meant.end());
  const std::string more =
      meant.size() == 1 ? "" : " (and " + std::to_string(meant.size() - 1) + " more of that kind)";
  Diagnostic warning;
  warning.kind = Diagnostic::Kind::kWarning;
  warning.what = fileName + " was scored, and this folder also holds \"" + shownText(meant[0]) +
                 "\"" + more + ": if that is the contest meant, remove this " + fileName +
                 ", rename that one to " + fileName + ", then run again";
  const std::string told = lowerCase(meant[0]);
  if (windows && told.size() > 4 && told.compare(told.size() - 4, 4, ".txt") == 0) {
    // Shown alike, and renamed in Explorer to the name it shows, the file
    // keeps its hidden .txt.
    warning.hint = "Explorer hides the .txt, so both show as " + fileName +
                   ": show the extensions first (" + kShowExtensions +
                   "), or the file renamed is " + fileName + ".txt again";
  }
  findings->add(std::move(warning));
}

std::size_t longestSample() { return sizeof kShippedSample - 1; }

bool isShippedSample(const std::string& contents, bool anyLineEnds) {
  if (contents == kShippedSample) return true;
  if (!anyLineEnds) return false;
  std::string lineFeeds = kShippedSample;  // as examples/ holds it
  for (std::size_t at; (at = lineFeeds.find("\r\n")) != std::string::npos;) lineFeeds.erase(at, 1);
  return contents == lineFeeds;
}

void warnOfShippedSample(const std::string& fileName, const std::string& contents,
                         Diagnostics* findings) {
  if (!isShippedSample(contents, false)) return;
  findings->warning("", 0,
                    fileName +
                        " is the sample that comes with the program, unchanged: to score your "
                        "contest, put it in " +
                        fileName + " in place of the sample");
}

std::string missingFileAdvice(const std::string& fileName, const WhereLooked& around) {
  const std::string meant = likelyMeant(fileName, around.names);
  const std::string quoted = "\"" + shownText(meant) + "\"";
  // The rename in its fixed form where the name can be typed as shown.
  const std::string rename = showsAsWritten(meant) && meant.find('"') == std::string::npos
                                 ? inWords({ProposedEdit::Kind::kRename, 0, fileName, meant})
                                 : "rename it to " + fileName;
  if (!meant.empty() && lowerCase(meant) == lowerCase(fileName) + ".txt") {
    return "this folder holds " + quoted + ": " + rename +
           (around.windows
                ? std::string(" (Explorer hides the .txt; to show it: ") + kShowExtensions + ")"
                : "");
  }
  if (!meant.empty()) {
    return "this folder holds " + quoted + ": if it is the contest file, " + rename;
  }
  if (!around.foldersHolding.empty()) {
    // The contest in a folder of this one, as where it was saved or unpacked.
    const std::string& folder = around.foldersHolding.front();
    std::string which = "the folder \"" + shownText(folder) + "\" here holds " + fileName;
    if (around.foldersHolding.size() > 1) {
      which = "the folders";
      for (std::size_t i = 0; i < around.foldersHolding.size(); ++i) {
        which += std::string(i == 0                                  ? " \""
                             : i + 1 == around.foldersHolding.size() ? " and \""
                                                                     : ", \"") +
                 shownText(around.foldersHolding[i]) + "\"";
      }
      which += " here hold " + fileName + "; the first";
    }
    if (around.windows) {
      return which + ": move " + fileName +
             " into this folder, or put contest-scorer.exe in that one and double-click it there";
    }
    // The command on a line of its own, starting the program as it was.
    const std::string started = shellQuoted(around.program.anywhere);
    const std::string in = shellQuoted(folder);
    if (started.empty() || in.empty()) {
      return which + ": run contest-scorer in it (" +
             noCommand(started.empty() ? "the program's path" : "its name") + ")";
    }
    return which + ": run contest-scorer in it:\ncd " + in + " && " + started;
  }
  if (around.besideProgram) {
    const ProgramStart& program = around.program;
    const std::string shown =
        fileName + " is in the program's folder, " + shownText(program.folder) + ": ";
    if (around.windows) {
      const std::string prompt = commandPromptStart(program), shell = powerShellStart(program);
      std::string start =
          shown + "start " + shownText(program.name) + " there: double-click it in that folder";
      if (prompt.empty() && shell.empty()) return start;
      if (shell.empty()) return start + ", or run this in a Command Prompt:\n" + prompt;
      if (prompt.empty()) return start + ", or run this in PowerShell:\n" + shell;
      return start +
             ", or run the first line below in a Command Prompt, the second in "
             "PowerShell:\n" +
             prompt + "\n" + shell;
    }
    const std::string folder = shellQuoted(program.folder), name = shellQuoted(program.name);
    if (folder.empty() || name.empty()) {
      return shown + "run contest-scorer in that folder (" + noCommand("its name") + ")";
    }
    return shown + "run contest-scorer in that folder:\ncd " + folder + " && ./" + name;
  }
  return around.windows ? "put " + fileName +
                              " in this folder, or put it beside contest-scorer.exe and "
                              "double-click the .exe"
                        : "run contest-scorer in the folder that holds " + fileName +
                              ", or put the file in this one";
}

std::string accessAdvice(const std::string& fileName, bool denied, bool fileInside,
                         const ProgramStart& program, bool windows) {
  if (denied) {
    return windows ? "Windows does not let you read " + fileName +
                         ": ask whoever it belongs to for a copy, or to let you read it (its "
                         "Properties > Security says who may)"
                   : "you may not read " + fileName +
                         ": ask whoever it belongs to for a copy, or to let you read it, as this "
                         "command of theirs does:\nchmod a+r " +
                         shellQuoted(fileName);
  }
  if (fileInside) {
    const std::string run = fileName +
                            " here is a folder, and the contest file is in it: run "
                            "contest-scorer in that folder";
    if (windows) return run + " (put contest-scorer.exe in it and double-click it there)";
    const std::string started = shellQuoted(program.anywhere);
    return started.empty() ? run + " (" + noCommand("the program's path") + ")"
                           : run + ":\ncd " + shellQuoted(fileName) + " && " + started;
  }
  return fileName +
         " here is a folder, not the contest file: rename the folder, then put the "
         "contest file here as " +
         fileName;
}

std::string copyElsewhereAdvice(const std::string& fileName, const ProgramStart& program,
                                bool windows) {
  if (windows) {
    return "this folder may not be written by you: copy " + fileName +
           " and contest-scorer.exe to a folder of yours (such as Documents) and "
           "double-click the .exe there";
  }
  const std::string started = shellQuoted(program.anywhere);
  if (started.empty()) {
    return "this folder may not be written by you: score a copy in a folder of yours (copy " +
           fileName + " to ~/contest, say, and run contest-scorer there; " +
           noCommand("the program's path") + ")";
  }
  return "this folder may not be written by you: score a copy in a folder of yours:\nmkdir -p "
         "~/contest && cp " +
         shellQuoted(fileName) + " ~/contest/ && cd ~/contest && " + started;
}

std::vector<std::string> namesIn(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code failed;
  for (std::filesystem::directory_iterator entry(folder, failed), end;
       !failed && entry != end && names.size() < kMostNames; entry.increment(failed)) {
    names.push_back(entry->path().filename().u8string());
  }
  return names;
}

std::vector<std::string> foldersHolding(const std::string& folder, const std::string& fileName) {
  std::vector<std::string> folders;
  std::error_code failed;
  std::size_t looked = 0;
  for (std::filesystem::directory_iterator entry(folder, failed), end;
       !failed && entry != end && ++looked < kMostNames; entry.increment(failed)) {
    std::error_code notThere;
    if (entry->is_directory(notThere) &&
        std::filesystem::is_regular_file(entry->path() / std::filesystem::u8path(fileName),
                                         notThere)) {
      folders.push_back(entry->path().filename().u8string());
    }
  }
  std::sort(folders.begin(), folders.end());
  if (folders.size() > 3) folders.resize(3);
  return folders;
}
