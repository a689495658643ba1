// The private screen's outgoing messages on the private send command, the
// reply digest that goes out before the first of them, the message group
// they all name, and the read position reported after every load.
#include "app/chat/ZQCIMUserChatViewController.h"

#include "app/chat/ZQCIMChatSendInput.h"

#include "app/imchat/ZQCChatReadMsgReportManager.h"
#include "app/imchat/ZQCIMChatInfo.h"
#include "app/imchat/ZQCIMChatModelManager.h"
#include "app/imchat/ZQCIMChatMsgUtility.h"
#include "app/imtransport/ZQCMessageCenter.h"
#include "app/items/ZQCIMChatResultItems.h"
#include "app/items/ZQCIMMsgItem.h"
#include "app/items/ZQCReplyItem.h"
#include "app/request/ZQCMessageData.h"
#include "app/services/ZQCIMGroupSendMsgModel.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/StringFormat.h"

#include <algorithm>

namespace {

// Given to the card made in handleDigestMessage, and to a card in checkSendDigest that has no
// msgType of its own.
constexpr const char* kDigestMsgType = "23";

// Where a visit came from, named once with its first message.
const char* stTypeOfSource(int64_t sourceType) {
    // Each send sets the source to 0 afterwards, which lands in the default. A visit with source 1
    // therefore sends "message_tab" once and "continuous" from then on.
    switch (sourceType) {
    case 1:
        return "message_tab";
    case 2:
        return "personal_center";
    case 3:
        return "message_tab_kj";
    case 4:
        return "aio";
    default:
        return "continuous";
    }
}

// The store answers "0" while the account has no message group yet.
bool groupIdKnown(const std::optional<std::string>& groupId) {
    return groupId && !groupId->empty() && *groupId != "0";
}

} // namespace

std::string ZQCIMUserChatViewController::toUserType(bool digest) const {
    // Gives "4" for an official account, "9" for the digest of a chat entered with type 5, and "0"
    // otherwise. Ordinary messages of that type 5 chat pass false and still get "0".
    if (enterIMChatType() == kEnterOfficialAccount)
        return base::format("%ld", 4L);
    if (digest && enterIMChatType() == kEnterDigestToNotice)
        return "9";
    return base::format("%ld", 0L);
}

void ZQCIMUserChatViewController::sendMessage(const base::Value& message, int32_t mediaType,
                                              const std::shared_ptr<base::Dictionary>& extraInfo) {
    if (!chatInfo_ || !chatInfo_->chatObjId)
        return;
    // Must run before the message's own send, or the quoted reply would follow the message it
    // introduces. A digest sent here also takes the visit's st_type, leaving "continuous" for the
    // message.
    checkSendDigest();
    // The group may still be unknown here and then becomes an empty string; sendWithGroupId writes
    // the final "groupId" just before the message leaves.
    const ZQCIMChatSendTarget target{chatInfo_->chatType, getUploadNameSpaceId().value_or(""), *chatInfo_->chatObjId,
                                     toUserType(false)};
    sendMessage(ZQCIMChatSendInput::inputFor(target, mediaType, message, extraInfo));
}

void ZQCIMUserChatViewController::sendMessage(const std::shared_ptr<base::Dictionary>& input) {
    if (!input)
        return;
    // Works on a copy, so the "st_type" and "groupId" set below don't appear in the caller's
    // dictionary.
    auto sent = std::make_shared<base::Dictionary>(*input);
    sent->set("st_type", std::string(stTypeOfSource(sourceType())));
    setSourceType(0);
    if (!groupIdKnown(privateMsgGroupId_)) {
        // Goes out once the store has answered for the message group.
        waitingSends_.push_back(std::move(sent));
        // The message is queued before the lookup starts, so even an answer given during this call
        // would find it. If a lookup is already out, no second one starts.
        getUploadNameSpaceId();
        return;
    }
    sendWithGroupId(std::move(sent));
}

void ZQCIMUserChatViewController::sendWithGroupId(std::shared_ptr<base::Dictionary> input) {
    // An account without a message group yet names none; the service makes it.
    input->set("groupId", privateMsgGroupId_.value_or("0"));
    const std::string recordId = input->lookup("recordId").stringOr();
    const bool queued = ZQCMessageCenter::sharedInstance()->sendMessage(
        ZQCIMChatMsgUtility::getSendMessageCmdType(ZQCIMChatInfo::kChatPrivate), ZQCIMGroupSendMsgModel::kModelID,
        base::Value(input), std::weak_ptr<ZQCIMUserChatViewController>(base::weakFrom(*this)));
    // Never left sending when the long connection would not take it.
    if (!queued)
        markFailed(recordId, true);
}

