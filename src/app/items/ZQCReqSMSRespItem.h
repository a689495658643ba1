#pragma once

#include "app/items/ZQCAccountRespItemBase.h"

// The answer of "/c/s/getsmscode".
class ZQCReqSMSRespItem : public ZQCAccountRespItemBase {
public:
    BASE_OBJECT(ZQCReqSMSRespItem, ZQCAccountRespItemBase)
};
