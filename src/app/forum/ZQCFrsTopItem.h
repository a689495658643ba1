#pragma once

#include "app/items/ZQCFrsDataItem.h"
#include "app/items/ZQCFrsTopNotice.h"
#include "app/items/ZQCTableViewItem.h"

#include <memory>

// One row of the forum page's top block: the forum notice
// ("topFrsNoticeKey"), a pinned thread ("topFrsDataKey"), or the closing row
// (neither).
class ZQCFrsTopItem : public ZQCTableViewItem {
public:
    static constexpr const char* kNoticeKey = "topFrsNoticeKey";
    static constexpr const char* kThreadKey = "topFrsDataKey";

    std::shared_ptr<ZQCFrsDataItem> topItem;
    std::shared_ptr<ZQCFrsTopNotice> notice;
    // The row holds the last pinned thread.
    bool isLastTopItem = false;

    BASE_OBJECT(ZQCFrsTopItem, ZQCTableViewItem, topItem, notice, isLastTopItem)
};
