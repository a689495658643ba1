#pragma once

#include "platform/ui/text/Font.h"
#include "platform/ui/view/Geometry.h"

#include <cstdint>
#include <optional>
#include <string_view>

// The chat bubble's text measure, which the advert rows share: the chat
// screens stand above the cells, so the rule lives here and the bubble
// (chat/ZQCGroupBubbleView) answers with it.
namespace ZQCChatTextMeasure {

// The size of `text` in `font` wrapped at words within `maxWidth`, its
// height unlimited; with `maxLineNumber` above 0 the height stops at that
// many times the height of the text's first character alone. Nothing or
// the empty text measures zero.
ui::Size calculateSizeForText(const std::optional<std::string_view>& text, const ui::Font& font, double maxWidth,
                              int64_t maxLineNumber);

} // namespace ZQCChatTextMeasure