void ZQCIMUserChatViewController::checkSendDigest() {
    auto list = messageList();
    if (!list || list->empty() || !chatInfo_ || !chatInfo_->chatObjId)
        return;
    const auto n = static_cast<int64_t>(list->size());
    // Looks back over one page at most: with a page of 20, a list of 50 is searched from row 49
    // down to 30, and a list of 5 from row 4 down to 0.
    const int64_t lowest = std::max<int64_t>(n - ZQCIMChatModelManager::messagePageNum(), 0);
    std::shared_ptr<ZQCIMMsgItem> digest;
    for (int64_t row = n - 1; row >= lowest && !digest; --row) {
        const auto& item = (*list)[static_cast<size_t>(row)];
        // Only a local or failed card qualifies, so one in another state is passed over. The
        // newest match ends the loop.
        if (item->mediaType == ZQCIMMsgItem::kMediaChatTipCard &&
            (item->sendingStatus == ZQCIMMsgItem::kStatusFailed ||
             item->sendingStatus == ZQCIMMsgItem::kStatusLocalCard))
            digest = item;
    }
    if (!digest)
        return;
    // Sending before it goes, so a second message never sends it again.
    digest->sendingStatus = ZQCIMMsgItem::kStatusSending;
    auto input = base::Dictionary::create({{"groupId", getUploadNameSpaceId().value_or("")},
                                           {"toUid", *chatInfo_->chatObjId},
                                           {"msgType", digest->msgType.value_or(kDigestMsgType)},
                                           {"content", digest->sendText.value_or("")},
                                           {"duration", "0"},
                                           {"recordId", digest->recordId.value_or("")},
                                           {"toUserType", toUserType(true)}});
    // This overload doesn't call checkSendDigest, so sending the card from here can't recurse.
    sendMessage(input);
    chatModelManager()->saveItem(digest, chatInfo_);
}

void ZQCIMUserChatViewController::handleDigestMessage() {
    // Only an empty conversation gets the card, so once the list holds a message a further call
    // adds none.
    if (!replyItem_ || messageListCount() > 0)
        return;
    auto reply = replyItem_->replyItemPaseToDic();
    if (!reply)
        return;
    createIMMsgItemWithContent(
        base::Array::create({base::Value(reply)}), kDigestMsgType, ZQCIMMsgItem::kMediaChatTipCard,
        base::Dictionary::create({{ZQCIMChatModelManager::kCreateMsgItemKey, std::string(kSendDigestKey)}}));
}

// The message group.

void ZQCIMUserChatViewController::lookUpPrivateMsgGroupId() {
    // The flag is cleared with the group, because getUploadNameSpaceId would otherwise start no
    // new lookup while an earlier one is unanswered.
    privateMsgGroupId_.reset();
    lookingUpGroupId_ = false;
    getUploadNameSpaceId();
}

std::optional<std::string> ZQCIMUserChatViewController::getUploadNameSpaceId() {
    // Returns what is known now, which may be nothing or "0", without waiting for the store. The
    // flag allows one lookup at a time and is set before the call, so an answer given during it
    // can still clear the flag.
    if (!groupIdKnown(privateMsgGroupId_) && !lookingUpGroupId_ && chatModelManager()) {
        lookingUpGroupId_ = true;
        chatModelManager()->getPrivateUserMsgGroupId(
            chatInfo_, std::weak_ptr<ZQCIMServiceDelegate>(base::weakFrom(*this)),
            base::Dictionary::create({{"method", std::string(kGetPrivateUserMsgGroupIdMethod)}}));
    }
    return privateMsgGroupId_;
}

void ZQCIMUserChatViewController::handleIMDBResult(const base::Value& result,
                                                   const std::shared_ptr<base::Dictionary>& userInfo) {
    ZQCIMChatViewController::handleIMDBResult(result, userInfo);
    const std::string* method = userInfo ? userInfo->lookup("method").string() : nullptr;
    if (!method || *method != kGetPrivateUserMsgGroupIdMethod)
        return;
    // Cleared on any answer, so after a "0" the next caller asks the store again.
    lookingUpGroupId_ = false;
    if (const std::string* groupId = result.string())
        privateMsgGroupId_ = *groupId;
    // handleAfterLoadMsg may have handed the report an unknown group, so the answer is passed on
    // here.
    if (readMsgReport_)
        readMsgReport_->setUploadNameSpaceId(privateMsgGroupId_);
    // Whatever the answer, nothing waits for ever.
    auto waiting = std::move(waitingSends_);
    // The loop walks a local list, so a message queued meanwhile waits for the next answer instead
    // of changing the list being walked.
    waitingSends_.clear();
    for (auto& input : waiting)
        sendWithGroupId(std::move(input));
}

void ZQCIMUserChatViewController::handleAfterLoadMsg() {
    if (!showsLocation() || !readMsgReport_ || !chatModelManager())
        return;
    // Prefers the last message received; the last message of either side is used only when there
    // is none.
    auto item = chatModelManager()->lastReceivedMsgIdItem();
    if (!item)
        item = chatModelManager()->lastMsgIdItem();
    if (!item)
        return;
    readMsgReport_->setUploadNameSpaceId(getUploadNameSpaceId());
    readMsgReport_->reportLastReadMsgID(item->msgId);
}

// Answers.

void ZQCIMUserChatViewController::handleMessage(const std::shared_ptr<ZQCMessageData>& message) {
    if (!message)
        return;
    // Location answers are not passed on to the chat screen. A failed or empty one keeps the
    // previous lbsInfo_, so the line doesn't lose the place it showed.
    if (message->messageType == kLocationCommand) {
        auto answer = std::dynamic_pointer_cast<ZQCIMLBSInfoItem>(message->rspItem);
        if (!message->error && answer && answer->lbsInfo)
            lbsInfo_ = answer->lbsInfo;
    } else {
        if (message->messageType == 205001 && ZQCIMChatSendInput::isGameShare(*message))
            base::NotificationCenter::defaultCenter().post(kGameShareUpdateNotification, message);
        ZQCIMChatViewController::handleMessage(message);
    }
    updateLBS();
}
