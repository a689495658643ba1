#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"

// The result of a group-message pull. Its messages are read by the chat
// code; the counters only care that a pull arrived.
class ZQCGroupMsgIDL : public ZQCIMBaseMessageItem {
public:
    BASE_OBJECT(ZQCGroupMsgIDL, ZQCIMBaseMessageItem)
};
