#include <windows.h>

#include <array>

#include "text_conventions.h"

std::uint32_t ansiCodePoint(unsigned char byte) {
  // Of a code page of one byte a character, as those of Western and Eastern
  // Europe are; in the others a byte alone may be half of a character.
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> characters{};
    CPINFO info{};
    if (!GetCPInfo(CP_ACP, &info) || info.MaxCharSize != 1) return characters;
    for (unsigned b = 0x80; b < 0x100; ++b) {
      const char c = static_cast<char>(b);
      wchar_t wide = 0;
      if (MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, &c, 1, &wide, 1) == 1 &&
          (wide < 0xD800 || wide > 0xDFFF)) {
        characters[b] = wide;
      }
    }
    return characters;
  }();
  return table[byte];
}

const bool kOnWindows = true;

const char kTextLineEnd[] = "\r\n";
