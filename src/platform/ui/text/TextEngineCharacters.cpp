#include "platform/ui/text/TextEngineCharacters.h"

#include "platform/base/Utf16.h"

namespace ui {

namespace {

// Code points whose grapheme cluster break property is Other and that no
// extended grapheme cluster rule joins to a neighbour of the same kind:
// printable ASCII, Latin-1's letters and signs (less the soft hyphen), the
// general punctuation dashes, quotes and dots, CJK punctuation (less the
// tone marks U+302A..U+302F, which extend), the CJK ideographs and the
// fullwidth ASCII forms. A text made of these alone has one composed
// character per code point.
bool standsAlone(char32_t c) {
    return (c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0xFF && c != 0xAD) || (c >= 0x2010 && c <= 0x2027) ||
           (c >= 0x3000 && c <= 0x3029) || (c >= 0x3030 && c <= 0x303F) || (c >= 0x4E00 && c <= 0x9FFF) ||
           (c >= 0xFF01 && c <= 0xFF5E);
}

// One character per code point, or nothing when some code point may join
// its neighbours: those take the full rules. Ill-formed bytes read as
// U+FFFD, which is not among them.
bool codePointCharacters(std::string_view text, std::vector<ComposedCharacter>& characters) {
    size_t byte = 0;
    size_t unit = 0;
    while (byte < text.size()) {
        const size_t start = byte;
        const char32_t c = base::decodeUtf8(text, byte);
        if (!standsAlone(c))
            return false;
        characters.push_back({unit, unit + 1, start, byte});
        ++unit;
    }
    return true;
}

} // namespace

std::vector<ComposedCharacter> composedCharacters(std::string_view text) {
    std::vector<ComposedCharacter> characters;
    characters.reserve(text.size());
    if (codePointCharacters(text, characters))
        return characters;
    characters.clear();
    auto boundaries = base::composedCharacterBoundaries(text);
    size_t byte = 0;
    size_t unit = 0;
    size_t previousByte = 0;
    for (size_t i = 1; i < boundaries.size(); ++i) {
        while (unit < boundaries[i] && byte < text.size())
            unit += base::decodeUtf8(text, byte) >= 0x10000 ? 2 : 1;
        characters.push_back({boundaries[i - 1], boundaries[i], previousByte, byte});
        previousByte = byte;
    }
    return characters;
}

} // namespace ui
