#pragma once

#include "app/items/ZQCBaseItem.h"
#include "app/items/ZQCNewUserGuideTipItem.h"

#include <memory>

// The interest tags of the new-user guide ("/c/s/gettaglist"), in the
// server's order.
class ZQCNewUserGuideItem : public ZQCBaseItem {
public:
    std::shared_ptr<base::Array> interestLabelArr;

    BASE_MAPPING_RULES({
        {"interestLabelArr", "tag_list", &ZQCNewUserGuideTipItem::staticClassInfo},
    })
    BASE_OBJECT(ZQCNewUserGuideItem, ZQCBaseItem, interestLabelArr)
};
