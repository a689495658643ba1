/*
 * Turns a key and a colour group into a colour of the current skin. The lookups go through
 * hexFor(), which under the night bundle asks the group's night table first, then the day table,
 * and settles on white when neither has the key. contColorHexForKey() stops at the text, while the
 * other public functions parse it and set the alpha. The tables are constant, so the views passed
 * between the helpers stay valid.
 */
#include "app/themes/ZQCResColor.h"

#include "app/themes/ZQCResManager.h"

#include <array>
#include <utility>

namespace ZQCResColor {

namespace {

using ColorEntry = std::pair<std::string_view, std::string_view>;

// The day skin's colour groups.
constexpr std::array kContentColors = {
    ColorEntry{"A", "#262626"}, ColorEntry{"B", "#333333"}, ColorEntry{"C", "#999999"},
    ColorEntry{"D", "#8c8c8c"}, ColorEntry{"E", "#666666"}, ColorEntry{"F", "#b2b2b2"},
    ColorEntry{"G", "#ffffff"}, ColorEntry{"H", "#ff7f3e"}, ColorEntry{"I", "#ffffff"},
};
constexpr std::array kBackgroundLineColors = {
    ColorEntry{"A", "#f7f7f7"}, ColorEntry{"B", "#e5e5e5"}, ColorEntry{"C", "#f2f2f2"},
    ColorEntry{"D", "#ffffff"}, ColorEntry{"E", "#dcdcdc"}, ColorEntry{"F", "#fafafa"},
};
// A key means something only within its group: "A" is "#3d85e0" here but "#262626" among the
// content colours.
constexpr std::array kLinkTipColors = {
    ColorEntry{"A", "#3d85e0"},
    ColorEntry{"B", "#ff5f3e"},
    ColorEntry{"C", "#46b450"},
    ColorEntry{"D", "#8c8c8c"},
};
// "B": highlighted figures (a member's experience, a photo activity's
// state); "C": a group activity under way; "D": the game pages' floating
// menu, dark under white icons; "E": the signature's divider.
constexpr std::array kOtherColors = {
    ColorEntry{"B", "#ff7f3e"},
    ColorEntry{"C", "#46b450"},
    ColorEntry{"D", "#2b2b2b"},
    ColorEntry{"E", "#dcdcdc"},
};

// The night skin's: dark grounds, dimmed texts and marks. A key it lacks
// reads the day skin's.
constexpr std::array kNightContentColors = {
    ColorEntry{"A", "#a3a7ae"}, ColorEntry{"B", "#8f939a"}, ColorEntry{"C", "#70747b"},
    ColorEntry{"D", "#6b6f76"}, ColorEntry{"E", "#5d6167"}, ColorEntry{"F", "#50545a"},
    ColorEntry{"G", "#9ca1a9"}, ColorEntry{"H", "#c46a33"}, ColorEntry{"I", "#c9ccd1"},
};
// "I" stands in this table only; in the day skin the same key finds nothing and comes out as
// "#ffffff".
constexpr std::array kNightBackgroundLineColors = {
    ColorEntry{"A", "#1d1f23"}, ColorEntry{"B", "#2b2e33"}, ColorEntry{"C", "#23262a"}, ColorEntry{"D", "#1a1c20"},
    ColorEntry{"E", "#34373d"}, ColorEntry{"F", "#202327"}, ColorEntry{"I", "#1f2226"},
};
constexpr std::array kNightLinkTipColors = {
    ColorEntry{"A", "#3b6fb2"},
    ColorEntry{"B", "#c2543b"},
    ColorEntry{"C", "#3f8f48"},
    ColorEntry{"D", "#6b6f76"},
};
// "C" is absent, so at night it still reads "#46b450" from the day table.
constexpr std::array kNightOtherColors = {
    ColorEntry{"B", "#c46a33"},
    ColorEntry{"D", "#1f2124"},
    ColorEntry{"E", "#34373d"},
};

// The length is a template parameter so that tables of different sizes share one search. Keys
// match exactly, so "a" does not find "A". An empty result means not found, which is unambiguous
// because no entry has an empty colour.
template <size_t N> std::string_view findColor(const std::array<ColorEntry, N>& table, std::string_view key) {
    for (const auto& [name, hex] : table) {
        if (name == key)
            return hex;
    }
    return {};
}

constexpr std::string_view kMissingColor = "#ffffff";

// Passes a miss on as empty text rather than white, since hexFor() must be able to tell it from a
// colour and go on to the day table.
std::string_view nightHexFor(std::string_view key, ColorType type) {
    switch (type) {
    case ColorType::Content:
        return findColor(kNightContentColors, key);
    case ColorType::BackgroundLine:
        return findColor(kNightBackgroundLineColors, key);
    case ColorType::LinkTip:
        return findColor(kNightLinkTipColors, key);
    case ColorType::Other:
        return findColor(kNightOtherColors, key);
    }
    return {};
}

// With useDefault the bundle is not even asked: under the night skin content "A" gives "#a3a7ae",
// but "#262626" with useDefault set.
std::string_view hexFor(std::string_view key, ColorType type, bool useDefault = false) {
    if (!useDefault && ZQCResManager::sharedInstance()->bundleName() == ZQCResManager::kNightBundleName) {
        if (auto night = nightHexFor(key, type); !night.empty())
            return night;
    }
    std::string_view hex;
    switch (type) {
    case ColorType::Content:
        hex = findColor(kContentColors, key);
        break;
    case ColorType::BackgroundLine:
        hex = findColor(kBackgroundLineColors, key);
        break;
    case ColorType::LinkTip:
        hex = findColor(kLinkTipColors, key);
        break;
    case ColorType::Other:
        hex = findColor(kOtherColors, key);
        break;
    }
    // Covers a key missing from the day table as well as a type outside the four cases, so callers
    // get a colour text in every case.
    return hex.empty() ? kMissingColor : hex;
}

} // namespace

ui::Color colorForKey(std::string_view key, ColorType type, double alpha) {
    // Without the flag the colour follows the current skin.
    return colorForKey(key, type, alpha, false);
}

ui::Color colorForKey(std::string_view key, ColorType type, double alpha, bool isUseDefault) {
    // White also stands in for text that cannot be parsed; the alpha is set afterwards, so it
    // applies to that fallback too.
    auto color = ui::Color::fromHexString(hexFor(key, type, isUseDefault)).value_or(ui::Color::opaqueWhite());
    return color.withAlpha(alpha);
}

ui::Color contColorForKey(std::string_view key) {
    return colorForKey(key, ColorType::Content);
}

ui::Color bgLineColorForKey(std::string_view key) {
    return colorForKey(key, ColorType::BackgroundLine);
}

ui::Color linkTipColorForKey(std::string_view key) {
    return colorForKey(key, ColorType::LinkTip);
}

// Follows the skin like the colour functions: "F" is "#b2b2b2" by day and "#50545a" at night, and
// an unknown key gives "#ffffff".
std::string contColorHexForKey(std::string_view key) {
    return std::string(hexFor(key, ColorType::Content));
}

} // namespace ZQCResColor
