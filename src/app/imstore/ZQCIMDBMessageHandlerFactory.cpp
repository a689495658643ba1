/*
 * Picks the shared handler for a command number and keeps the store the handlers work with. An
 * unlisted command gives nullptr, so callers must check the result.
 */
#include "app/imstore/ZQCIMDBMessageHandlerFactory.h"

#include "app/imstore/ZQCIMDBGetContactsHandler.h"
#include "app/imstore/ZQCIMDBMessageGroupMsgHandler.h"
#include "app/imstore/ZQCIMDBMessageNoticeHandler.h"
#include "app/imstore/ZQCIMDBMessageSendHandler.h"
#include "app/imstore/ZQCIMDBMessageSyncHandler.h"
#include "app/imstore/ZQCIMServiceHandlerStore.h"

namespace {

std::shared_ptr<ZQCIMDBHandlerStore>& handlerStoreSlot() {
    // Made on first use, so it does not depend on the order in which other statics are set up.
    static std::shared_ptr<ZQCIMDBHandlerStore> store = std::make_shared<ZQCIMServiceHandlerStore>();
    return store;
}

} // namespace

std::shared_ptr<ZQCIMDBMessageHandler> ZQCIMDBMessageHandlerFactory::handlerWithMessageType(int32_t messageType) {
    switch (messageType) {
    case 1001:
        return ZQCIMDBMessageSyncHandler::sharedInstance();
    case 202001:
    case 205001:
        return ZQCIMDBMessageSendHandler::sharedInstance();
    case 202003:
        return ZQCIMDBMessageGroupMsgHandler::sharedInstance();
    case 202006:
        return ZQCIMDBMessageNoticeHandler::sharedInstance();
    case 304001:
        return ZQCIMDBGetContactsHandler::sharedInstance();
    default:
        return nullptr;
    }
}

void ZQCIMDBMessageHandlerFactory::installStore(std::shared_ptr<ZQCIMDBHandlerStore> store) {
    // nullptr makes a fresh facade and does not bring back an earlier one. References from store()
    // refer to the slot itself, so they show the new store too.
    handlerStoreSlot() = store ? std::move(store) : std::make_shared<ZQCIMServiceHandlerStore>();
}

const std::shared_ptr<ZQCIMDBHandlerStore>& ZQCIMDBMessageHandlerFactory::store() {
    return handlerStoreSlot();
}
