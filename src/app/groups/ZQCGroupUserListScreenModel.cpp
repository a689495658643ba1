/*
 * Sends the member list's commands with this model itself as the weak responder; the caller's
 * model id is ignored and 0 goes out instead.
 */
#include "app/groups/ZQCGroupUserListScreenModel.h"

#include "app/imtransport/ZQCMessageCenter.h"

std::shared_ptr<ZQCGroupUserListScreenModel> ZQCGroupUserListScreenModel::create() {
    return std::shared_ptr<ZQCGroupUserListScreenModel>(new ZQCGroupUserListScreenModel());
}

bool ZQCGroupUserListScreenModel::send(int32_t command, int64_t /*modelID*/,
                                       const std::shared_ptr<base::Dictionary>& input) {
    return ZQCMessageCenter::sharedInstance()->sendMessage(command, 0, base::Value(input), base::weakFrom(*this));
}
