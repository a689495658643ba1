#include "app/imstore/ZQCIMDBMessageBaseHandler.h"

#include "app/imstore/ZQCIMDBMessageHandlerFactory.h"

#include "app/items/ZQCIMBaseMessageItem.h"

#include "platform/base/NotificationCenter.h"

bool ZQCIMDBMessageBaseHandler::handleIMDBMessage(const std::shared_ptr<ZQCIMDBMsgHandlerInfo>& /*info*/) {
    return false;
}

void ZQCIMDBMessageBaseHandler::notifyHandleMessageFinished(const std::shared_ptr<ZQCIMDBMsgHandlerInfo>& info) {
    base::NotificationCenter::defaultCenter().post(kFinishNotification, info);
}

ZQCIMDBHandlerStore* ZQCIMDBMessageBaseHandler::store() {
    return ZQCIMDBMessageHandlerFactory::store().get();
}

ZQCIMDBHandlerStore::Delegate ZQCIMDBMessageBaseHandler::delegate() {
    return std::static_pointer_cast<ZQCIMServiceDelegate>(base::sharedFrom(*this));
}

std::shared_ptr<ZQCIMBaseMessageItem>
ZQCIMDBMessageBaseHandler::rspItem(const std::shared_ptr<ZQCIMDBMsgHandlerInfo>& info) {
    return info && info->msgData ? info->msgData->rspItem : nullptr;
}

std::shared_ptr<base::Dictionary>
ZQCIMDBMessageBaseHandler::requestInfo(const char* method, const std::shared_ptr<ZQCIMDBMsgHandlerInfo>& info,
                                       base::Value param) {
    auto result = base::Dictionary::create({{kMethodKey, method}});
    if (param)
        result->set(kParamKey, std::move(param));
    result->set(kHandlerInfoKey, info);
    return result;
}

std::shared_ptr<ZQCIMDBMsgHandlerInfo>
ZQCIMDBMessageBaseHandler::handlerInfo(const std::shared_ptr<base::Dictionary>& userInfo) {
    return userInfo ? userInfo->lookup(kHandlerInfoKey).objectAs<ZQCIMDBMsgHandlerInfo>() : nullptr;
}

void ZQCIMDBMessageBaseHandler::setColumn(base::Dictionary& row, const char* column,
                                          const std::optional<std::string>& value) {
    if (value)
        row.set(column, *value);
}
