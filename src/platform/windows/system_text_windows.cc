#include <windows.h>

#include <string>

#include "system_text.h"
#include "windows_text.h"

std::string systemErrorText(int error) {
  wchar_t* text = nullptr;
  DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(error), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
      reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  if (length == 0 || text == nullptr) return "error " + std::to_string(error);
  std::string message = narrow(std::wstring_view(text, length));
  LocalFree(text);
  // "The system cannot find the file specified.\r\n" reads as one clause of
  // our own line.
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                              message.back() == ' ' || message.back() == '.')) {
    message.pop_back();
  }
  return message;
}

std::string workingDirectory() {
  DWORD size = GetCurrentDirectoryW(0, nullptr);
  if (size == 0) return "";
  std::wstring directory(size, L'\0');
  DWORD length = GetCurrentDirectoryW(size, directory.data());
  return narrow(std::wstring_view(directory.data(), length));
}

namespace {

// The program's own file, as Windows names it, or "".
std::wstring programPath() {
  std::wstring path(32768, L'\0');
  DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  if (length == 0 || length >= path.size()) return L"";
  path.resize(length);
  return path;
}

}  // namespace

std::string programFolder() {
  const std::wstring path = programPath();
  const std::wstring::size_type slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? "" : narrow(path.substr(0, slash));
}

std::string programFileName() {
  const std::wstring path = programPath();
  const std::wstring::size_type slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? "" : narrow(path.substr(slash + 1));
}

// A console started it by its name or its path; its own path starts it
// from anywhere.
std::string programStartedAs(const char*) { return narrow(programPath()); }
