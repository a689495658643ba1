/*
 * Two classes read one page of history: the outer takes the total and the "res" list, and its rule
 * for that list names the inner as element class, which therefore has to be declared first.
 */
#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"

#include <memory>
#include <optional>
#include <string>

// One message of an official forum's history, in the server's scale.
class ZQCHistoryMsgInfoItem : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> sendTime;
    std::optional<std::string> msgType;
    std::optional<std::string> content;
    std::optional<std::string> messageId;

    BASE_MAPPING_RULES({
        {"sendTime", "sendTime"},
        {"msgType", "type"},
        {"content", "content"},
        {"messageId", "id"},
    })
    BASE_OBJECT(ZQCHistoryMsgInfoItem, ZQCIMBaseMessageItem, sendTime, msgType, content, messageId)
};

// One page of an official forum's message history (208002).
class ZQCQueryHistoryMsgIDL : public ZQCIMBaseMessageItem {
public:
    // A text, so convert it before comparing it with the number of entries in historyInfo.
    std::optional<std::string> total;
    // Null until a list is stored, so test the pointer before counting.
    std::shared_ptr<base::Array> historyInfo;

    BASE_MAPPING_RULES({
        {"total", "total"},
        {"historyInfo", "res", &ZQCHistoryMsgInfoItem::staticClassInfo},
    })
    BASE_OBJECT(ZQCQueryHistoryMsgIDL, ZQCIMBaseMessageItem, total, historyInfo)
};
