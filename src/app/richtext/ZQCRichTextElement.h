#pragma once

#include "platform/ui/image/Color.h"
#include "platform/ui/text/Font.h"
#include "platform/base/Value.h"

#include <optional>
#include <string>
#include <vector>

// Style overrides a caller of this process gives a plain-text element. They
// live beside the element, never in its dictionary: element dictionaries come
// from replies and chat messages, whose keys must not choose fonts or colours.
struct ZQCRichTextOverrides {
    std::optional<ui::Font> font;
    std::optional<ui::Color> color;
    // Minimum line spacing, read as a floating-point number.
    std::optional<std::string> leading;
    // Alignment, read as an integer 0 to 4.
    std::optional<std::string> align;
};

// One post content element as the layout engine takes it: the element as it
// arrived (anything that is not a dictionary is skipped) and its overrides.
struct ZQCRichTextElement {
    base::Value value;
    ZQCRichTextOverrides overrides;
};

using ZQCRichTextElements = std::vector<ZQCRichTextElement>;

// The elements of an array that came from outside, without overrides.
ZQCRichTextElements ZQCRichTextElementsFromArray(const base::Array& array);
