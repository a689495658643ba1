#pragma once

#include "app/items/ZQCBaseItem.h"

#include <memory>
#include <optional>
#include <string>

// A forum's profile on the chat side's forum detail screen.
class ZQCBarDetailBarInfo : public ZQCBaseItem {
public:
    std::optional<std::string> barId;
    std::optional<std::string> barName;
    std::optional<std::string> avatar;
    std::optional<std::string> member_num;
    std::optional<std::string> thread_num;
    // The introduction as post-content element dictionaries, laid out as
    // rich text by the screen.
    std::shared_ptr<base::Array> contents;
    // Only JSON replies carry it.
    std::optional<std::string> desc;
    // The forum's slogan.
    std::optional<std::string> title;
    std::optional<std::string> isLike;
    // "1": a verified forum.
    std::optional<std::string> forumType;
    std::optional<std::string> authen;

    BASE_MAPPING_RULES({
        {"barId", "forum_id"},
        {"barName", "forum_name"},
        {"avatar", "avatar"},
        {"member_num", "member_count"},
        {"thread_num", "thread_count"},
        {"contents", "content"},
        {"desc", "desc"},
        {"title", "slogan"},
        {"isLike", "is_like"},
        {"forumType", "forum_type"},
        {"authen", "authen"},
    })
    BASE_OBJECT(ZQCBarDetailBarInfo, ZQCBaseItem, barId, barName, avatar, member_num, thread_num, contents, desc, title,
                isLike, forumType, authen)
};
