#include "app/themes/ZQCResColor.h"

#include <array>
#include <mutex>
#include <optional>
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
constexpr std::array kLinkTipColors = {
    ColorEntry{"A", "#3d85e0"},
    ColorEntry{"B", "#ff5f3e"},
    ColorEntry{"C", "#46b450"},
    ColorEntry{"D", "#8c8c8c"},
};
// "B": highlighted figures (a member's experience, a photo activity's
// state); "D": the game pages' floating menu, dark under white icons; "E":
// the signature's divider.
constexpr std::array kOtherColors = {
    ColorEntry{"B", "#ff7f3e"},
    ColorEntry{"D", "#2b2b2b"},
    ColorEntry{"E", "#dcdcdc"},
};

template <size_t N> std::string_view findColor(const std::array<ColorEntry, N>& table, std::string_view key) {
    for (const auto& [name, hex] : table) {
        if (name == key)
            return hex;
    }
    return {};
}

constexpr std::string_view kMissingColor = "#ffffff";
constexpr std::string_view kDaySkin = "DefaultRes";

struct Skins {
    std::mutex mutex;
    std::map<std::string, SkinColors, std::less<>> installed;
    std::string current{kDaySkin};
};

Skins& skins() {
    static auto* shared = new Skins();
    return *shared;
}

const std::map<std::string, std::string, std::less<>>& tableOf(const SkinColors& colors, ColorType type) {
    switch (type) {
    case ColorType::Content:
        return colors.content;
    case ColorType::BackgroundLine:
        return colors.backgroundLine;
    case ColorType::LinkTip:
        return colors.linkTip;
    case ColorType::Other:
        break;
    }
    return colors.other;
}

// The current skin's colour when it has installed colours; else nothing.
std::optional<std::string> skinHexFor(std::string_view key, ColorType type) {
    auto& all = skins();
    std::lock_guard lock(all.mutex);
    auto skin = all.installed.find(all.current);
    if (skin == all.installed.end())
        return std::nullopt;
    const auto& table = tableOf(skin->second, type);
    auto found = table.find(key);
    return std::string(found == table.end() ? kMissingColor : std::string_view(found->second));
}

// The day skin's colour.
std::string_view hexFor(std::string_view key, ColorType type) {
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
    return hex.empty() ? kMissingColor : hex;
}

} // namespace

void setSkinColors(const std::string& bundleName, SkinColors colors) {
    auto& all = skins();
    std::lock_guard lock(all.mutex);
    all.installed[bundleName] = std::move(colors);
}

void useSkin(const std::string& bundleName) {
    auto& all = skins();
    std::lock_guard lock(all.mutex);
    all.current = bundleName;
}

void resetForTesting() {
    auto& all = skins();
    std::lock_guard lock(all.mutex);
    all.installed.clear();
    all.current = kDaySkin;
}

ui::Color colorForKey(std::string_view key, ColorType type, double alpha) {
    return colorForKey(key, type, alpha, false);
}

ui::Color colorForKey(std::string_view key, ColorType type, double alpha, bool isUseDefault) {
    const std::optional<std::string> skinHex = isUseDefault ? std::nullopt : skinHexFor(key, type);
    const std::string_view hex = skinHex ? std::string_view(*skinHex) : hexFor(key, type);
    return ui::Color::fromHexString(hex).value_or(ui::Color::opaqueWhite()).withAlpha(alpha);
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
