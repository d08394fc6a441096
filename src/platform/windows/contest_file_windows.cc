#include <windows.h>

#include <string>

#include "contest_file.h"
#include "system_text.h"
#include "windows_text.h"

namespace {

HANDLE handleOf(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

}  // namespace

ContestFile::~ContestFile() {
  if (handle_ != -1) CloseHandle(handleOf(handle_));
}

bool ContestFile::open(const char* path, std::string* err) {
  std::wstring widePath = widen(path);
  DWORD attributes = GetFileAttributesW(widePath.c_str());
  // Windows would say "Access is denied" of a folder, which sends the user
  // looking for the wrong cause.
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    *err = "cannot open: it is a folder, not a file";
    failure_ = Failure::kFolder;
    return false;
  }
  // Others may go on reading and writing the file meanwhile, as they may
  // with a file open in Notepad.
  HANDLE file = CreateFileW(widePath.c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    failure_ = error == ERROR_ACCESS_DENIED ? Failure::kDenied : Failure::kOther;
    *err = "cannot open: " + systemErrorText(static_cast<int>(error));
    // A spreadsheet that has the file open may let nobody read it.
    if (error == ERROR_SHARING_VIOLATION) *err += "; close it in the program that has it open";
    return false;
  }
  handle_ = reinterpret_cast<std::intptr_t>(file);
  return true;
}

bool ContestFile::read(char* data, std::size_t size, std::size_t* got, std::string* err) {
  DWORD read = 0;
  DWORD want = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
  if (!ReadFile(handleOf(handle_), data, want, &read, nullptr)) {
    DWORD error = GetLastError();
    if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) {
      *got = 0;
      return true;
    }
    *err = "cannot read: " + systemErrorText(static_cast<int>(error));
    return false;
  }
  *got = read;
  return true;
}

bool ContestFile::isSameFileAs(const std::string& path) const {
  HANDLE other = CreateFileW(widen(path).c_str(), FILE_READ_ATTRIBUTES,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (other == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION mine, theirs;
  const bool same = GetFileInformationByHandle(handleOf(handle_), &mine) &&
                    GetFileInformationByHandle(other, &theirs) &&
                    mine.dwVolumeSerialNumber == theirs.dwVolumeSerialNumber &&
                    mine.nFileIndexHigh == theirs.nFileIndexHigh &&
                    mine.nFileIndexLow == theirs.nFileIndexLow;
  CloseHandle(other);
  return same;
}
