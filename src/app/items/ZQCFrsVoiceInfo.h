#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"

#include <optional>
#include <string>

// One voice record of a forum-page thread.
class ZQCFrsVoiceInfo : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> voiceType;
    std::optional<std::string> voiceTime;
    // Identifier of the voice file.
    std::optional<std::string> voiceMd5;

    BASE_MAPPING_RULES({
        {"voiceType", "type"},
        {"voiceTime", "during_time"},
        {"voiceMd5", "voice_md5"},
    })
    BASE_OBJECT(ZQCFrsVoiceInfo, ZQCIMBaseMessageItem, voiceType, voiceTime, voiceMd5)
};
