#pragma once

#include <optional>
#include <string>
#include <string_view>

// Text operations of the passport library.
namespace PAQIStringAdditions {

// MD5 of the text's UTF-8 bytes, 32 lower-case hexadecimal digits.
std::string md5Encrypt(std::string_view text);
// Each UTF-8 byte in turn: a blank becomes "+", letters, digits and "-._~"
// stay, every other byte becomes "%" and two upper-case hexadecimal digits.
std::string urlEncode(std::string_view text);
// The UTF-16 units in reverse order, each written back as its low byte:
// exact for ASCII texts (the hexadecimal texts it reverses).
std::string reverse(std::string_view text);
// A fresh random UUID, upper case with hyphens.
std::string uuid();
// Every "+" a blank, then the percent escapes decoded as UTF-8; nothing
// when an escape is invalid.
std::optional<std::string> stringByDecodingURLFormat(std::string_view text);

} // namespace PAQIStringAdditions
