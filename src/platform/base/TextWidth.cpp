#include "platform/base/TextWidth.h"

#include "platform/base/Utf16.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

namespace base {
namespace {

size_t halfWidthUnitsOf(char32_t c) {
    if (c < 0x80)
        return 1;
    return c > 0xFFFF ? 4 : 2;
}

} // namespace

bool isWideCharacter(char32_t base) {
    int width = u_getIntPropertyValue(static_cast<UChar32>(base), UCHAR_EAST_ASIAN_WIDTH);
    return width == U_EA_WIDE || width == U_EA_FULLWIDTH;
}

size_t displayWidth(std::string_view text) {
    std::u16string units = toUtf16(text);
    std::vector<size_t> boundaries = composedCharacterBoundaries(text);
    size_t width = 0;
    for (size_t i = 0; i + 1 < boundaries.size(); ++i) {
        UChar32 base = 0;
        U16_GET(units.data(), 0, boundaries[i], units.size(), base);
        width += isWideCharacter(static_cast<char32_t>(base)) ? 2 : 1;
    }
    return width;
}

size_t halfWidthUnits(std::string_view text) {
    size_t units = 0;
    for (size_t offset = 0; offset < text.size();)
        units += halfWidthUnitsOf(decodeUtf8(text, offset));
    return units;
}

std::string prefixWithinHalfWidthUnits(std::string_view text, size_t maxUnits) {
    size_t units = 0;
    size_t end = 0;
    for (size_t offset = 0; offset < text.size();) {
        units += halfWidthUnitsOf(decodeUtf8(text, offset));
        if (units > maxUnits)
            break;
        end = offset;
    }
    // Through substringUtf16 so ill-formed bytes come back as U+FFFD.
    return substringUtf16(text, 0, utf8OffsetToUtf16(text, end));
}

} // namespace base
