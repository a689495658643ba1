#pragma once

#include "app/items/ZQCLBSInfoIDL.h"

// Where a chat partner was last seen, as the IM answers carry it: the hidden
// flag comes under the IM schema's own name.
class ZQCChatLBSInfoIDL : public ZQCLBSInfoIDL {
public:
    BASE_MAPPING_RULES({
        {"isHide", "isHide"},
    })
    BASE_OBJECT(ZQCChatLBSInfoIDL, ZQCLBSInfoIDL)
};
