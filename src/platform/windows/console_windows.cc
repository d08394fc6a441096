#include <windows.h>

#include <string>

#include "console.h"
#include "system_text.h"
#include "windows_text.h"

namespace {

// Writes all of `text` to `handle`; returns 0, or the error number. A console
// takes the text as UTF-16, so that names in UTF-8 show as they are whatever
// the console's code page; a file or pipe gets the bytes, each line ending in
// CR LF as Windows text does.
DWORD writeAll(HANDLE handle, std::string_view text) {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return ERROR_INVALID_HANDLE;
  DWORD mode = 0;
  if (GetConsoleMode(handle, &mode)) {
    std::wstring wide = widen(text);
    DWORD written = 0;
    return WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr)
               ? 0
               : GetLastError();
  }
  std::string lines;
  for (char c : text) {
    if (c == '\n' && (lines.empty() || lines.back() != '\r')) lines += '\r';
    lines += c;
  }
  std::string_view rest = lines;
  while (!rest.empty()) {
    DWORD written = 0;
    if (!WriteFile(handle, rest.data(), static_cast<DWORD>(rest.size()), &written, nullptr)) {
      return GetLastError();
    }
    rest.remove_prefix(written);
  }
  return 0;
}

}  // namespace

bool prepareStandardStreams(std::string* err) {
  HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  if (output == nullptr || output == INVALID_HANDLE_VALUE) {
    *err = "cannot write to standard output: " + systemErrorText(ERROR_INVALID_HANDLE);
    return false;
  }
  return true;
}

bool writeStandardOutput(std::string_view text, std::string* err) {
  DWORD error = writeAll(GetStdHandle(STD_OUTPUT_HANDLE), text);
  if (error == 0) return true;
  *err = "cannot write to standard output: " + systemErrorText(static_cast<int>(error));
  return false;
}

void writeStandardError(std::string_view text) { writeAll(GetStdHandle(STD_ERROR_HANDLE), text); }
