#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace ui {
class Image;
}

// The level badge picture "icon_grade_lv<n>". Levels come from replies as
// text, so the key is made from the number the text holds, never from the
// text itself.
namespace ZQCFrsLevelIcon {

inline constexpr int64_t kLowestLevel = 1;
inline constexpr int64_t kHighestLevel = 18;

// The number a level text holds: decimal digits only, else nothing.
std::optional<int64_t> levelOf(const std::optional<std::string>& text);
// The badge of a level text; nothing for a text that is no level number.
std::shared_ptr<const ui::Image> gradeIcon(const std::optional<std::string>& level);

} // namespace ZQCFrsLevelIcon
