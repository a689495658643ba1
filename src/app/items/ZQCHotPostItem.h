#pragma once

#include "app/items/ZQCBaseItem.h"
#include "app/items/ZQCHotPostPicItem.h"

#include "platform/base/Value.h"

#include <memory>
#include <optional>
#include <string>

// A hot thread of the featured page.
class ZQCHotPostItem : public ZQCBaseItem {
public:
    std::optional<std::string> forumName;
    std::optional<std::string> forumId;
    std::optional<std::string> threadId;
    std::optional<std::string> title;
    std::optional<std::string> isGood;
    std::optional<std::string> isTop;
    std::optional<std::string> isMemberTop;
    std::optional<std::string> isActivity;
    std::optional<std::string> isLivePost;
    std::optional<std::string> abstract;
    std::optional<std::string> zan;
    std::optional<std::string> comment;
    std::optional<std::string> type;
    std::shared_ptr<base::Array> thumbnailArr;

    BASE_MAPPING_RULES({
        {"forumName", "forum_name"},
        {"forumId", "forum_id"},
        {"threadId", "thread_id"},
        {"title", "title"},
        {"isGood", "is_good"},
        {"isTop", "is_top"},
        {"isMemberTop", "is_membertop"},
        {"isActivity", "is_activity"},
        {"isLivePost", "is_livepost"},
        {"abstract", "abstract"},
        {"zan", "zan_num"},
        {"comment", "reply_num"},
        {"type", "type"},
        {"thumbnailArr", "pics", &ZQCHotPostPicItem::staticClassInfo},
    })
    BASE_OBJECT(ZQCHotPostItem, ZQCBaseItem, forumName, forumId, threadId, title, isGood, isTop, isMemberTop, isActivity, isLivePost, abstract, zan, comment, type, thumbnailArr)
};
