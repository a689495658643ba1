/*
 * Joins the user's and the forum's sign-in items, each filled from its own part of the reply.
 */
#pragma once

#include "app/items/ZQCCommonSignForumItem.h"
#include "app/items/ZQCCommonSignUserItem.h"
#include "app/items/ZQCIMBaseMessageItem.h"

#include <memory>

// The user's and the forum's sign-in state.
class ZQCCommonSignInfoItem : public ZQCIMBaseMessageItem {
public:
    // Either pointer may be null when the reply lacks its part.
    std::shared_ptr<ZQCCommonSignUserItem> userInfo;
    std::shared_ptr<ZQCCommonSignForumItem> forumInfo;

    BASE_MAPPING_RULES({
        {"userInfo", "user_info"},
        {"forumInfo", "forum_info"},
    })
    BASE_OBJECT(ZQCCommonSignInfoItem, ZQCIMBaseMessageItem, userInfo, forumInfo)
};
