#pragma once

#include "app/items/ZQCFrsDataItem.h"
#include "app/items/ZQCFrsTopNotice.h"
#include "app/items/ZQCTableViewItem.h"

#include <memory>

// A row of the forum page's top block: the forum's notice
// ("topFrsNoticeKey"), a pinned thread ("topFrsDataKey"), or, with no
// identifier, the thin spacer that closes the block.
class ZQCFrsTopItem : public ZQCTableViewItem {
public:
    static constexpr const char* kNoticeKey = "topFrsNoticeKey";
    static constexpr const char* kTopThreadKey = "topFrsDataKey";

    std::shared_ptr<ZQCFrsDataItem> topItem;
    std::shared_ptr<ZQCFrsTopNotice> notice;
    // The row holds the last pinned thread.
    bool isLastTopItem = false;

    // A notice or pinned-thread row, as opposed to the closing spacer.
    bool isTopRow() const { return itemIdentifier == kNoticeKey || itemIdentifier == kTopThreadKey; }

    BASE_OBJECT(ZQCFrsTopItem, ZQCTableViewItem, topItem, notice, isLastTopItem)
};
