#pragma once

#include <cstdint>
#include <optional>
#include <string>

// One emoticon of a pack: the addresses of its animated and still pictures,
// the text a composer inserts for it, and its pack.
class ZQCEmoticonInfo {
public:
    std::optional<std::string> dynamicPath;
    std::optional<std::string> staticPath;
    std::optional<std::string> emotionTitle;
    std::optional<std::string> emotionPackId;
    std::optional<std::string> emotionPackName;
    double width = 0;
    double height = 0;
    // -1 an emoticon of a downloaded pack; 0 and 1 the keyboard's two fun
    // emoticons (finger guessing, dice).
    int32_t funEmojiType = 0;
};
