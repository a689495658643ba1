#pragma once

#include "app/items/ZQCTableViewItem.h"

// A blank row of a given height that keeps a short list as tall as the
// screen.
class ZQCForumGroupEmptyItem : public ZQCTableViewItem {
public:
    // In points.
    double emptyViewHeight = 0;

    BASE_OBJECT(ZQCForumGroupEmptyItem, ZQCTableViewItem, emptyViewHeight)
};
