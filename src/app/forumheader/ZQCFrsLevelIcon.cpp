/*
 * Parses a level text strictly and uses the resulting number to look up the badge picture.
 */
#include "app/forumheader/ZQCFrsLevelIcon.h"

#include "app/themes/ZQCSkinImage.h"

#include <charconv>

namespace ZQCFrsLevelIcon {

std::optional<int64_t> levelOf(const std::optional<std::string>& text) {
    if (!text || text->empty())
        return std::nullopt;
    int64_t level = 0;
    const char* end = text->data() + text->size();
    // from_chars stops at the first non-digit, so "12a" fails the end check, while "007" gives 7
    // and the key "icon_grade_lv7". A number too large for int64_t comes back as an error.
    const auto [at, error] = std::from_chars(text->data(), end, level);
    if (error != std::errc() || at != end || level < 0)
        return std::nullopt;
    return level;
}

std::shared_ptr<const ui::Image> gradeIcon(const std::optional<std::string>& level) {
    const auto number = levelOf(level);
    if (!number)
        return nullptr;
    return ZQCSkinImage::imageForKey("icon_grade_lv" + std::to_string(*number));
}

} // namespace ZQCFrsLevelIcon
