#include "app/themes/ZQCResColor.h"

#include <array>
#include <utility>

namespace ZQCResColor {

namespace {

using Entry = std::pair<std::string_view, std::string_view>;

// The day skin's colour groups.
constexpr std::array kContentColors = {
    Entry{"A", "#262626"}, Entry{"B", "#333333"}, Entry{"C", "#999999"}, Entry{"D", "#8c8c8c"},
    Entry{"E", "#666666"}, Entry{"F", "#b2b2b2"}, Entry{"G", "#ffffff"}, Entry{"H", "#ff7f3e"},
    Entry{"I", "#ffffff"},
};
constexpr std::array kBackgroundLineColors = {
    Entry{"A", "#f7f7f7"}, Entry{"B", "#e5e5e5"}, Entry{"C", "#f2f2f2"}, Entry{"D", "#ffffff"},
    Entry{"E", "#dcdcdc"}, Entry{"F", "#fafafa"},
};
constexpr std::array kLinkTipColors = {
    Entry{"A", "#3d85e0"}, Entry{"B", "#ff5f3e"}, Entry{"C", "#46b450"},
};
// "D": the game pages' floating menu, dark under white icons.
constexpr std::array kOtherColors = {
    Entry{"D", "#2b2b2b"},
};

template <size_t N> std::string_view find(const std::array<Entry, N>& table, std::string_view key) {
    for (const auto& [name, hex] : table) {
        if (name == key)
            return hex;
    }
    return {};
}

constexpr std::string_view kMissingColor = "#ffffff";

std::string_view hexFor(std::string_view key, ColorType type) {
    std::string_view hex;
    switch (type) {
    case ColorType::Content:
        hex = find(kContentColors, key);
        break;
    case ColorType::BackgroundLine:
        hex = find(kBackgroundLineColors, key);
        break;
    case ColorType::LinkTip:
        hex = find(kLinkTipColors, key);
        break;
    case ColorType::Other:
        hex = find(kOtherColors, key);
        break;
    }
    return hex.empty() ? kMissingColor : hex;
}

} // namespace

ui::Color colorForKey(std::string_view key, ColorType type, double alpha) {
    auto color = ui::Color::fromHexString(hexFor(key, type)).value_or(ui::Color::opaqueWhite());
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

std::string contColorHexForKey(std::string_view key) {
    return std::string(hexFor(key, ColorType::Content));
}

} // namespace ZQCResColor
