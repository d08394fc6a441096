#include <cstring>
#include <filesystem>

#include "system_text.h"

std::string systemErrorText(int error) { return std::strerror(error); }

std::string workingDirectory() {
  std::error_code failed;
  std::filesystem::path path = std::filesystem::current_path(failed);
  return failed ? "" : path.string();
}

std::string programFolder() {
  std::error_code failed;
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failed);
  return failed ? "" : program.parent_path().string();
}
