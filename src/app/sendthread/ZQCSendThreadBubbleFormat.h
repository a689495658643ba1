#pragma once

#include "platform/ui/view/Geometry.h"

#include <cstdint>
#include <optional>
#include <string>

// The composer's reading of a post bubble's format: numbers joined by "_",
// each in pixels of a double-density screen, halved to points; a missing or
// empty number counts 0. Fields: top, bottom, left and right text insets,
// the minimum height, then the picture's bottom and left stretch insets.
namespace ZQCSendThreadBubbleFormat {

// The text's insets inside the bubble (fields 1 to 4).
ui::EdgeInsets textInsets(const std::optional<std::string>& format);
// Field 5 halved and cut to a whole number when the format has it and it
// gives more than 0; otherwise the two vertical insets plus 30.
int64_t minimumHeight(const std::optional<std::string>& format);
// A picture and a format of 7 fields or more, or a short one the resize
// table knows.
bool isUsingBubble(const std::optional<std::string>& url, const std::optional<std::string>& format);

} // namespace ZQCSendThreadBubbleFormat
