#pragma once

#include "app/items/ZQCBaseItem.h"

#include <optional>
#include <string>

// A liked forum of the forum square; also the record that like and sign-in
// notifications carry.
class ZQCLikeForumItem : public ZQCBaseItem {
public:
    std::optional<std::string> forumId;
    std::optional<std::string> forumName;
    std::optional<std::string> barImage;
    std::optional<std::string> signFlag;
    std::optional<std::string> levelId;
    std::optional<std::string> isMember;
    // Class of the notification's poster, which ignores its own.
    std::optional<std::string> senderClass;

    BASE_MAPPING_RULES({
        {"forumId", "forum_id"},
        {"forumName", "forum_name"},
        {"barImage", "avatar"},
        {"signFlag", "is_sign"},
        {"levelId", "level_id"},
        {"isMember", "is_mem"},
    })
    BASE_OBJECT(ZQCLikeForumItem, ZQCBaseItem, forumId, forumName, barImage, signFlag, levelId, isMember, senderClass)
};
