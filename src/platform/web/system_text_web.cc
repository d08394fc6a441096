// In the page: the browser has no folders of the run's.
#include <cstring>

#include "system_text.h"

std::string systemErrorText(int error) { return std::strerror(error); }

std::string workingDirectory() { return ""; }

std::string programFolder() { return ""; }

std::string programFileName() { return ""; }

std::string programStartedAs(const char*) { return ""; }
