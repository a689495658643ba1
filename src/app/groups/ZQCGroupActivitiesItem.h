/*
 * Holds the data of one form row, with weak links back to the screen and table it belongs to.
 */
#pragma once

#include "app/items/ZQCTableViewItem.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class ZQCCreateGroupActiviesViewController;

namespace ui {
class TableView;
}

// One row of the activity form: its kind, the value it shows and its prompt.
class ZQCGroupActivitiesItem : public ZQCTableViewItem {
public:
    static constexpr int32_t kTitle = 1;
    static constexpr int32_t kTime = 2;
    static constexpr int32_t kPlace = 3;
    static constexpr int32_t kDescription = 4;

    // The default 0 is none of the four kinds above, so a new item has no kind until one is set.
    int32_t groupActivitiesItemType = 0;
    // Optional, so a missing value can be told from an empty text.
    std::optional<std::string> disPlayContent;
    std::optional<std::string> placeHolder;
    std::weak_ptr<ZQCCreateGroupActiviesViewController> fromViewController;
    std::weak_ptr<ui::TableView> fromTableView;

    BASE_OBJECT(ZQCGroupActivitiesItem, ZQCTableViewItem, groupActivitiesItemType, disPlayContent, placeHolder)
};
