#include <windows.h>
// After windows.h, which it needs.
#include <aclapi.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <utility>

#include "replacement_file.h"
#include "shown_text.h"
#include "system_text.h"
#include "windows_text.h"

struct ReplacementFile::Platform {
  HANDLE handle = INVALID_HANDLE_VALUE;  // of the temporary file
  std::string temporary;                 // its name
  bool guarded = false;                  // the console control handler is in place
};

void ReplacementFile::PlatformDeleter::operator()(Platform* platform) const { delete platform; }

namespace {

// What the console control handler needs to remove the temporary file: the
// only state shared with it. It runs on a thread of its own, so the lock
// keeps it out while the temporary file appears or goes.
SRWLOCK gLock = SRWLOCK_INIT;
wchar_t gTemporary[32768];
char gInterruptedNote[256];
bool gTemporaryExists = false;

BOOL WINAPI removeTemporaryAndDie(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT &&
      event != CTRL_LOGOFF_EVENT && event != CTRL_SHUTDOWN_EVENT) {
    return FALSE;
  }
  AcquireSRWLockExclusive(&gLock);
  if (gTemporaryExists) {
    // Opened with FILE_SHARE_DELETE, so it goes when the process ends.
    DeleteFileW(gTemporary);
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), gInterruptedNote,
              static_cast<DWORD>(std::strlen(gInterruptedNote)), &written, nullptr);
    gTemporaryExists = false;
  }
  // As Ctrl-C ends a console program by default.
  ExitProcess(STATUS_CONTROL_C_EXIT);
}

// Gives the new file what the old one had beyond its bytes: its attributes
// (hidden, archive...) and its permissions, as far as the user may set them.
void keepIdentity(const std::wstring& old, const std::wstring& replacement, DWORD attributes) {
  SetFileAttributesW(replacement.c_str(),
                     attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
  PACL dacl = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetNamedSecurityInfoW(old.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                            nullptr, &dacl, nullptr, &descriptor) == ERROR_SUCCESS) {
    SetNamedSecurityInfoW(const_cast<wchar_t*>(replacement.c_str()), SE_FILE_OBJECT,
                          DACL_SECURITY_INFORMATION, nullptr, nullptr, dacl, nullptr);
    LocalFree(descriptor);
  }
}

// True if another program holds `path` open, so that it cannot be replaced,
// as a spreadsheet holds the file it shows (or an editor, even one that lets
// others delete it): Windows then says only "Access is denied", which sends
// the user looking for the wrong cause. Opened for this process alone, a
// file fails to open while anyone has it open, whatever they share.
bool heldOpen(const std::wstring& path) {
  HANDLE probe = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
  if (probe != INVALID_HANDLE_VALUE) {
    CloseHandle(probe);
    return false;
  }
  return GetLastError() == ERROR_SHARING_VIOLATION;
}

// Removes the temporary files that killed runs left beside `target`. A live
// run holds its own open, and so it cannot be opened for this process alone.
void removeLeftovers(const std::string& target) {
  const std::string::size_type slash = target.find_last_of("\\/");
  const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  const std::string base = target.substr(folder.size());
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(widen(target + ".*.tmp").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const std::string name = narrow(found.cFileName);
    if (!isTemporaryNameOf(name, base)) continue;
    HANDLE left = CreateFileW(widen(folder + name).c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                              FILE_FLAG_DELETE_ON_CLOSE | FILE_ATTRIBUTE_NORMAL, nullptr);
    if (left != INVALID_HANDLE_VALUE) CloseHandle(left);
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

// The folder of `path` as the user knows it: a whole path.
std::string folderOf(const std::string& path) {
  const std::wstring wide = widen(path);
  std::wstring whole(32768, L'\0');
  wchar_t* name = nullptr;
  DWORD length =
      GetFullPathNameW(wide.c_str(), static_cast<DWORD>(whole.size()), whole.data(), &name);
  if (length == 0 || length >= whole.size() || name == nullptr) return path;
  whole.resize(static_cast<std::size_t>(name - whole.data()));
  if (whole.size() > 3 && whole.back() == L'\\') whole.pop_back();
  return narrow(whole);
}

std::string baseNameOf(const std::string& path) {
  const std::string::size_type slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string failure(const char* what, DWORD error) {
  return std::string(what) + ": " + systemErrorText(static_cast<int>(error));
}

}  // namespace

bool ReplacementFile::create(const std::string& path, const std::string& program,
                             std::string* err) {
  platform_.reset(new Platform);
  Platform& platform = *platform_;
  target_ = path;
  std::wstring target = widen(target_);
  DWORD attributes = GetFileAttributesW(target.c_str());
  // Windows would say only "Access is denied" of a folder in the way: say
  // what it is, as for the contest file.
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    *err = "cannot replace it: it is a folder, not a file";
    return false;
  }
  // A file the user marked read-only is not silently replaced.
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
    *err = "cannot replace it: it is marked read-only (in its Properties, clear Read-only)";
    return false;
  }
  // One replacement at a time: the handler's note and name are the
  // process's.
  std::snprintf(gInterruptedNote, sizeof gInterruptedNote,
                "%s: interrupted; %s is left as it was\r\n", program.c_str(),
                shownText(path).c_str());
  SetConsoleCtrlHandler(removeTemporaryAndDie, TRUE);
  platform.guarded = true;

  removeLeftovers(target_);
  // Created only if it is new; opened for this process alone, so that no
  // other run takes it for one that a killed run left.
  DWORD error = ERROR_FILE_EXISTS;
  for (int attempt = 0; attempt < 100 && error == ERROR_FILE_EXISTS; ++attempt) {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    const std::string name = temporaryNameFor(
        target_, static_cast<unsigned long long>(now.QuadPart) * 6364136223846793005ull +
                     GetCurrentProcessId() * 1442695040888963407ull + attempt);
    std::wstring wide = widen(name);
    if (wide.size() >= sizeof gTemporary / sizeof gTemporary[0]) {
      error = ERROR_FILENAME_EXCED_RANGE;
      break;
    }
    AcquireSRWLockExclusive(&gLock);
    HANDLE file = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    error = file == INVALID_HANDLE_VALUE ? GetLastError() : 0;
    if (file != INVALID_HANDLE_VALUE) {
      std::wmemcpy(gTemporary, wide.c_str(), wide.size() + 1);
      gTemporaryExists = true;
      platform.handle = file;
      platform.temporary = name;
    }
    ReleaseSRWLockExclusive(&gLock);
  }
  if (error != 0) {
    *err = cannotCreateTemporary(folderOf(target_), baseNameOf(path),
                                 systemErrorText(static_cast<int>(error)));
    folderNotWritable_ = error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT;
    discard();
    return false;
  }
  return true;
}

