#include <windows.h>

#include <cstdint>
#include <string>

#include "contest_file.h"
#include "system_text.h"
#include "windows_text.h"

namespace {

HANDLE handleOf(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// The version of a file that `info` tells: ContestFile's Version. Windows
// keeps no change time apart from the last write, which stands for both.
template <typename Version>
Version versionOf(const BY_HANDLE_FILE_INFORMATION& info) {
  auto join = [](DWORD high, DWORD low) {
    return (static_cast<std::uint64_t>(high) << 32) | static_cast<std::uint64_t>(low);
  };
  Version version;
  version.device = info.dwVolumeSerialNumber;
  version.file = join(info.nFileIndexHigh, info.nFileIndexLow);
  version.size = join(info.nFileSizeHigh, info.nFileSizeLow);
  version.modified = static_cast<std::int64_t>(
      join(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime));
  version.changed = version.modified;
  return version;
}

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
  // A pipe or a device has no versions to tell apart.
  BY_HANDLE_FILE_INFORMATION info;
  regular_ = GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &info);
  if (regular_) opened_ = versionOf<Version>(info);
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

bool ContestFile::unchanged(const std::string& path, std::string* lookFailed) const {
  lookFailed->clear();
  if (!regular_) return true;
  BY_HANDLE_FILE_INFORMATION now;
  if (!GetFileInformationByHandle(handleOf(handle_), &now)) {
    *lookFailed = systemErrorText(static_cast<int>(GetLastError()));
    return false;
  }
  // The name may lead to another file by now: looked at through it too.
  HANDLE named = CreateFileW(widen(path).c_str(), FILE_READ_ATTRIBUTES,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (named == INVALID_HANDLE_VALUE) {
    *lookFailed = systemErrorText(static_cast<int>(GetLastError()));
    return false;
  }
  BY_HANDLE_FILE_INFORMATION there;
  const bool looked = GetFileInformationByHandle(named, &there);
  const DWORD error = looked ? 0 : GetLastError();
  CloseHandle(named);
  if (!looked) {
    *lookFailed = systemErrorText(static_cast<int>(error));
    return false;
  }
  return versionOf<Version>(now) == opened_ && versionOf<Version>(there) == opened_;
}
