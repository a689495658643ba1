#pragma once

#include "app/items/ZQCTableViewItem.h"

#include <cstdint>
#include <optional>
#include <string>

// A row of the forum side panel; its side type tells the forum page what was
// tapped (see ZQCFRSSideViewControllerDelegate).
class ZQCFRSSideItem : public ZQCTableViewItem {
public:
    enum SideType : int64_t {
        kGoodArea = 0,
        kHistory = 1,
        kForumInfo = 2,
        kMessage = 3,
        kNotify = 4,
        kAddToDesktop = 5,
        kAbstract = 6,
        kNightMode = 7,
        kBarManager = 8,
        kOtherForum = 9,
    };

    ZQCFRSSideItem() { itemSeparatorLocation = 4; }

    int64_t sideType = 0;
    // The icon's resource key; else its address.
    std::optional<std::string> localImageName;
    std::optional<std::string> imageUrl;

    BASE_OBJECT(ZQCFRSSideItem, ZQCTableViewItem, sideType, localImageName, imageUrl)
};
