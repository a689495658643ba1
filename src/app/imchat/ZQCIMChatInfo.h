#pragma once

#include "platform/base/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The identity of one conversation: its object id (group, room, peer user or
// forum account) and its chat type. It keys chat lists, storages and the
// notifications of the chat side, where it travels as two text entries.
class ZQCIMChatInfo {
public:
    enum ChatType : int32_t {
        kChatNone = 0,
        kChatGroup = 1,
        kChatPrivate = 2,
        kChatRoom = 3,
        kChatOfficialAccount = 4,
        kChatOfficialBroadcast = 5,
    };

    static constexpr const char* kChatObjIdKey = "chatObjIdKey";
    static constexpr const char* kChatTypeKey = "chatTypeKey";

    int32_t chatType = kChatNone;
    std::optional<std::string> chatObjId;

    // Nothing for type 0 or a missing or empty id.
    static std::shared_ptr<ZQCIMChatInfo> chatInfo(const std::optional<std::string>& objId, int32_t type);
    // Reads the two text entries; nothing when the type text is missing or empty.
    static std::shared_ptr<ZQCIMChatInfo> chatInfo(const base::Dictionary* dictionary);
    static bool isValidChatInfo(const std::shared_ptr<ZQCIMChatInfo>& info);
    static bool isChatInfoInArray(const std::optional<std::string>& objId, int32_t type,
                                  const std::vector<std::shared_ptr<ZQCIMChatInfo>>& infos);

    bool isValid() const;
    // The two-entry form; nothing for an invalid identity.
    std::shared_ptr<base::Dictionary> formatToDictionary() const;
    bool isEqualToChatInfo(const std::shared_ptr<ZQCIMChatInfo>& other) const;
    bool isEqualTo(const std::optional<std::string>& objId, int32_t type) const;
};
