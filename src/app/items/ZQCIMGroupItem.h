#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"
#include "app/items/ZQCIMMsgItem.h"

#include <memory>
#include <optional>
#include <string>

// One group block of a pull answer.
class ZQCIMGroupItem : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> groupId;
    std::optional<std::string> groupType;
    std::shared_ptr<base::Array> msgList;

    BASE_MAPPING_RULES({
        {"groupId", "groupInfo/groupId"},
        {"groupType", "groupInfo/groupType"},
        {"msgList", "msgList", &ZQCIMMsgItem::staticClassInfo},
    })
    BASE_OBJECT(ZQCIMGroupItem, ZQCIMBaseMessageItem, groupId, groupType, msgList)
};

// One group of the online answer, with the server's newest message id.
class ZQCIMGroupInfo : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> groupId;
    std::optional<std::string> lastMsgId;
    std::optional<std::string> groupType;
    std::optional<std::string> groupName;
    std::optional<std::string> groupPortrait;

    BASE_MAPPING_RULES({
        {"groupId", "groupId"},
        {"lastMsgId", "lastMsgId"},
        {"groupType", "groupType"},
        {"groupName", "name"},
        {"groupPortrait", "portrait"},
    })
    BASE_OBJECT(ZQCIMGroupInfo, ZQCIMBaseMessageItem, groupId, lastMsgId, groupType, groupName, groupPortrait)
};
