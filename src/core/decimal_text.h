// The two conversions between doubles and decimal text that the run makes
// past its fast paths: <charconv>'s where the standard library has them for
// floating point, else their portable twins on strtod and snprintf, which
// give the same results (as WebAssembly's libc++ lacks them).
#ifndef CONTEST_SCORER_DECIMAL_TEXT_H_
#define CONTEST_SCORER_DECIMAL_TEXT_H_

#include <cstddef>
#include <string_view>

// Parses all of `text` as std::from_chars does in the general format: digits
// with an optional point and exponent; no sign, no "inf" or "nan", no
// hexadecimal. Returns false where `text` is not such a number; a number
// beyond a double's range, too large or too small, gives *value 0.
bool parseUnsignedDecimal(std::string_view text, double* value);
bool parseUnsignedDecimalPortably(std::string_view text, double* value);

// Writes `value` with two decimals, rounded from its exact binary value as
// printf and std::fixed round, into `text`; returns its end.
// REQUIRES: `size` is enough for the value (DBL_MAX_10_EXP + 5 always is).
char* formatTwoDecimals(double value, char* text, std::size_t size);
char* formatTwoDecimalsPortably(double value, char* text, std::size_t size);

#endif  // CONTEST_SCORER_DECIMAL_TEXT_H_
