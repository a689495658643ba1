#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"

#include <optional>
#include <string>

// One element of a forum-page thread's abstract.
class ZQCFrsAbstractItem : public ZQCIMBaseMessageItem {
public:
    // Becomes the content element's type.
    std::optional<std::string> type;
    std::optional<std::string> text;
    std::optional<std::string> link;
    std::optional<std::string> src;
    // User name of a mention.
    std::optional<std::string> un;
    std::optional<std::string> duringTime;
    std::optional<std::string> voiceMD5;

    BASE_MAPPING_RULES({
        {"type", "type"},
        {"text", "text"},
        {"link", "link"},
        {"src", "src"},
        {"un", "un"},
        {"duringTime", "during_time"},
        {"voiceMD5", "voice_md5"},
    })
    BASE_OBJECT(ZQCFrsAbstractItem, ZQCIMBaseMessageItem, type, text, link, src, un, duringTime, voiceMD5)
};
