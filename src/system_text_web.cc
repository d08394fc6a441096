// In the page: the browser has no folders of the run's, and the file is
// taken for UTF-8 with line feeds, as on Linux.
#include <cstring>

#include "system_text.h"

std::string systemErrorText(int error) { return std::strerror(error); }

std::string workingDirectory() { return ""; }

std::string programFolder() { return ""; }

std::uint32_t ansiCodePoint(unsigned char) { return 0; }

const bool kOnWindows = false;

const char kTextLineEnd[] = "\n";
