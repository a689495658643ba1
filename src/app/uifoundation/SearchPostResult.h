#pragma once

#include "app/uifoundation/SearchPostResultItem.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The hits of a post search, growing page by page, with the paging state.
class SearchPostResult {
public:
    std::optional<std::string> word;
    int64_t totalCount = 0;
    uint32_t pageNumber = 0;
    uint32_t pageSize = 0;
    bool hasMore = false;
    // Nothing only in a result that never had a list.
    std::optional<std::vector<std::shared_ptr<SearchPostResultItem>>> items =
        std::vector<std::shared_ptr<SearchPostResultItem>>();

    void addItem(std::shared_ptr<SearchPostResultItem> item);
    // Takes over the next page's paging state and appends its hits; a page
    // without a list changes nothing.
    void mergeMoreResult(const SearchPostResult* more);
    void reset();
};
