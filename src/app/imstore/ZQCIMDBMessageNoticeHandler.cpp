/*
 * Gives a group its first row in the group list when a notice arrives for it. handleIMDBMessage
 * accepts the notice and asks the store for the group's rows; the notice travels in the request's
 * user info to handleIMDBResult, which writes a row if the query came back empty. The handler
 * keeps no state of its own between the two steps.
 */
#include "app/imstore/ZQCIMDBMessageNoticeHandler.h"

#include "app/items/ZQCIMOnlineIDL.h"

#include "mxp/core/MXPExtensionKeyPath.h"

#include "platform/base/StringNumbers.h"

namespace {

constexpr int64_t kNoticePrivateChatAggregate = 6;

} // namespace

bool ZQCIMDBMessageNoticeHandler::handleIMDBMessage(const std::shared_ptr<ZQCIMDBMsgHandlerInfo>& info) {
    if (!info || !store())
        return false;
    // A message without msgData came as a push, so its item is taken from pushItem.
    auto item = info->msgData ? info->msgData->rspItem : info->pushItem;
    auto notice = std::dynamic_pointer_cast<ZQCIMNewMessageNoticeIDL>(item);
    if (!notice || !notice->groupId || !notice->groupType ||
        base::longLongValue(*notice->groupType) != kNoticePrivateChatAggregate)
        return false;
    // Rows, not the first row: a failed query must not pass for a missing
    // row, or a stored cursor would be moved back.
    store()->getMutiGroupInGroupList(base::Dictionary::create({{"gid", *notice->groupId}}), delegate(),
                                     requestInfo(kGetGroupInGroupList, info, notice));
    return true;
}

void ZQCIMDBMessageNoticeHandler::handleIMDBResult(const base::Value& result,
                                                   const std::shared_ptr<base::Dictionary>& userInfo) {
    std::shared_ptr<ZQCIMDBMsgHandlerInfo> info;
    if (!groupRowsAnswered(userInfo, info))
        return;
    auto rows = result.array();
    auto notice = userInfo->lookup(kParamKey).objectAs<ZQCIMNewMessageNoticeIDL>();
    // A message id of 0 or less names no message before it.
    const int64_t msgId = notice && notice->msgID ? base::longLongValue(*notice->msgID) : 0;
    // Only an empty answer leads to a new row. A failed query, a stored row or an unusable id ends
    // the message here, as no save will follow to report back.
    if (!rows || !rows->empty() || msgId <= 0 || !store()) {
        notifyHandleMessageFinished(info);
        return;
    }
    // The cursor is the message id times 100, less 100: a notice for message 5 stores 400, one
    // message below its own 500.
    auto row = base::Dictionary::create({
        {"gid", *notice->groupId},
        {"gtype", *notice->groupType},
        {"last_msgid", std::to_string(msgId * 100 - 100)},
        {"gstatus", "1"},
    });
    store()->saveInfoToGroupList(row, delegate(), requestInfo(kSaveInfoToGroupList, info));
}
