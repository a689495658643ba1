#pragma once

#include <cstdint>
#include <string_view>

namespace base {

// Numbers read from the start of a text the way the platform's string type
// reads them: leading white space is skipped, then an optional sign and the
// longest number that follows; whatever comes after is ignored ("12abc" is
// 12). A text without a number reads as 0. Locale settings never matter.

// Decimal digits, saturated at the 32-bit limits.
int32_t integerValue(std::string_view text);
// Decimal digits, saturated at the 64-bit limits.
int64_t longLongValue(std::string_view text);
// Digits with an optional fraction and exponent ("1.5e3"); infinity when the
// number is too large, 0 when it is too small.
double doubleValue(std::string_view text);
// A flag: after white space and a sign, leading zeros are skipped, and "Y",
// "y", "T", "t" or a digit 1 to 9 means true; anything else is false.
bool boolValue(std::string_view text);
// The value of one hexadecimal digit (either case), or -1.
int hexDigitValue(char c);

} // namespace base
