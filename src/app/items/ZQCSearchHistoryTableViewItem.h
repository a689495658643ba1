#pragma once

#include "app/items/ZQCTableViewItem.h"

#include <optional>
#include <string>

// A row of a search history: one text searched before.
class ZQCSearchHistoryTableViewItem : public ZQCTableViewItem {
public:
    std::optional<std::string> text;

    BASE_OBJECT(ZQCSearchHistoryTableViewItem, ZQCTableViewItem, text)
};
