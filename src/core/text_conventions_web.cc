// In the page the file is taken for UTF-8 with line feeds, as on Linux.
#include "text_conventions.h"

std::uint32_t ansiCodePoint(unsigned char /*byte*/) { return 0; }

const bool kOnWindows = false;

const char kTextLineEnd[] = "\n";
