#pragma once

#include "app/items/ZQCPostContentItem.h"
#include "app/items/ZQCBaseItem.h"

#include <memory>
#include <optional>
#include <string>

class ZQRichTextVO;

// One reply of the user inside a post-list entry.
class ZQCMyReplyItem : public ZQCBaseItem {
public:
    std::optional<std::string> postID;
    std::optional<base::Number> type;
    std::optional<std::string> createTime;
    std::shared_ptr<base::Array> contentArray;
    // The laid-out reply, set by the list screen.
    std::shared_ptr<ZQRichTextVO> richTextV0;

    BASE_MAPPING_RULES({
        {"postID", "post_id"},
        {"type", "post_type"},
        {"createTime", "create_time"},
        {"contentArray", "post_content", &ZQCPostContentItem::staticClassInfo},
    })
    BASE_OBJECT(ZQCMyReplyItem, ZQCBaseItem, postID, type, createTime, contentArray)
};
