#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"

#include <optional>
#include <string>

// Paging state of a forum page's thread list.
class ZQCFrsPage : public ZQCIMBaseMessageItem {
public:
    // From 1; the forum page caches only its first page.
    std::optional<std::string> currentPage;
    std::optional<std::string> totalPage;
    // "1" when a further page exists.
    std::optional<std::string> hasMore;
    std::optional<std::string> hasPre;

    BASE_MAPPING_RULES({
        {"currentPage", "current_page"},
        {"totalPage", "total_page"},
        {"hasMore", "has_more"},
        {"hasPre", "has_prev"},
    })
    BASE_OBJECT(ZQCFrsPage, ZQCIMBaseMessageItem, currentPage, totalPage, hasMore, hasPre)
};
