#include "platform/ui/text/TextEngineCharacters.h"

#include "platform/base/Utf16.h"

namespace ui {

std::vector<ComposedCharacter> composedCharacters(std::string_view text) {
    auto boundaries = base::composedCharacterBoundaries(text);
    std::vector<ComposedCharacter> characters;
    characters.reserve(boundaries.size());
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
