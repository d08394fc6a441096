/*
 * Both portable functions are built everywhere; __cpp_lib_to_chars decides at compile time whether
 * the unsuffixed pair uses <charconv> or forwards to them.
 */
#include "decimal_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

bool parseUnsignedDecimalPortably(std::string_view text, double* value) {
  // strtod takes hexadecimal too, which from_chars's general format does not.
  if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) return false;
  // strtod reads up to a null, which a string_view need not have, so it gets a copy.
  const std::string terminated(text);
  char* end = nullptr;
  const double parsed = std::strtod(terminated.c_str(), &end);
  // strtod stops at the first byte it cannot use: "7.5x" ends after 3 of 4 bytes and is refused.
  // Empty text would pass that comparison, hence its own test.
  if (end != terminated.c_str() + terminated.size() || text.empty()) return false;
  // Too large is infinity, too small zero: from_chars's out of range, and 0.
  *value = std::isinf(parsed) ? 0.0 : parsed;
  return true;
}

char* formatTwoDecimalsPortably(double value, char* text, std::size_t size) {
  const int written = std::snprintf(text, size, "%.2f", value);
  return text + (written > 0 ? static_cast<std::size_t>(written) : 0);
}

#if defined(__cpp_lib_to_chars)

bool parseUnsignedDecimal(std::string_view text, double* value) {
  const char* end = text.data() + text.size();
  auto [parsed, ec] = std::from_chars(text.data(), end, *value, std::chars_format::general);
  if (parsed != end || (ec != std::errc() && ec != std::errc::result_out_of_range)) return false;
  // from_chars leaves *value unchanged when out of range, so "1e999" needs the 0 stored here.
  if (ec == std::errc::result_out_of_range) *value = 0.0;
  return true;
}

char* formatTwoDecimals(double value, char* text, std::size_t size) {
  // Unlike snprintf, to_chars writes no terminating null; the returned end alone marks the length.
  return std::to_chars(text, text + size, value, std::chars_format::fixed, 2).ptr;
}

#else

bool parseUnsignedDecimal(std::string_view text, double* value) {
  return parseUnsignedDecimalPortably(text, value);
}

char* formatTwoDecimals(double value, char* text, std::size_t size) {
  return formatTwoDecimalsPortably(value, text, size);
}

#endif
