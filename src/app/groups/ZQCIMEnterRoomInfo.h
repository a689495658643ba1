#pragma once

#include "platform/base/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// What entering a random chat room gave: the waiting room fills it from the
// enter answer and hands it to the chat opener (as the dictionary of
// toValue(), the extra information of the open command), which passes it
// on to the room manager and the room chat.
struct ZQCIMEnterRoomInfo {
    // The chat opener overwrites it with the chat object id it opens.
    std::optional<std::string> groupId;
    uint32_t durationTime = 0;
    uint32_t silenceTime = 0;
    std::optional<std::string> topicTitle;
    std::optional<std::string> topicContent;

    void reset() { *this = ZQCIMEnterRoomInfo(); }

    base::Value toValue() const;
    // Nothing for a value that is not such a dictionary.
    static std::shared_ptr<ZQCIMEnterRoomInfo> fromValue(const base::Value& value);
};
