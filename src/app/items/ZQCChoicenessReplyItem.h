#pragma once

#include "app/items/ZQCPBCellItem.h"

// A hot reply shown on a featured item's page: a floor of the thread page in
// every respect.
class ZQCChoicenessReplyItem : public ZQCPBCellItem {
public:
    BASE_OBJECT(ZQCChoicenessReplyItem, ZQCPBCellItem)
};
