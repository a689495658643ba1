#pragma once

#include "app/items/ZQCPraiseItem.h"
#include "app/items/ZQCBaseItem.h"

#include <memory>
#include <optional>
#include <string>

// A like block read as a count, a flag and a list of likers.
class ZQCPraiseListItem : public ZQCBaseItem {
public:
    std::optional<std::string> praiseNum;
    std::optional<std::string> selfIsPraise;
    std::shared_ptr<base::Array> praiseItem;

    BASE_MAPPING_RULES({
        {"praiseNum", "num"},
        {"selfIsPraise", "is_liked"},
        {"praiseItem", "liker_list", &ZQCPraiseItem::staticClassInfo},
    })
    BASE_OBJECT(ZQCPraiseListItem, ZQCBaseItem, praiseNum, selfIsPraise, praiseItem)
};
