#pragma once

#include "app/items/ZQCBaseItem.h"

#include <optional>
#include <string>

// One content element of a user's reply.
class ZQCPostContentItem : public ZQCBaseItem {
public:
    std::optional<std::string> type;
    std::optional<std::string> text;
    std::optional<std::string> link;
    std::optional<std::string> src;
    // User name of a mention.
    std::optional<std::string> un;
    std::optional<std::string> voice;
    std::optional<std::string> duringTime;

    BASE_MAPPING_RULES({
        {"type", "type"},
        {"text", "text"},
        {"link", "link"},
        {"src", "src"},
        {"un", "un"},
        {"voice", "voice_md5"},
        {"duringTime", "during_time"},
    })
    BASE_OBJECT(ZQCPostContentItem, ZQCBaseItem, type, text, link, src, un, voice, duringTime)
};
