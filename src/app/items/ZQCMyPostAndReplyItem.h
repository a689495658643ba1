#pragma once

#include "app/items/ZQCAbstractItem.h"
#include "app/items/ZQCMediaItem.h"
#include "app/items/ZQCMyReplyItem.h"
#include "app/items/ZQCIMBaseMessageItem.h"

#include <memory>
#include <optional>
#include <string>

// One entry of a user's post list, with the user's replies inside it.
class ZQCMyPostAndReplyItem : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> barName;
    std::optional<std::string> title;
    std::optional<std::string> threadId;
    std::optional<std::string> postId;
    std::optional<std::string> postCreateTime;
    std::optional<std::string> threadPostNum;
    std::optional<std::string> replyCount;
    std::optional<std::string> authorName;
    std::optional<std::string> authorPortrait;
    std::optional<std::string> quotePostID;
    std::optional<std::string> quoteContent;
    std::shared_ptr<base::Array> replyContent;
    std::shared_ptr<base::Array> mediaArray;
    std::shared_ptr<base::Array> abstract;

    BASE_MAPPING_RULES({
        {"barName", "forum_name"},
        {"title", "title"},
        {"threadId", "thread_id"},
        {"postId", "post_id"},
        {"postCreateTime", "create_time"},
        {"threadPostNum", "reply_num"},
        {"replyCount", "reply_num"},
        {"authorName", "user_name"},
        {"authorPortrait", "user_portrait"},
        {"quotePostID", "quote/post_id"},
        {"quoteContent", "quote/content"},
        {"replyContent", "content", &ZQCMyReplyItem::staticClassInfo},
        {"mediaArray", "media", &ZQCMediaItem::staticClassInfo},
        {"abstract", "abstract_thread", &ZQCAbstractItem::staticClassInfo},
    })
    BASE_OBJECT(ZQCMyPostAndReplyItem, ZQCIMBaseMessageItem, barName, title, threadId, postId, postCreateTime,
                threadPostNum, replyCount, authorName, authorPortrait, quotePostID, quoteContent, replyContent,
                mediaArray, abstract)
};
