#include "app/items/ZQCGroupMsgSendIDL.h"

#include "platform/base/StringNumbers.h"

void ZQCGroupMsgSendIDL::handleDataAfterParse() {
    msgId = std::to_string(base::longLongValue(msgId.value_or("")) * 100);
}
