#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"

#include <cstdint>
#include <optional>
#include <string>

// The paging block of list replies, kept as delivered (text) and read as
// integers and flags on demand.
class ZQCPageItem : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> pCurrentPage;
    std::optional<std::string> pHasMore;
    std::optional<std::string> pHasPrev;
    std::optional<std::string> pOffset;
    std::optional<std::string> pPageSize;
    std::optional<std::string> pTotalCount;
    std::optional<std::string> pTotalPage;

    // Each reading is the leading decimal integer of its text (0 for none),
    // clamped to 32 bits; the flags are true when that is above 0.
    bool hasMore() const;
    bool hasPrev() const;
    int32_t currentPage() const;
    int32_t offset() const;
    int32_t pageSize() const;
    int32_t totalCount() const;
    int32_t totalPage() const;

    BASE_MAPPING_RULES({
        {"pCurrentPage", "current_page"},
        {"pHasMore", "has_more"},
        {"pHasPrev", "has_prev"},
        {"pOffset", "offset"},
        {"pPageSize", "page_size"},
        {"pTotalCount", "total_count"},
        {"pTotalPage", "total_page"},
    })
    BASE_OBJECT(ZQCPageItem, ZQCIMBaseMessageItem, pCurrentPage, pHasMore, pHasPrev, pOffset, pPageSize, pTotalCount,
                pTotalPage)
};
