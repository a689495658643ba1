#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"
#include "app/items/ZQCSearchPostItem.h"

#include "platform/base/Value.h"

#include <memory>
#include <optional>
#include <string>

// One page of a post search: its hits in the server's order and the paging
// fields, all texts.
class ZQCSearchPostIDL : public ZQCIMBaseMessageItem {
public:
    std::shared_ptr<base::Array> searchPostArr;
    // "1" when a further page exists.
    std::optional<std::string> hasMore;
    // The page returned, counted from 1.
    std::optional<std::string> pageNumber;
    std::optional<std::string> pageSize;
    std::optional<std::string> offset;
    std::optional<std::string> totalPage;
    std::optional<std::string> hasPrev;

    BASE_MAPPING_RULES({
        {"searchPostArr", "post_list", &ZQCSearchPostItem::staticClassInfo},
        {"hasMore", "page/has_more"},
        {"pageNumber", "page/current_page"},
        {"pageSize", "page/page_size"},
        {"offset", "page/offset"},
        {"totalPage", "page/total_page"},
        {"hasPrev", "page/has_prev"},
    })
    BASE_OBJECT(ZQCSearchPostIDL, ZQCIMBaseMessageItem, searchPostArr, hasMore, pageNumber, pageSize, offset, totalPage,
                hasPrev)
};
