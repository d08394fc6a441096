// What the page's script is handed, as JSON: a run's diagnostics with the
// edits their hints propose, and a page of the results table. Every string
// is the bytes as they are, a byte from 0x80 up as \u0080 to \u00ff, for
// the script to decode (a name need not be UTF-8; an edit must write the
// very bytes).
#ifndef CONTEST_SCORER_PAGE_JSON_H_
#define CONTEST_SCORER_PAGE_JSON_H_

#include <string>
#include <string_view>
#include <vector>

#include "diagnostic.h"
#include "result_rows.h"

// `bytes` as a JSON string, quoted.
std::string jsonBytes(std::string_view bytes);

// [{"kind": "error"|"warning", "file", "line", "what", "excerpt", "hint",
//   "rule", "offset", "edits": [{"kind": "write-line"|..., "line", "text",
//   "from", "words"}]}]
std::string diagnosticsJson(const std::vector<Diagnostic>& diagnostics);

// {"shown": N, "total": N, "rows": [{"number", "place", "name", "scores",
//   "zero", "lowest", "highest", "final"}]}
std::string rowsJson(const std::vector<ResultRow>& rows, std::int32_t shown, std::int32_t total);

#endif  // CONTEST_SCORER_PAGE_JSON_H_
