#pragma once

#include "app/items/ZQCRegisterRespItem.h"

// The answer of "/c/s/filluname".
class ZQCFillUNameRespItem : public ZQCRegisterRespItem {
public:
    BASE_OBJECT(ZQCFillUNameRespItem, ZQCRegisterRespItem)
};
