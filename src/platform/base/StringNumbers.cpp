#include "platform/base/StringNumbers.h"

#include "platform/base/StringUtils.h"
#include "platform/base/Utf16.h"

#include <unicode/uchar.h>

#include <clocale>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <string>

namespace base {
namespace {

// Offset of the first byte after the leading white space.
size_t skipWhiteSpace(std::string_view text) {
    size_t offset = 0;
    while (offset < text.size()) {
        size_t next = offset;
        if (!u_hasBinaryProperty(static_cast<UChar32>(decodeUtf8(text, next)), UCHAR_WHITE_SPACE))
            break;
        offset = next;
    }
    return offset;
}

template <class T> T leadingInteger(std::string_view text) {
    size_t at = skipWhiteSpace(text);
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    // Accumulated toward the sign's side so the most negative value fits.
    T value = 0;
    for (; at < text.size() && isAsciiDigit(text[at]); ++at) {
        T digit = static_cast<T>(text[at] - '0');
        if (negative) {
            if (value < (std::numeric_limits<T>::min() + digit) / 10)
                return std::numeric_limits<T>::min();
            value = value * 10 - digit;
        } else {
            if (value > (std::numeric_limits<T>::max() - digit) / 10)
                return std::numeric_limits<T>::max();
            value = value * 10 + digit;
        }
    }
    return value;
}

} // namespace

int32_t integerValue(std::string_view text) {
    return leadingInteger<int32_t>(text);
}

int64_t longLongValue(std::string_view text) {
    return leadingInteger<int64_t>(text);
}

bool boolValue(std::string_view text) {
    size_t at = skipWhiteSpace(text);
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        ++at;
    while (at < text.size() && text[at] == '0')
        ++at;
    if (at == text.size())
        return false;
    char c = text[at];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

double doubleValue(std::string_view text) {
    size_t start = skipWhiteSpace(text);
    size_t at = start;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        ++at;
    size_t digits = 0;
    for (; at < text.size() && isAsciiDigit(text[at]); ++at)
        ++digits;
    if (at < text.size() && text[at] == '.')
        for (++at; at < text.size() && isAsciiDigit(text[at]); ++at)
            ++digits;
    if (digits == 0)
        return 0;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        size_t exponent = at + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-'))
            ++exponent;
        if (exponent < text.size() && isAsciiDigit(text[exponent])) {
            at = exponent;
            while (at < text.size() && isAsciiDigit(text[at]))
                ++at;
        }
    }
    // Only the span checked above reaches strtod, read in the C locale so a
    // decimal comma setting cannot change it.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    std::string number(text.substr(start, at - start));
    return strtod_l(number.c_str(), nullptr, cLocale);
}

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace base
