/*
 * Supplies the responders for model ids 1000 and 1003, each registered with the factory as a maker
 * that returns one shared instance. The first passes an answer straight back to its asker; the
 * second turns pull answers into a cost record and notifications.
 */
#include "app/imtransport/ZQCIMOnlineModel.h"

#include "app/imtransport/ZQCIMManager.h"
#include "app/imtransport/ZQCIMModelFactory.h"
#include "app/imtransport/ZQCIMReliabilityMonitorManager.h"
#include "app/items/ZQCGroupMsgIDL.h"
#include "app/telemetry/ZQCPerformIMPullMsgCostLogData.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/StringNumbers.h"

const std::shared_ptr<ZQCIMOnlineModel>& ZQCIMOnlineModel::sharedInstance() {
    // The constructor is private, so make_shared could not reach it.
    static const std::shared_ptr<ZQCIMOnlineModel> instance(new ZQCIMOnlineModel());
    return instance;
}

void ZQCIMOnlineModel::registerModel() {
    ZQCIMModelFactory::registerModel(kModelID, [] { return sharedInstance(); });
}

void ZQCIMOnlineModel::handleMessage(const std::shared_ptr<ZQCMessageData>& message) {
    if (message)
        message->callAsker(message);
}

const std::shared_ptr<ZQCHeartbeatModel>& ZQCHeartbeatModel::sharedInstance() {
    static const std::shared_ptr<ZQCHeartbeatModel> instance(new ZQCHeartbeatModel());
    return instance;
}

void ZQCHeartbeatModel::registerModel() {
    ZQCIMModelFactory::registerModel(kModelID, [] { return sharedInstance(); });
}

void ZQCHeartbeatModel::handleMessage(const std::shared_ptr<ZQCMessageData>& message) {
    if (!message)
        return;
    auto& center = base::NotificationCenter::defaultCenter();
    // Tested before the item, so a failure is announced whatever rspItem holds.
    if (message->error) {
        center.post(kHeartbeatFailedNotification);
        return;
    }
    // An answer without an item, or with one of another command, ends here without a notification.
    if (!message->rspItem || message->rspItem->messageType != ZQCIMManager::kPullCommand)
        return;
    // A failed cast skips only the cost record; the notice times are still cleared and the
    // notification is still posted.
    if (auto pull = std::dynamic_pointer_cast<ZQCGroupMsgIDL>(message->rspItem)) {
        ZQCPerformIMPullMsgCostLogData record;
        record.cmd = message->messageType;
        record.downSize = static_cast<int64_t>(message->downloadSize);
        record.compressTime = base::doubleValue(message->dataDecompressTime.value_or(""));
        record.messageNum = pull->groupMsg ? static_cast<int32_t>(pull->groupMsg->count()) : 0;
        record.reqCost = message->dataArrivalTime - message->sendStartTime;
        record.dbTime = pull->dbCost;
        record.logPullMsgReqCosts();
    }
    ZQCIMReliabilityMonitorManager::sharedInstance()->notifyTimeInfo().clearNotifyTime();
    center.post(kGetGroupNewMessageNotification, message);
}
