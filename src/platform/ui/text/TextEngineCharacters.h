#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace ui {

// A composed character of a text, by its UTF-16 and UTF-8 edges.
struct ComposedCharacter {
    size_t start = 0;
    size_t end = 0;
    size_t startByte = 0;
    size_t endByte = 0;
};

// The composed characters of `text` in order (see
// base::composedCharacterBoundaries), in one pass.
std::vector<ComposedCharacter> composedCharacters(std::string_view text);

} // namespace ui
