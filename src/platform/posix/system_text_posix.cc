#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "system_text.h"

std::string systemErrorText(int error) { return std::strerror(error); }

std::string workingDirectory() {
  std::error_code failed;
  std::filesystem::path path = std::filesystem::current_path(failed);
  return failed ? "" : path.string();
}

namespace {

// The program's own file, with every link resolved, or "".
std::filesystem::path programPath() {
  std::error_code failed;
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failed);
  return failed ? std::filesystem::path() : program;
}

// True if a shell in any folder finds this program by `name` on the PATH:
// in a folder of it given by an absolute path, the first that holds one.
bool foundOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return false;
  const std::string folders = path;
  for (std::string::size_type start = 0; start <= folders.size();) {
    std::string::size_type end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    const std::string folder = folders.substr(start, end - start);
    start = end + 1;
    const std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
    if (access(candidate.c_str(), X_OK) != 0) continue;
    std::error_code failed;
    return !folder.empty() && folder.front() == '/' &&
           std::filesystem::equivalent(candidate, programPath(), failed);
  }
  return false;
}

}  // namespace

std::string programFolder() { return programPath().parent_path().string(); }

std::string programFileName() { return programPath().filename().string(); }

std::string programStartedAs(const char* argv0) {
  std::string typed = argv0 == nullptr ? "" : argv0;
  if (!typed.empty() && typed.find('/') == std::string::npos && foundOnPath(typed)) return typed;
  if (!typed.empty() && typed.front() == '/') return typed;
  // A path from the working directory: from anywhere, the same path whole.
  std::error_code failed;
  const std::filesystem::path started(typed);
  if (typed.find('/') != std::string::npos) {
    const std::filesystem::path folder = std::filesystem::canonical(started.parent_path(), failed);
    if (!failed) return (folder / started.filename()).string();
  }
  return programPath().string();
}
