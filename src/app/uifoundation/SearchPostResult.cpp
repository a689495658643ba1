/*
 * Collects search hits across pages, sharing the item pointers with the page they came from.
 */
#include "app/uifoundation/SearchPostResult.h"

void SearchPostResult::addItem(std::shared_ptr<SearchPostResultItem> item) {
    if (!items)
        items.emplace();
    items->push_back(std::move(item));
}

void SearchPostResult::mergeMoreResult(const SearchPostResult* more) {
    if (!more || !more->items)
        return;
    pageSize = more->pageSize;
    pageNumber = more->pageNumber;
    totalCount = more->totalCount;
    hasMore = more->hasMore;
    // Hits are appended in page order, and duplicates are not filtered out.
    for (const auto& item : *more->items)
        addItem(item);
}

void SearchPostResult::reset() {
    word.reset();
    totalCount = 0;
    pageNumber = 0;
    pageSize = 0;
    hasMore = false;
    // Leaves an empty list rather than none.
    items.emplace();
}
