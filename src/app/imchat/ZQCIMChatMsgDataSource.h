#pragma once

#include "app/imchat/ZQCIMChatMsgUtility.h"

#include "platform/base/Value.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

// The in-memory lists of one chat type: the shown list of every chat opened
// since start-up, which message ids they hold, the chat screens' kept state
// and the pictures still uploading. Main thread only.
class ZQCIMChatMsgDataSource {
public:
    int32_t chatType = 0;
    // Chat object id to its shown list, in ascending record-id order.
    std::unordered_map<std::string, std::shared_ptr<ZQCIMMsgList>> messages;
    // Message id to the chat object id or group id whose list holds it.
    std::unordered_map<std::string, std::string> ids;
    // Chat object id followed by a status name, to the value kept.
    std::unordered_map<std::string, base::Value> information;
    // Record id of a message whose picture is uploading, to its chat object id.
    std::unordered_map<std::string, std::string> picUploadingStatus;
};
