/*
 * Pairs the paging record with the entries, for which the list's rule names ZQCReplyItem; both
 * pointers start null, so test them before use.
 */
#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"
#include "app/items/ZQCPageItem.h"
#include "app/items/ZQCReplyItem.h"

#include "platform/base/Value.h"

#include <memory>

// One page of the replies to the logged-in user (303007).
class ZQCReplyListItem : public ZQCIMBaseMessageItem {
public:
    std::shared_ptr<ZQCPageItem> page;
    std::shared_ptr<base::Array> replyList;

    BASE_MAPPING_RULES({
        {"page", "page"},
        {"replyList", "reply_list", &ZQCReplyItem::staticClassInfo},
    })
    BASE_OBJECT(ZQCReplyListItem, ZQCIMBaseMessageItem, page, replyList)
};
