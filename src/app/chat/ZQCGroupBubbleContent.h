#pragma once

#include "platform/ui/view/Geometry.h"

#include <optional>
#include <string>
#include <string_view>

// Reads what a bubble shows out of a message's content (JSON text written by
// whoever sent the message), keeping only values a bubble may draw.
namespace ZQCGroupBubbleContent {

// The copyable text: for each element of the content array in order, a
// "type" 0 element's "text", a "type" 2 element's "c" as "#(code)", a
// "type" 1 element's "link"; other elements add nothing. Empty for content
// that is not an array.
std::string sendText(std::string_view content);

// The picture's "bsize" ("width,height") of the content array's first
// element; nothing when the content is not an array.
std::optional<ui::Size> pictureSize(std::string_view content);

// A big or fun emoticon as its message describes it (the content's
// dictionary, or the first element of its array).
struct BigEmoji {
    std::string faceName;
    std::string urlS;
    std::string urlD;
    std::string pid;
    std::string packetName;
    // Pixels; zero when missing, not a number or not above zero.
    double sizeWidth = 0;
    double sizeHeight = 0;
    // 0 finger guessing, 1 dice; nothing for an ordinary big emoticon.
    std::optional<int64_t> funType;
    // The drawn result, only when it is one the pictures show: "1" to "6"
    // for the dice, "0" to "2" for finger guessing.
    std::optional<int64_t> funValue;
    bool funShowAnim = false;
};
std::optional<BigEmoji> bigEmoji(std::string_view content);

// A picture address from content: http and https only.
bool isWebAddress(std::string_view address);

} // namespace ZQCGroupBubbleContent
