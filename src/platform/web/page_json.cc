/*
 * Builds JSON by appending to a string, piece by piece. Text taken from a diagnostic, an edit or a
 * row goes through jsonBytes, which quotes and escapes it; numbers, booleans and fixed words go in
 * as they stand. Nothing is kept between calls.
 */
#include "page_json.h"

#include <cstdio>

#include "proposed_edit.h"

namespace {

// A kind without a case here would reach the script as an empty string. The words hold nothing to
// escape, so the caller only adds quotes.
const char* kindName(ProposedEdit::Kind kind) {
  switch (kind) {
    case ProposedEdit::Kind::kWriteLine:
      return "write-line";
    case ProposedEdit::Kind::kInsertLine:
      return "insert-line";
    case ProposedEdit::Kind::kDeleteLine:
      return "delete-line";
    case ProposedEdit::Kind::kWriteCount:
      return "write-count";
    case ProposedEdit::Kind::kRename:
      return "rename";
  }
  return "";
}

// `json` must already be valid JSON, as neither argument is escaped: "line" and "12" give
// "line":12.
std::string field(const char* name, const std::string& json) {
  return std::string("\"") + name + "\":" + json;
}

}  // namespace

std::string jsonBytes(std::string_view bytes) {
  std::string json = "\"";
  for (const char c : bytes) {
    // Where plain char is signed, 0xC3 would be negative: it would pass the test below 0x20 and
    // print as ffffffc3.
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '"' || byte == '\\') {
      json += '\\';
      json += c;
    } else if (byte < 0x20 || byte >= 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      json += escaped;
    } else {
      json += c;
    }
  }
  return json + "\"";
}

std::string diagnosticsJson(const std::vector<Diagnostic>& diagnostics) {
  std::string json = "[";
  for (const Diagnostic& found : diagnostics) {
    // Only the opening bracket is there before the first object.
    if (json.size() > 1) json += ',';
    json +=
        "{" + field("kind", found.kind == Diagnostic::Kind::kError ? "\"error\"" : "\"warning\"");
    json += "," + field("file", jsonBytes(found.file));
    json += "," + field("line", std::to_string(found.line));
    json += "," + field("what", jsonBytes(found.what));
    json += "," + field("excerpt", jsonBytes(found.excerpt));
    json += "," + field("hint", jsonBytes(found.hint));
    json += "," + field("rule", jsonBytes(found.rule));
    json += "," + field("offset", std::to_string(found.offset));
    json += ",\"edits\":[";
    // The length cannot tell here, since the outer object's text comes before.
    bool first = true;
    for (const ProposedEdit& edit : found.edits) {
      if (!first) json += ',';
      first = false;
      json += "{" + field("kind", std::string("\"") + kindName(edit.kind) + "\"");
      json += "," + field("line", std::to_string(edit.line));
      json += "," + field("text", jsonBytes(edit.text));
      json += "," + field("from", jsonBytes(edit.from));
      json += "," + field("words", jsonBytes(inWords(edit))) + "}";
    }
    json += "]}";
  }
  return json + "]";
}

// The two counts are written as given, not taken from `rows`.
std::string rowsJson(const std::vector<ResultRow>& rows, std::int32_t shown, std::int32_t total) {
  std::string json = "{" + field("shown", std::to_string(shown)) + "," +
                     field("total", std::to_string(total)) + ",\"rows\":[";
  bool first = true;
  for (const ResultRow& row : rows) {
    if (!first) json += ',';
    first = false;
    json += "{" + field("number", std::to_string(row.number));
    json += "," + field("place", std::to_string(row.place));
    json += "," + field("name", jsonBytes(row.name));
    std::string scores = "[";
    std::string zero = "[";
    for (std::size_t i = 0; i < row.scores.size(); ++i) {
      if (i > 0) {
        scores += ',';
        zero += ',';
      }
      // Sent as text, so that a score of 7.50 keeps its last zero.
      scores += jsonBytes(row.scores[i]);
      zero += row.countedAsZero[i] ? "true" : "false";
    }
    json += "," + field("scores", scores + "]") + "," + field("zero", zero + "]");
    // An index into "scores" from 0, while "number" counts from 1.
    json += "," + field("lowest", std::to_string(row.lowest));
    json += "," + field("highest", std::to_string(row.highest));
    json += "," + field("final", jsonBytes(row.final)) + "}";
  }
  return json + "]}";
}
