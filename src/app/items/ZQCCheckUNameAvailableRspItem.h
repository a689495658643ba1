#pragma once

#include "app/items/ZQCAccountRespItemBase.h"

#include <memory>

// The answer of "/c/s/detectuname": error number 0 when the name is free,
// 36 with suggested names when it is taken.
class ZQCCheckUNameAvailableRspItem : public ZQCAccountRespItemBase {
public:
    std::shared_ptr<base::Array> suggestNames;

    BASE_MAPPING_RULES({
        {"suggestNames", "suggnames"},
    })
    BASE_OBJECT(ZQCCheckUNameAvailableRspItem, ZQCAccountRespItemBase, suggestNames)
};
