#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"

#include <optional>
#include <string>

// The answer of a sent group or room message (202001): the server's id of
// the message, in the client's scale, and the record id it was sent with.
class ZQCGroupMsgSendIDL : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> msgId;
    std::optional<std::string> recordId;
    std::optional<std::string> groupID;

    void handleDataAfterParse() override;

    BASE_MAPPING_RULES({
        {"msgId", "msgId"},
        {"recordId", "recordId"},
        {"groupID", "groupId"},
    })
    BASE_OBJECT(ZQCGroupMsgSendIDL, ZQCIMBaseMessageItem, msgId, recordId, groupID)
};

// The answer of a sent private or official-forum message (205001).
class ZQCIMPersonalMsgSendIDL : public ZQCGroupMsgSendIDL {
public:
    std::optional<std::string> toUid;
    std::optional<std::string> toUserType;

    BASE_MAPPING_RULES({
        {"toUid", "toUid"},
        {"toUserType", "toUserType"},
    })
    BASE_OBJECT(ZQCIMPersonalMsgSendIDL, ZQCGroupMsgSendIDL, toUid, toUserType)
};

// The answer of a private chat's read report (205006), in the server's scale.
class ZQCCommitReceivedMsgIDL : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> readMsgID;

    BASE_MAPPING_RULES({
        {"readMsgID", "readMsgId"},
    })
    BASE_OBJECT(ZQCCommitReceivedMsgIDL, ZQCIMBaseMessageItem, readMsgID)
};
