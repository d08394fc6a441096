// UTF-8, the program's text, to and from UTF-16, Windows' own, for the
// Windows files alone.
#ifndef CONTEST_SCORER_WINDOWS_TEXT_H_
#define CONTEST_SCORER_WINDOWS_TEXT_H_

#include <windows.h>

#include <string>
#include <string_view>

// Converts text each way in two system calls, one without a buffer that measures the result and
// one that fills a string of that size; empty text gives an empty string.
inline std::wstring widen(std::string_view text) {
  int length = static_cast<int>(text.size());
  int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
  std::wstring wide(size > 0 ? static_cast<std::size_t>(size) : 0, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), length, wide.data(), size);
  return wide;
}

// With flags of 0 an unpaired surrogate becomes U+FFFD, so such a name does not widen back to
// itself.
inline std::string narrow(std::wstring_view text) {
  int length = static_cast<int>(text.size());
  int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  std::string utf8(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), length, utf8.data(), size, nullptr, nullptr);
  return utf8;
}

#endif  // CONTEST_SCORER_WINDOWS_TEXT_H_
