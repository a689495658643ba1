#include "app/imtransport/ZQCMessageCenter.h"

#include "app/request/ZQCBaseModel.h"

void ZQCMessageCenter::install() {
    ZQCMessageChannel::install(sharedInstance());
}

bool ZQCMessageCenter::sendMessage(int64_t, const std::shared_ptr<ZQCBaseModel>& model, const base::Value&,
                                   const base::Value&) {
    if (model)
        model->loadInnerWithShotConnection();
    return false;
}

bool ZQCMessageCenter::sendMessage(int64_t, int64_t, const base::Value&, const std::weak_ptr<void>&) {
    return false;
}

void ZQCMessageCenter::cancelMessages(const void*) {
}
