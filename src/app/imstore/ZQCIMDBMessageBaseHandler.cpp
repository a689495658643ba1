/*
 * Carries a received command through a chain of store requests and sees that its info is finished
 * once. requestInfo() packs the step name and the info into a request's user info and lists the
 * info as waiting; answeredStep() unpacks both when the answer arrives.
 * notifyHandleMessageFinished() sets the finished flag, takes the info off the waiting list and
 * posts. A database reset finishes what is still listed, and an answer arriving after that finds
 * nothing to continue.
 */
#include "app/imstore/ZQCIMDBMessageBaseHandler.h"

#include "app/imstore/ZQCIMDBMessageHandlerFactory.h"

#include "app/items/ZQCIMBaseMessageItem.h"

#include "mxp/core/MXPExtensionKeyPath.h"

#include "platform/base/DispatchQueue.h"
#include "platform/base/NotificationCenter.h"

#include <vector>

namespace {

constexpr const char* kStoreResetNotification = "kIMDBResetDBNotification";

// Infos with a store request out; held weakly, the requests own them.
std::vector<std::weak_ptr<ZQCIMDBMsgHandlerInfo>>& waitingInfos() {
    static std::vector<std::weak_ptr<ZQCIMDBMsgHandlerInfo>> infos;
    return infos;
}

void finishWaitingInfos() {
    // The list is taken out first because notifyHandleMessageFinished() erases from waitingInfos()
    // and its observers may add to it; either would invalidate the iterators of this loop.
    auto infos = std::move(waitingInfos());
    waitingInfos().clear();
    for (const auto& weak : infos) {
        if (auto info = weak.lock())
            ZQCIMDBMessageBaseHandler::notifyHandleMessageFinished(info);
    }
}

} // namespace

bool ZQCIMDBMessageBaseHandler::handleIMDBMessage(const std::shared_ptr<ZQCIMDBMsgHandlerInfo>& /*info*/) {
    return false;
}

void ZQCIMDBMessageBaseHandler::notifyHandleMessageFinished(const std::shared_ptr<ZQCIMDBMsgHandlerInfo>& info) {
    if (!info || info->finished)
        return;
    // Set before posting, so an observer that comes back here with the same info returns at the
    // check above.
    info->finished = true;
    std::erase_if(waitingInfos(), [&](const auto& weak) {
        auto waiting = weak.lock();
        return !waiting || waiting == info;
    });
    base::NotificationCenter::defaultCenter().post(kFinishNotification, info);
}

void ZQCIMDBMessageBaseHandler::waitForStore(const std::shared_ptr<ZQCIMDBMsgHandlerInfo>& info) {
    static const auto owner = std::make_shared<int>(0);
    base::NotificationCenter::defaultCenter().addObserverSafely(
        owner, kStoreResetNotification, nullptr,
        [](const base::Notification&) { base::DispatchQueue::main()->async(&finishWaitingInfos); });
    if (!info || info->finished)
        return;
    auto& infos = waitingInfos();
    std::erase_if(infos, [](const auto& weak) { return weak.expired(); });
    // A handler that issues several requests for one info comes through here each time; one entry
    // is enough.
    for (const auto& weak : infos) {
        if (weak.lock() == info)
            return;
    }
    infos.push_back(info);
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
    // The request holds the info strongly. The waiting list alone would not keep it alive, and a
    // reset would then have nothing to finish.
    result->set(kHandlerInfoKey, info);
    waitForStore(info);
    return result;
}

std::shared_ptr<ZQCIMDBMsgHandlerInfo>
ZQCIMDBMessageBaseHandler::handlerInfo(const std::shared_ptr<base::Dictionary>& userInfo) {
    auto info = userInfo ? userInfo->lookup(kHandlerInfoKey).objectAs<ZQCIMDBMsgHandlerInfo>() : nullptr;
    return info && !info->finished ? info : nullptr;
}

void ZQCIMDBMessageBaseHandler::setColumn(base::Dictionary& row, const char* column,
                                          const std::optional<std::string>& value) {
    // A missing value leaves the column out of the row, while an empty string is still set.
    if (value)
        row.set(column, *value);
}

std::optional<std::string> ZQCIMDBMessageBaseHandler::answeredStep(const std::shared_ptr<base::Dictionary>& userInfo,
                                                                   std::shared_ptr<ZQCIMDBMsgHandlerInfo>& info) {
    auto method = MXPExtension::stringAtPath(userInfo, kMethodKey);
    // Assigned before the checks, so info may be set even when no step is returned; callers go by
    // the return value.
    info = handlerInfo(userInfo);
    if (!method || !info)
        return std::nullopt;
    return method;
}

bool ZQCIMDBMessageBaseHandler::groupRowsAnswered(const std::shared_ptr<base::Dictionary>& userInfo,
                                                  std::shared_ptr<ZQCIMDBMsgHandlerInfo>& info) {
    const auto method = answeredStep(userInfo, info);
    if (!method)
        return false;
    // The save is the last step, so its answer ends the handling whether or not the save
    // succeeded, and the caller has nothing left to do.
    if (*method == kSaveInfoToGroupList) {
        notifyHandleMessageFinished(info);
        return false;
    }
    return *method == kGetGroupInGroupList;
}
