/*
 * Looks a key up in a small fixed table of point sizes and builds the plain or bold system font of
 * the size found.
 */
#include "app/themes/ZQCResFont.h"

#include <array>
#include <utility>

namespace ZQCResFont {

namespace {

constexpr std::array kFontSizes = {
    std::pair<std::string_view, double>{"A", 18}, std::pair<std::string_view, double>{"B", 17},
    std::pair<std::string_view, double>{"C", 16}, std::pair<std::string_view, double>{"D", 14},
    std::pair<std::string_view, double>{"E", 12}, std::pair<std::string_view, double>{"F", 10},
};

// Keys match whole and by case: "C" gives 16, while "c", "CC" and an empty key match no entry.
double fontSizeForKey(std::string_view key) {
    for (const auto& [name, size] : kFontSizes) {
        if (name == key)
            return size;
    }
    return 14;
}

} // namespace

ui::Font fontForKey(std::string_view key) {
    return ui::Font::systemFont(fontSizeForKey(key));
}

ui::Font boldFontForKey(std::string_view key) {
    return ui::Font::boldSystemFont(fontSizeForKey(key));
}

} // namespace ZQCResFont
