/*
 * Carries a read position to the server and keeps the confirmed one in memory. loadLastReadMsgID
 * asks the store for the saved position; reportLastReadMsgID filters out old ones and, until the
 * store has answered, only remembers the newest. reportMsgID sends or parks a position, and
 * handleMessage moves lastReadMsgID_ once the server has confirmed it. updateLastReadMsgID writes
 * it to the store, which no other method here triggers.
 */
#include "app/imchat/ZQCChatReadMsgReportManager.h"

#include "app/imchat/ZQCIMChatInfo.h"
#include "app/imstore/ZQCIMService.h"
#include "app/imtransport/ZQCMessageCenter.h"
#include "app/items/ZQCGroupMsgSendIDL.h"

#include "platform/base/StringNumbers.h"

namespace {

int64_t readIdValue(const std::optional<std::string>& id) {
    return id ? base::longLongValue(*id) : 0;
}

} // namespace

std::shared_ptr<ZQCChatReadMsgReportManager>
ZQCChatReadMsgReportManager::initWithChatInfo(std::shared_ptr<ZQCIMChatInfo> chatInfo) {
    if (!chatInfo)
        return nullptr;
    return std::shared_ptr<ZQCChatReadMsgReportManager>(new ZQCChatReadMsgReportManager(std::move(chatInfo)));
}

ZQCChatReadMsgReportManager::ZQCChatReadMsgReportManager(std::shared_ptr<ZQCIMChatInfo> chatInfo)
    : chatInfo_(std::move(chatInfo)) {
}

ZQCChatReadMsgReportManager::~ZQCChatReadMsgReportManager() {
    ZQCMessageCenter::sharedInstance()->cancelMessages(this);
}

// The waiting id is moved into a temporary first, since reportMsgID clears waitingReport_ while it
// still needs its argument.
void ZQCChatReadMsgReportManager::setUploadNameSpaceId(std::optional<std::string> groupId) {
    uploadNameSpaceId_ = std::move(groupId);
    // Nothing was sent while it waited, so it is still the newest position.
    if (waitingReport_ && groupIdKnown())
        reportMsgID(std::optional<std::string>(std::move(waitingReport_)));
}

void ZQCChatReadMsgReportManager::loadLastReadMsgID() {
    ZQCIMService::sharedInstance()->loadReportReadMsgLastID(chatInfo_->chatObjId, base::weakFrom(*this),
                                                            base::Dictionary::create({{"method", kLoadMethod}}));
}

void ZQCChatReadMsgReportManager::handleIMDBResult(const base::Value& result,
                                                   const std::shared_ptr<base::Dictionary>& userInfo) {
    if (!userInfo || userInfo->lookup("method").stringOr() != kLoadMethod)
        return;
    // Set even when nothing is stored: from here on, new positions go to reportMsgID instead of
    // being held.
    hasQueryFromDB_ = true;
    // An empty column is no stored position.
    const auto* stored = result.string();
    if (!stored || stored->empty())
        return;
    // A stored 70000 replaces a held 50000 and nothing is sent; with 30000 stored, the held 50000
    // is newer and is reported.
    if (base::longLongValue(*stored) >= readIdValue(lastReadMsgID_))
        lastReadMsgID_ = *stored;
    else
        reportMsgID(lastReadMsgID_);
}

void ZQCChatReadMsgReportManager::reportLastReadMsgID(const std::optional<std::string>& msgId) {
    if (!msgId || msgId->empty() || base::longLongValue(*msgId) <= readIdValue(lastReadMsgID_))
        return;
    // lastReadMsgID_ stays put when a report goes out; the answer in handleMessage moves it, so an
    // unanswered position can be reported again.
    if (hasQueryFromDB_)
        reportMsgID(msgId);
    else
        lastReadMsgID_ = msgId;
}

void ZQCChatReadMsgReportManager::reportMsgID(const std::optional<std::string>& msgId) {
    if (!msgId || msgId->empty())
        return;
    if (!groupIdKnown()) {
        // Only the highest position is worth keeping, as it covers the lower ones.
        if (readIdValue(msgId) > readIdValue(waitingReport_))
            waitingReport_ = msgId;
        return;
    }
    waitingReport_.reset();
    // The id goes out divided by 100, so 1234500 is sent as 12345, and handleMessage multiplies by
    // 100 to undo it.
    auto input = base::Dictionary::create({
        {"groupId", *uploadNameSpaceId_},
        {"toUid", chatInfo_->chatObjId},
        {"toUserType", "0"},
        {"msgId", std::to_string(base::longLongValue(*msgId) / 100)},
        {"msgType", "22"},
    });
    ZQCMessageCenter::sharedInstance()->sendMessage(kCommitReceivedCmd, 0, base::Value(input), base::weakFrom(*this));
}

void ZQCChatReadMsgReportManager::handleMessage(const std::shared_ptr<ZQCMessageData>& message) {
    if (!message || message->error || !std::dynamic_pointer_cast<ZQCCommitReceivedMsgIDL>(message->rspItem))
        return;
    const auto* request = message->reqParm.dictionaryView();
    if (!request)
        return;
    // The confirmed id is read from the request that was sent, not from the answer.
    const int64_t confirmed = base::longLongValue(request->lookup("msgId").stringOr()) * 100;
    // Should answers come out of order, a lower one must not move the position back.
    if (confirmed > readIdValue(lastReadMsgID_))
        lastReadMsgID_ = std::to_string(confirmed);
}

void ZQCChatReadMsgReportManager::updateLastReadMsgID() {
    ZQCIMService::sharedInstance()->updateReportLastMsgID(lastReadMsgID_, chatInfo_->chatObjId, {}, nullptr);
}

bool ZQCChatReadMsgReportManager::groupIdKnown() const {
    // The store answers "0" while the user has no private-message group.
    return uploadNameSpaceId_ && !uploadNameSpaceId_->empty() && *uploadNameSpaceId_ != "0";
}
