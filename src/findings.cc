/*
 * Builds the report text from findings in the order held, errors opening with the program's name
 * through errorPrefix() and warnings with "warning: " instead.
 */
#include "findings.h"

std::string errorPrefix(std::string_view file, long line) {
  std::string prefix = std::string(kProgramName) + ": ";
  if (file.empty()) return prefix;
  prefix += file;
  if (line > 0) prefix += ":" + std::to_string(line);
  return prefix + ": ";
}

std::string formatFinding(const Finding& finding) {
  std::string text;
  if (finding.kind == Finding::Kind::kError) {
    text = errorPrefix(finding.file, finding.line);
  } else if (!finding.file.empty()) {
    text = "warning: " + finding.file;
    if (finding.line > 0) text += ":" + std::to_string(finding.line);
    text += ": ";
  } else {
    text = "warning: ";  // of the run as a whole, in words of its own
  }
  // The excerpt must be empty or bring its own line end, else the hint runs on from it.
  text += finding.what + "\n" + finding.excerpt;
  if (!finding.hint.empty()) text += "hint: " + finding.hint + "\n";
  return text;
}

std::string Findings::text() const {
  std::string text;
  for (const Finding& finding : found_) text += formatFinding(finding);
  return text;
}
