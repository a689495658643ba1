#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"
#include "app/items/ZQCVCodeItem.h"

#include "platform/base/Value.h"

#include <memory>
#include <optional>
#include <string>

// The answer to a post report (303113): the verification code it may ask for.
class ZQCAccusationIDL : public ZQCIMBaseMessageItem {
public:
    std::shared_ptr<ZQCVCodeItem> vCodeItem;

    BASE_MAPPING_RULES({
        {"vCodeItem", "info"},
    })
    BASE_OBJECT(ZQCAccusationIDL, ZQCIMBaseMessageItem, vCodeItem)
};