void ReplacementFile::discard() {
  if (!platform_) return;
  Platform& platform = *platform_;
  // Windows removes no file that is still open: close first.
  if (platform.handle != INVALID_HANDLE_VALUE) CloseHandle(platform.handle);
  platform.handle = INVALID_HANDLE_VALUE;
  if (platform.guarded) {
    AcquireSRWLockExclusive(&gLock);
    if (gTemporaryExists && !DeleteFileW(gTemporary) && GetLastError() != ERROR_FILE_NOT_FOUND) {
      removalError_ =
          failure(("cannot remove the temporary file " + shownText(platform.temporary)).c_str(),
                  GetLastError());
    }
    gTemporaryExists = false;
    ReleaseSRWLockExclusive(&gLock);
    SetConsoleCtrlHandler(removeTemporaryAndDie, FALSE);
  }
  platform_.reset();
}

void removeTemporaryFileNow() {
  AcquireSRWLockExclusive(&gLock);
  if (gTemporaryExists) DeleteFileW(gTemporary);
  gTemporaryExists = false;
  ReleaseSRWLockExclusive(&gLock);
}

bool ReplacementFile::write(const char* data, std::size_t size, std::string* err) {
  while (size > 0) {
    DWORD piece = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
    DWORD written = 0;
    if (!WriteFile(platform_->handle, data, piece, &written, nullptr)) {
      *err = failure("cannot write", GetLastError());
      return false;
    }
    data += written;
    size -= written;
  }
  return true;
}

bool ReplacementFile::commit(std::string* err, const std::function<bool()>& stillWanted) {
  Platform& platform = *platform_;
  if (!FlushFileBuffers(platform.handle)) {
    *err = failure("cannot write", GetLastError());
    discard();
    return false;
  }
  if (!CloseHandle(std::exchange(platform.handle, INVALID_HANDLE_VALUE))) {
    *err = failure("cannot write", GetLastError());
    discard();
    return false;
  }
  std::wstring target = widen(target_);
  std::wstring temporary = widen(platform.temporary);
  DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) keepIdentity(target, temporary, attributes);
  if (stillWanted && !stillWanted()) {
    withdrawn_ = true;
    discard();
    return false;
  }
  AcquireSRWLockExclusive(&gLock);
  // One step, which either leaves the old file or puts the new one in its
  // place; a file another program holds open stays as it is.
  BOOL replaced = MoveFileExW(temporary.c_str(), target.c_str(),
                              MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  DWORD error = replaced ? 0 : GetLastError();
  if (replaced) gTemporaryExists = false;
  ReleaseSRWLockExclusive(&gLock);
  if (!replaced && heldOpen(target)) {
    *err = failure("cannot replace it", ERROR_SHARING_VIOLATION) +
           "; close it in the program that has it open, then run again";
  } else if (!replaced) {
    *err = failure("cannot replace it", error);
  }
  discard();
  return replaced;
}
