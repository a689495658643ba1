#pragma once

#include "platform/ui/image/Color.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/ParagraphStyle.h"

#include "platform/base/Value.h"

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace ui {

enum class UnderlineStyle { None, Single, Thick, Double };

// An object laid out in the text in place of its characters (a picture, an
// emoticon): each composed character it covers takes `width`, and the line
// grows to hold `ascent` above and `descent` below the baseline. `userInfo`
// is the owner's, carried along untouched.
struct InlineObject {
    double ascent = 0;
    double descent = 0;
    double width = 0;
    base::Value userInfo;

    bool operator==(const InlineObject&) const = default;
};

// The attributes of a run of text. Unset attributes take their defaults at
// layout: the system font of Font::kDefaultSize, black, the default
// paragraph style, no underline.
struct TextAttributes {
    // Names of the standard attributes, for removal over a range.
    enum class Key { Font, ForegroundColor, ParagraphStyle, UnderlineStyle, UnderlineColor, InlineObject };

    std::optional<Font> font;
    std::optional<Color> foregroundColor;
    std::optional<ParagraphStyle> paragraphStyle;
    std::optional<UnderlineStyle> underlineStyle;
    // The foreground colour when unset.
    std::optional<Color> underlineColor;
    std::optional<InlineObject> inlineObject;
    // The owner's own values by key (the layout ignores them).
    std::map<std::string, base::Value, std::less<>> custom;

    // Each attribute set in `other` replaces this one's; custom values are
    // replaced key by key.
    void merge(const TextAttributes& other);
    void remove(Key key);
    const base::Value* customValue(std::string_view key) const;

    bool operator==(const TextAttributes&) const = default;
};

} // namespace ui
