#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"
#include "app/items/ZQCMyPostAndReplyItem.h"

#include "platform/base/Value.h"

#include <memory>
#include <optional>
#include <string>

// One page of a user's threads or replies (303002); hidePost "1": the user
// hides the list and it is not shown.
class ZQCMyPostAndReplyListItem : public ZQCIMBaseMessageItem {
public:
    std::shared_ptr<base::Array> postItemList;
    std::optional<std::string> hidePost;

    BASE_MAPPING_RULES({
        {"postItemList", "post_list", &ZQCMyPostAndReplyItem::staticClassInfo},
        {"hidePost", "hide_post"},
    })
    BASE_OBJECT(ZQCMyPostAndReplyListItem, ZQCIMBaseMessageItem, postItemList, hidePost)
};
