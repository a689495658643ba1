#pragma once

#include "app/items/ZQCTableViewItem.h"

#include <string>
#include <vector>

// One row of an emoticon pack's grid: the still pictures' addresses of up
// to four emoticons.
class ZQCEmojiViewItem : public ZQCTableViewItem {
public:
    static constexpr size_t kColumns = 4;

    ZQCEmojiViewItem() { mArray.reserve(kColumns); }

    std::vector<std::string> mArray;

    BASE_OBJECT(ZQCEmojiViewItem, ZQCTableViewItem)
};
