#include "diagnostic.h"

#include "shown_text.h"

std::string errorPrefix(std::string_view file, long line) {
  std::string prefix = std::string(kProgramName) + ": ";
  if (file.empty()) return prefix;
  prefix += file;
  if (line > 0) prefix += ":" + std::to_string(line);
  return prefix + ": ";
}

std::string formatDiagnostic(const Diagnostic& finding) {
  std::string text;
  if (finding.kind == Diagnostic::Kind::kError) {
    text = errorPrefix(finding.file, finding.line);
  } else if (!finding.file.empty()) {
    text = "warning: " + finding.file;
    if (finding.line > 0) text += ":" + std::to_string(finding.line);
    text += ": ";
  } else {
    text = "warning: ";  // of the run as a whole, in words of its own
  }
  text += finding.what + "\n" + finding.excerpt;
  for (const std::string& part : hintLines(finding.hint)) text += "hint: " + part + "\n";
  return text;
}

namespace {

// Appends the words of a hint to `lines`, broken where they are too long.
void appendWordLines(const std::string& hint, std::vector<std::string>* lines) {
  // The places it may break: after each "; " outside quotes and brackets
  // (which hold a command to paste whole).
  std::vector<std::size_t> breaks;
  bool quoted = false;
  int depth = 0;
  for (std::size_t i = 0; i + 1 < hint.size(); ++i) {
    if (hint[i] == '"') quoted = !quoted;
    if (!quoted && hint[i] == '(') ++depth;
    if (!quoted && hint[i] == ')' && depth > 0) --depth;
    if (!quoted && depth == 0 && hint[i] == ';' && hint[i + 1] == ' ') breaks.push_back(i);
  }
  constexpr std::size_t kRoom = kLongestLine - 6;  // after "hint: "
  std::size_t start = 0;
  for (std::size_t b = 0; b < breaks.size(); ++b) {
    const std::size_t next = b + 1 < breaks.size() ? breaks[b + 1] : hint.size();
    if (next - start > kRoom) {  // this piece ends here
      lines->push_back(hint.substr(start, breaks[b] - start));
      start = breaks[b] + 2;
    }
  }
  lines->push_back(hint.substr(start));
}

}  // namespace

std::vector<std::string> hintLines(const std::string& hint) {
  std::vector<std::string> lines;
  if (hint.empty()) return lines;
  // A command is never broken: a line cut in two, each pasted on its own,
  // would run neither half as meant.
  const std::string::size_type end = hint.find('\n');
  appendWordLines(hint.substr(0, end), &lines);
  for (std::string::size_type start = end; start != std::string::npos;) {
    const std::string::size_type next = hint.find('\n', start + 1);
    lines.push_back(hint.substr(start + 1, next == std::string::npos ? next : next - start - 1));
    start = next;
  }
  return lines;
}

std::string Diagnostics::text() const {
  std::string text;
  for (const Diagnostic& finding : found_) text += formatDiagnostic(finding);
  return text;
}

std::string inWords(const ProposedEdit& edit) {
  using Kind = ProposedEdit::Kind;
  const std::string line = "line " + std::to_string(edit.line);
  switch (edit.kind) {
    case Kind::kWriteLine:
      return "write " + line + " as " + quotedLine(edit.text);
    case Kind::kInsertLine:
      return "write " + quotedLine(edit.text) + " as a line of its own before " + line;
    case Kind::kDeleteLine:
      return "delete " + line;
    case Kind::kWriteCount:
      return "write the count as " + edit.text;
    case Kind::kRename:
      return "rename " + quotedLine(edit.from) + " to " + quotedLine(edit.text);
  }
  return "";
}
