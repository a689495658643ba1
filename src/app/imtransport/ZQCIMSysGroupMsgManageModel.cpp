/*
 * Sends a deletion through the message centre and passes its outcome to the delegate.
 * requestDelMsg keeps the record and raises isDeleting_, which blocks further requests until
 * handleMessage or cancelAllMessage lowers it.
 */
#include "app/imtransport/ZQCIMSysGroupMsgManageModel.h"

#include "app/imtransport/ZQCIMGroupModelSupport.h"
#include "app/imtransport/ZQCMessageCenter.h"

const std::shared_ptr<ZQCIMSysGroupMsgManageModel>& ZQCIMSysGroupMsgManageModel::sharedInstance() {
    // The constructor is protected, which std::make_shared cannot reach. Shared ownership is
    // needed because send hands out a weak reference to this object.
    static const std::shared_ptr<ZQCIMSysGroupMsgManageModel> instance(new ZQCIMSysGroupMsgManageModel());
    return instance;
}

bool ZQCIMSysGroupMsgManageModel::send(const std::shared_ptr<base::Dictionary>& input) {
    return ZQCMessageCenter::sharedInstance()->sendMessage(kCommand, kModelID, base::Value(input),
                                                           base::weakFrom(*this));
}

bool ZQCIMSysGroupMsgManageModel::requestDelMsg(const std::shared_ptr<ZQCIMSysGroupMsgDelReqData>& record) {
    if (isDeleting_ || !record || !record->groupId || record->groupId->empty() || !record->msgIds ||
        record->msgIds->empty())
        return false;
    delReqData_ = record;
    if (!send(record->getPropDic()))
        return false;
    // Raised only once the send was accepted; a refused send leaves the next request free to run.
    isDeleting_ = true;
    return true;
}

void ZQCIMSysGroupMsgManageModel::cancelAllMessage() {
    ZQCMessageCenter::sharedInstance()->cancelMessages(this);
    delReqData_.reset();
    isDeleting_ = false;
    // The delegate goes too, so a screen must set itself again before its next request.
    delegate.reset();
}

void ZQCIMSysGroupMsgManageModel::handleMessage(const std::shared_ptr<ZQCMessageData>& message) {
    auto listener = delegate.lock();
    if (message && !message->error) {
        if (listener)
            listener->handleDelSuccess();
    } else if (listener) {
        listener->handleDelFailed(message ? ZQCIMGroupModelSupport::userMessage(*message) : std::nullopt);
    }
    // Lowered after the listener was told, so a new deletion requested from inside its callback is
    // still refused.
    isDeleting_ = false;
}

void ZQCIMSysGroupMsgManageModel::resetForTesting() {
    delegate.reset();
    delReqData_.reset();
    isDeleting_ = false;
}
