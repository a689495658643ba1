#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"
#include "app/items/ZQCIMGroupItem.h"

#include <memory>
#include <optional>
#include <string>

// The user's notification masks as the server keeps them (texts).
class ZQCIMNotificationSwitchItem : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> groupSwitch;
    std::optional<std::string> allGroupNotificationSwitch;
    std::optional<std::string> privateLetterMaskUids;
    std::optional<std::string> shieldStatus;
    std::optional<std::string> officalForumSwitch;

    BASE_MAPPING_RULES({
        {"groupSwitch", "maskGids"},
        {"allGroupNotificationSwitch", "remindMask"},
        {"privateLetterMaskUids", "maskUids"},
        {"shieldStatus", "shieldStatus"},
        {"officalForumSwitch", "maskFids"},
    })
    BASE_OBJECT(ZQCIMNotificationSwitchItem, ZQCIMBaseMessageItem, groupSwitch, allGroupNotificationSwitch,
                privateLetterMaskUids, shieldStatus, officalForumSwitch)
};

// The answer of the online request (1001).
class ZQCIMOnlineIDL : public ZQCIMBaseMessageItem {
public:
    std::shared_ptr<base::Array> groupInfo;
    std::shared_ptr<base::Array> heartbeat;
    std::shared_ptr<ZQCIMNotificationSwitchItem> notificationItem;

    BASE_MAPPING_RULES({
        {"groupInfo", "groupInfo", &ZQCIMGroupInfo::staticClassInfo},
        {"heartbeat", "heartbeatInterval"},
        {"notificationItem", "maskInfo"},
    })
    BASE_OBJECT(ZQCIMOnlineIDL, ZQCIMBaseMessageItem, groupInfo, heartbeat, notificationItem)
};

// One notice of a push (202006); travels alone with the push's time.
class ZQCIMNewMessageNoticeIDL : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> groupId;
    std::optional<std::string> msgID;
    std::optional<std::string> type;
    std::optional<std::string> et;
    std::optional<std::string> groupType;

    BASE_MAPPING_RULES({
        {"groupId", "groupId"},
        {"msgID", "msgId"},
        {"type", "type"},
        {"et", "et"},
        {"groupType", "groupType"},
    })
    BASE_OBJECT(ZQCIMNewMessageNoticeIDL, ZQCIMBaseMessageItem, groupId, msgID, type, et, groupType)
};

// The answer of 202005; only its error is read.
class ZQCUploadClientLogItem : public ZQCIMBaseMessageItem {
public:
    BASE_OBJECT(ZQCUploadClientLogItem, ZQCIMBaseMessageItem)
};

// The answer of 205005: the gift list's version and the game center's state.
class ZQCGetOnlineInfoItem : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> giftVersion;
    std::optional<std::string> gameLastLaunchtime;
    std::optional<std::string> hasGameCenter;

    BASE_MAPPING_RULES({
        {"giftVersion", "gift/version"},
        {"gameLastLaunchtime", "game/gameLastLaunchtime"},
        {"hasGameCenter", "game/hasGameCenter"},
    })
    BASE_OBJECT(ZQCGetOnlineInfoItem, ZQCIMBaseMessageItem, giftVersion, gameLastLaunchtime, hasGameCenter)
};
