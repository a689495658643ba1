#pragma once

#include "app/imstore/ZQCIMDBHandlerStore.h"

#include "app/imtransport/ZQCIMDBMsgHandlerInfo.h"

#include <cstdint>
#include <memory>

// The IM store's handlers by command: 1001 online, 202001 and 205001 sends,
// 202003 pulls, 202006 new-message notices, 304001 contacts; any other
// command has none. The start-up root installs handlerWithMessageType() in
// the message centre. The handlers write through the IM store's facade.
class ZQCIMDBMessageHandlerFactory {
public:
    static std::shared_ptr<ZQCIMDBMessageHandler> handlerWithMessageType(int32_t messageType);

    // Another store for the handlers; nullptr goes back to the facade.
    static void installStore(std::shared_ptr<ZQCIMDBHandlerStore> store);
    static const std::shared_ptr<ZQCIMDBHandlerStore>& store();
};
