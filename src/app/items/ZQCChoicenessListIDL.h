/*
 * Groups featured thread cards under the day they are shown for, as one element of the featured
 * page's list.
 */
#pragma once

#include "app/items/ZQCBaseItem.h"
#include "app/items/ZQCChoicenessItem.h"

#include "platform/base/Value.h"

#include <memory>
#include <optional>
#include <string>

// The featured threads of one day.
class ZQCChoicenessListIDL : public ZQCBaseItem {
public:
    // Null until a reply brings "fine_thread_list", so test it before looping.
    std::shared_ptr<base::Array> choicenessArr;
    std::optional<std::string> showTime;

    BASE_MAPPING_RULES({
        {"choicenessArr", "fine_thread_list", &ZQCChoicenessItem::staticClassInfo},
        {"showTime", "show_time"},
    })
    BASE_OBJECT(ZQCChoicenessListIDL, ZQCBaseItem, choicenessArr, showTime)
};
