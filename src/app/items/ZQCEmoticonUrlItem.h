#pragma once

#include "app/items/ZQCBaseItem.h"

#include <optional>
#include <string>

// The address of an emoticon pack's archive ("c/e/faces/dpack").
class ZQCEmoticonUrlItem : public ZQCBaseItem {
public:
    std::optional<std::string> packUrl;

    BASE_MAPPING_RULES({
        {"packUrl", "pack_url"},
    })
    BASE_OBJECT(ZQCEmoticonUrlItem, ZQCBaseItem, packUrl)
};
