#pragma once

#include "app/items/ZQCBaseItem.h"

#include "platform/base/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace ui {
class Image;
}

// Base of the row items of the table framework. An item of a built-in list
// style (1 to 5) is shown by the base cell's style views; style 0 leaves the
// layout to the cell class.
class ZQCTableViewItem : public ZQCBaseItem {
public:
    // Free for the item's owner.
    base::Value userInfo;
    uint64_t itemStyle = 0;
    // Which separator lines the cell draws: 0 decided by the cell when it
    // binds the item, 1 top and bottom, 2 top, 3 bottom, anything else none.
    uint64_t itemSeparatorLocation = 0;
    // Written by the data source each time a cell is made for the item.
    bool isFirstItemInSection = false;
    bool isLastItemInSection = false;
    std::optional<std::string> itemIdentifier;
    std::optional<std::string> itemTitle;
    std::optional<std::string> itemSubtitle1;
    std::optional<std::string> itemSubtitle2;
    std::shared_ptr<const ui::Image> itemImage;
    std::shared_ptr<const ui::Image> itemAccessoryImage;

    BASE_OBJECT(ZQCTableViewItem, ZQCBaseItem, itemStyle, itemSeparatorLocation, itemIdentifier, itemTitle,
                itemSubtitle1, itemSubtitle2)
};
