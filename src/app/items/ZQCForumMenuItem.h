#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"

#include <memory>
#include <optional>
#include <string>

// One entry of an official forum's chat menu, top-level or sub entry alike;
// a sub entry has no creation time and no entries of its own.
class ZQCForumMenuItem : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> menuId;
    std::optional<std::string> forumId;
    std::optional<std::string> menuLevel;
    std::optional<std::string> menuName;
    // 1 opens menuContent as a link; 2 asks the service for the entry's message.
    std::optional<std::string> actionType;
    std::optional<std::string> createTime;
    std::optional<std::string> menuContent;
    std::shared_ptr<base::Array> subMenuArray;

    BASE_MAPPING_RULES({
        {"menuId", "id"},
        {"forumId", "forum_id"},
        {"menuLevel", "level"},
        {"menuName", "name"},
        {"actionType", "action_type"},
        {"createTime", "create_time"},
        {"menuContent", "content"},
        {"subMenuArray", "sub_menu", "ZQCForumMenuItem"},
    })
    BASE_OBJECT(ZQCForumMenuItem, ZQCIMBaseMessageItem, menuId, forumId, menuLevel, menuName, actionType, createTime,
                menuContent, subMenuArray)
};
