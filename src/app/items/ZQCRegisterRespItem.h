#pragma once

#include "app/items/ZQCLoginRespItem.h"

#include <memory>

// The answer of "/c/s/regreal": a login answer with the names the server
// suggests for a taken one.
class ZQCRegisterRespItem : public ZQCLoginRespItem {
public:
    std::shared_ptr<base::Array> suggestNames;

    BASE_MAPPING_RULES({
        {"suggestNames", "suggnames"},
    })
    BASE_OBJECT(ZQCRegisterRespItem, ZQCLoginRespItem, suggestNames)
};
