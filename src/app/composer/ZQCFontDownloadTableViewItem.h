#pragma once

#include "app/items/ZQCTableViewItem.h"

#include <memory>

class ZQCFontInfo;

// A row of the tail font page: one font.
class ZQCFontDownloadTableViewItem : public ZQCTableViewItem {
public:
    std::shared_ptr<ZQCFontInfo> fontItem;

    // Nothing for no font.
    static std::shared_ptr<ZQCFontDownloadTableViewItem> bindWithFontItem(std::shared_ptr<ZQCFontInfo> font);

    BASE_OBJECT(ZQCFontDownloadTableViewItem, ZQCTableViewItem)
};
