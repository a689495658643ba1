/*
 * Records in the database that a sent message has reached the server. A private or forum answer is
 * written at once, since its tables follow from the answer itself. A group answer first needs the
 * stored group row, so handleIMDBMessage queries it and handleIMDBResult does the writing once the
 * type is known. In both paths the save of the list row comes last, and its result finishes the
 * message.
 */
#include "app/imstore/ZQCIMDBMessageSendHandler.h"

#include "app/items/ZQCGroupMsgSendIDL.h"

#include "mxp/core/MXPExtensionKeyPath.h"

#include "platform/base/StringNumbers.h"

namespace {

// The row stored at sending time, now sent, under the server's id.
std::shared_ptr<base::Dictionary> sentRowAcknowledgement(const ZQCGroupMsgSendIDL& answer) {
    // A missing msgId or recordId is left out of the row rather than written as null; msg_state is
    // set in either case.
    auto row = base::Dictionary::create();
    if (answer.msgId)
        row->set("msgid", *answer.msgId);
    row->set("msg_state", 1);
    if (answer.recordId)
        row->set("recordId", *answer.recordId);
    return row;
}

} // namespace

bool ZQCIMDBMessageSendHandler::handleIMDBMessage(const std::shared_ptr<ZQCIMDBMsgHandlerInfo>& info) {
    auto item = rspItem(info);
    auto* db = store();
    if (!db)
        return false;
    // This cast has to come before the group one: a private answer also passes as a
    // ZQCGroupMsgSendIDL, as the calls below show, and would otherwise take the group path.
    if (auto personal = std::dynamic_pointer_cast<ZQCIMPersonalMsgSendIDL>(item)) {
        const int64_t userType = personal->toUserType ? base::longLongValue(*personal->toUserType) : 0;
        // User types 1 to 3 go to the forum tables. Any other type, or a missing one, which counts
        // as 0, goes to the user tables.
        const bool forum = userType >= 1 && userType <= 3;
        auto listRow = base::Dictionary::create();
        setColumn(*listRow, "uid", personal->toUid);
        setColumn(*listRow, "gid", personal->groupID);
        listRow->set("last_user_info", base::Value::null());
        if (forum) {
            db->saveMsgToForumUser(personal->toUid, sentRowAcknowledgement(*personal), {}, nullptr);
            db->saveInfoToForumUserList(listRow, delegate(), requestInfo(kSaveInfoToForumUserList, info));
        } else {
            // Saved without a delegate, so no result comes back for it; the list row saved next
            // carries the request info that finishes the message.
            db->saveMsgToUser(personal->toUid, sentRowAcknowledgement(*personal), {}, nullptr);
            db->saveInfoToUserList(listRow, delegate(), requestInfo(kSaveInfoToUserList, info));
        }
        return true;
    }
    auto group = std::dynamic_pointer_cast<ZQCGroupMsgSendIDL>(item);
    if (!group || !group->groupID)
        return false;
    db->getGroupInGroupList(base::Dictionary::create({{"gid", *group->groupID}}), delegate(),
                            requestInfo(kGetGroupInGroupList, info, group));
    return true;
}

void ZQCIMDBMessageSendHandler::handleIMDBResult(const base::Value& result,
                                                 const std::shared_ptr<base::Dictionary>& userInfo) {
    std::shared_ptr<ZQCIMDBMsgHandlerInfo> info;
    const auto method = answeredStep(userInfo, info);
    if (!method)
        return;
    // One of these saves is the last step of each path, so its answer finishes the message
    // whatever the result holds.
    if (*method == kSaveInfoToGroupList || *method == kSaveInfoToForumUserList || *method == kSaveInfoToUserList) {
        notifyHandleMessageFinished(info);
        return;
    }
    if (*method != kGetGroupInGroupList)
        return;
    // Random rooms and the notice record keep no sent rows.
    const int64_t type = base::longLongValue(MXPExtension::stringAtPath(result.dictionary(), "gtype", ""));
    auto answer = userInfo->lookup(kParamKey).objectAs<ZQCGroupMsgSendIDL>();
    auto* db = store();
    // Nothing more is saved in these cases, so the message has to be finished here.
    if (type == 7 || type == 8 || !answer || !db) {
        notifyHandleMessageFinished(info);
        return;
    }
    db->saveMsgToGroup(answer->groupID, sentRowAcknowledgement(*answer), {}, nullptr);
    auto listRow = base::Dictionary::create();
    setColumn(*listRow, "gid", answer->groupID);
    listRow->set("uid", int64_t{-1});
    listRow->set("user_info", base::Value::null());
    db->saveInfoToGroupList(listRow, delegate(), requestInfo(kSaveInfoToGroupList, info));
}
