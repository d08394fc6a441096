/*
 * Text conventions off Windows: plain line feeds, no ANSI characters.
 */
#include "text_conventions.h"

std::uint32_t ansiCodePoint(unsigned char /*byte*/) { return 0; }

const bool kOnWindows = false;

const char kTextLineEnd[] = "\n";
