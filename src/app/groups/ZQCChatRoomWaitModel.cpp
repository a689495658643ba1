/*
 * Runs the waiting side of a random chat room: it enters, queries and leaves the room, follows who
 * comes and goes, and tells its delegate when the chat may start. Answers reach handleMessage,
 * pushed group messages come through the notification observer and database results through
 * handleIMDBResult. All three work on the same record: lastGroupID_ names the current room,
 * enterChatRoomIDL_ describes it and lastMsgID_ marks where its messages begin. The start is
 * reached by a full count, by a query status of "1" or by event 203, and it needs a delegate that
 * takes it.
 */
#include "app/groups/ZQCChatRoomWaitModel.h"

#include "app/groups/ZQCIMRandomChatRoomManager.h"
#include "app/groups/ZQCGroupSafeValues.h"
#include "app/imchat/ZQCIMChatMsgUtility.h"
#include "app/imstore/ZQCIMService.h"
#include "app/imtransport/ZQCIMOnlineModel.h"
#include "app/imtransport/ZQCMessageCenter.h"
#include "app/items/ZQCGroupMsgIDL.h"
#include "app/items/ZQCIMGroupItem.h"
#include "app/items/ZQCIMGroupResultItems.h"
#include "app/items/ZQCIMMsgItem.h"
#include "app/items/ZQCIMMsgUserItem.h"
#include "app/request/ZQCMessageData.h"

#include "platform/base/Clock.h"
#include "platform/base/Json.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/base/StringFormat.h"
#include "platform/base/StringNumbers.h"

#include <cstdio>
#include <set>

namespace {

// A count of the room, given as text or as a number.
int64_t roomCount(const base::Value& value) {
    if (value.isString())
        return base::longLongValue(value.stringOr());
    return value.isNumber() ? value.int64Value() : 0;
}

int64_t roomCount(const std::optional<std::string>& text) {
    return text ? base::longLongValue(*text) : 0;
}

// 24 bytes are enough: the longest 64-bit value has 20 characters including its sign.
std::string roomDecimal(int64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
    return text;
}

// Uses the same keys for each person, with an empty string for a missing field, so the delegate
// needs no null checks on them.
std::shared_ptr<base::Dictionary> personDictionary(const ZQCIMMsgUserItem& user) {
    return base::Dictionary::create({{"userId", base::Value(user.userId.value_or(""))},
                                     {"userName", base::Value(user.userName.value_or(""))},
                                     {"portrait", base::Value(user.portrait.value_or(""))}});
}

// Entries that are not user items are skipped, and a null list gives an empty result.
std::vector<std::shared_ptr<ZQCIMMsgUserItem>> roomUsers(const std::shared_ptr<base::Array>& list) {
    std::vector<std::shared_ptr<ZQCIMMsgUserItem>> users;
    if (!list)
        return users;
    for (const auto& value : *list) {
        if (auto user = value.objectAs<ZQCIMMsgUserItem>())
            users.push_back(user);
    }
    return users;
}

} // namespace

std::shared_ptr<ZQCChatRoomWaitModel> ZQCChatRoomWaitModel::create() {
    return std::shared_ptr<ZQCChatRoomWaitModel>(new ZQCChatRoomWaitModel());
}

// The id "0" stands for being in no room.
ZQCChatRoomWaitModel::ZQCChatRoomWaitModel() : lastGroupID_("0") {
}

ZQCChatRoomWaitModel::~ZQCChatRoomWaitModel() {
    // No random room stays in the conversation list once its screen is gone.
    ZQCIMService::sharedInstance()->delRowInGroupListByGroupType(
        std::string(ZQCIMRandomChatRoomManager::kRoomGroupType), {}, nullptr);
    ZQCMessageCenter::sharedInstance()->cancelMessages(this);
}

// A sender_ that has been set takes the place of the message centre, and its result is returned as
// it is. Otherwise the answer is addressed to a weak pointer, so a pending request does not keep
// the model alive.
bool ZQCChatRoomWaitModel::send(int64_t cmd, std::shared_ptr<base::Dictionary> input) {
    const base::Value request(std::move(input));
    if (sender_)
        return sender_(cmd, request);
    return ZQCMessageCenter::sharedInstance()->sendMessage(cmd, 0, request, base::weakFrom(*this));
}

// The room held so far is named in the request: after room 7 it sends "7", and the first time it
// sends "0". The id must be read before it is reset, and until the answer arrives exitRoomChatRoom
// has nothing to leave.
void ZQCChatRoomWaitModel::requestAddChatRoom() {
    if (!lastGroupID_)
        lastGroupID_ = "0";
    send(kEnterCommand, base::Dictionary::create({{"lastGroupId", base::Value(*lastGroupID_)}}));
    // In no room until the answer names one.
    lastGroupID_ = "0";
}

// Sends nothing for a null or empty id or for "0". The id is kept after sending, so a second call
// would send the request again.
void ZQCChatRoomWaitModel::exitRoomChatRoom(bool freeze) {
    if (!ZQCGroupSafeValues::filled(lastGroupID_) || *lastGroupID_ == "0")
        return;
    send(kQuitCommand, base::Dictionary::create(
                           {{"groupId", base::Value(*lastGroupID_)}, {"needFreeze", base::Value(freeze ? "1" : "0")}}));
}

void ZQCChatRoomWaitModel::requestChatRoomInfo() {
    if (!lastGroupID_)
        return;
    send(kQueryCommand, base::Dictionary::create({{"groupId", base::Value(*lastGroupID_)}}));
}

// The local record is not touched here; handleMessage copies the new title and content once the
// service has answered without an error.
void ZQCChatRoomWaitModel::updateTopicWithContent(const std::string& title, const std::string& content) {
    if (!lastGroupID_)
        return;
    send(kTopicCommand, base::Dictionary::create({{"groupId", base::Value(*lastGroupID_)},
                                                  {"title", base::Value(title)},
                                                  {"content", base::Value(content)}}));
}

void ZQCChatRoomWaitModel::addObserver() {
    // Pushed messages are seen only between addObserver and removeObserver, since neither the
    // constructor nor the destructor here calls them.
    base::NotificationCenter::defaultCenter().addObserverSafely(
        base::weakFrom(*this), ZQCHeartbeatModel::kGetGroupNewMessageNotification, nullptr,
        [this](const base::Notification& notification) { handleGroupMessageGetNotification(notification); });
}

void ZQCChatRoomWaitModel::removeObserver() {
    base::NotificationCenter::defaultCenter().removeObserver(base::weakFrom(*this));
}

void ZQCChatRoomWaitModel::cancelRequestMessage() {
    ZQCMessageCenter::sharedInstance()->cancelMessages(this);
}

// Dropping the delegate also silences a delayed start that is already scheduled, because that
// start looks the delegate up again when it fires.
void ZQCChatRoomWaitModel::cancleMessageAndSetDelegateNil() {
    cancelRequestMessage();
    delegate_.reset();
}

void ZQCChatRoomWaitModel::handleMessage(const std::shared_ptr<ZQCMessageData>& message) {
    if (!message)
        return;
    const int64_t cmd = message->messageType;
    // A failed query is not reported to the delegate; it goes on to handleQueryAnswer, which
    // ignores it. Errors of the other commands end here.
    if (message->error && cmd != kQueryCommand) {
        if (auto target = delegate())
            target->dataReturnFailtureWithError(*message->error, cmd);
        return;
    }
    switch (cmd) {
    case kEnterCommand:
        return handleEnterAnswer(message);
    case kTopicCommand:
        // The new topic is read back from the request that was sent, so the record takes exactly
        // the title and content that were accepted.
        if (const auto* request = message->reqParm.dictionaryView(); request && enterChatRoomIDL_) {
            enterChatRoomIDL_->title = request->lookup("title").stringOr();
            enterChatRoomIDL_->content = request->lookup("content").stringOr();
        }
        return;
    case kQueryCommand:
        return handleQueryAnswer(message);
    default:
        return;
    }
}

void ZQCChatRoomWaitModel::handleEnterAnswer(const std::shared_ptr<ZQCMessageData>& message) {
    auto room = std::dynamic_pointer_cast<ZQCEnterChatRoomIDL>(message->rspItem);
    if (room) {
        // The room and its id are stored before the delegate is told, so the delegate can already
        // read them in its callback.
        enterChatRoomIDL_ = room;
        lastGroupID_ = room->groupID;
    }
    if (auto target = delegate())
        target->dataReturnSucessWithMessageType(kEnterCommand);
    if (!room)
        return;
    // The list row counts message ids in hundredths: a last id of 57 is stored as "5700", and a
    // missing or zero one as "100".
    const int64_t lastId = roomCount(room->lastID);
    auto row = base::Dictionary::create({{"gid", base::Value(room->groupID.value_or(""))},
                                         {"gtype", base::Value(ZQCIMRandomChatRoomManager::kRoomGroupType)},
                                         {"last_msgid", base::Value(roomDecimal(lastId > 0 ? lastId * 100 : 100))},
                                         {"gstatus", base::Value("1")}});
    // Kept unscaled; handleGroupMessageGetNotification multiplies it by 100 itself.
    lastMsgID_ = room->lastID;
    auto* store = ZQCIMService::sharedInstance().get();
    // Old random rooms are removed before the new row is saved. In the other order the delete,
    // which goes by group type, would take the new row as well.
    store->delRowInGroupListByGroupType(std::string(ZQCIMRandomChatRoomManager::kRoomGroupType), {}, nullptr);
    // The start rule is checked when this save reports back under kSaveMethod, so a room that is
    // full on entry starts only after its row was handed to the store.
    store->saveInfoToGroupList(row, base::weakFrom(*this),
                               base::Dictionary::create({{"method", base::Value(kSaveMethod)}}));
}

void ZQCChatRoomWaitModel::handleQueryAnswer(const std::shared_ptr<ZQCMessageData>& message) {
    // A failed query, or one about a room left since, says nothing about
    // this room: the record and the watermark stay.
    auto info = std::dynamic_pointer_cast<ZQCQueryChatRoomInfoIDL>(message->rspItem);
    const auto* request = message->reqParm.dictionaryView();
    // The id in the request is compared with the current room. While a new entry is pending
    // lastGroupID_ is "0", so a late answer about room 7 is dropped.
    if (message->error || !info || !enterChatRoomIDL_ || !request ||
        request->lookup("groupId").stringOr() != lastGroupID_.value_or(""))
        return;
    enterChatRoomIDL_->maxUserNum = info->maxUserNum;
    enterChatRoomIDL_->userNum = info->userNum;
    enterChatRoomIDL_->title = info->title;
    enterChatRoomIDL_->content = info->content;
    // Must run while the record still holds the list known so far, since the comers and leavers
    // are found by comparing the two.
    mergeUserListWithUserList(info->userList);
    lastMsgID_ = info->lastMsgId;
    // Status "1" starts the chat whatever the counts say; with another status the counts decide.
    if (info->status == std::optional<std::string>("1"))
        return peopleAttendanceStartChat();
    checkStartRule();
}

void ZQCChatRoomWaitModel::checkStartRule() {
    if (!enterChatRoomIDL_)
        return;
    const int64_t users = roomCount(enterChatRoomIDL_->userNum);
    // The zero test matters: when both counts are missing they are read as 0 and would otherwise
    // look like a full room.
    if (users != 0 && users == roomCount(enterChatRoomIDL_->maxUserNum))
        peopleAttendanceStartChat();
}

// Compares user ids only. With a and b known and b and c in the new list, a is reported as left
// and then c as entered, while b causes no call.
void ZQCChatRoomWaitModel::mergeUserListWithUserList(const std::shared_ptr<base::Array>& userList) {
    const auto fresh = roomUsers(userList);
    // An empty list is taken as no news, not as everybody having left.
    if (fresh.empty())
        return;
    const auto known = roomUsers(enterChatRoomIDL_ ? enterChatRoomIDL_->userList : nullptr);
    std::set<std::string> freshIds;
    std::set<std::string> knownIds;
    for (const auto& user : fresh)
        freshIds.insert(user->userId.value_or(""));
    for (const auto& user : known)
        knownIds.insert(user->userId.value_or(""));
    auto target = delegate();
    if (!target)
        return;
    for (const auto& user : known) {
        if (!freshIds.count(user->userId.value_or("")))
            target->leaveOnePeopleWithDic(personDictionary(*user));
    }
    for (const auto& user : fresh) {
        if (!knownIds.count(user->userId.value_or("")))
            target->enterOneNewPeopleWithDic(personDictionary(*user));
    }
}

// A pull can carry messages for several groups; just the blocks of the current room are read.
// Ordinary messages are saved, and those of type "11" are treated as events.
void ZQCChatRoomWaitModel::handleGroupMessageGetNotification(const base::Notification& notification) {
    auto envelope = notification.objectAs<ZQCMessageData>();
    auto pulled = envelope ? std::dynamic_pointer_cast<ZQCGroupMsgIDL>(envelope->rspItem) : nullptr;
    if (!pulled || !pulled->groupMsg || !ZQCGroupSafeValues::filled(lastGroupID_))
        return;
    // A room entered at last id 57 gives 5700: message 5699 is older than the entry and skipped,
    // 5700 itself still counts.
    const int64_t watermark = roomCount(lastMsgID_) * 100;
    for (const auto& blockValue : *pulled->groupMsg) {
        auto block = blockValue.objectAs<ZQCIMGroupItem>();
        if (!block || block->groupId != lastGroupID_ || !block->msgList)
            continue;
        for (const auto& messageValue : *block->msgList) {
            auto message = messageValue.objectAs<ZQCIMMsgItem>();
            if (!message || roomCount(message->msgId) < watermark)
                continue;
            if (message->msgType != std::optional<std::string>("11"))
                ZQCIMRandomChatRoomManager::sharedInstance()->saveMsg(message, lastGroupID_);
            else
                handleSystemEvent(message);
        }
    }
}

void ZQCChatRoomWaitModel::handleSystemEvent(const std::shared_ptr<ZQCIMMsgItem>& message) {
    // Only the service speaks for the room: an event with a member as its
    // sender starts, fills or empties nothing.
    const std::string sender = message->userId.value_or("");
    // Empty content is dropped as well; a missing sender and the sender "0" both stand for the
    // service.
    if (!ZQCGroupSafeValues::filled(message->content) || !(sender.empty() || sender == "0"))
        return;
    const auto content = ZQCIMChatMsgUtility::convertContent2Dic(message->content);
    if (!content)
        return;
    const int64_t eventId = roomCount(content->lookup("eventId"));
    // An event without parameters gets an empty dictionary, so the lookups below give zero counts
    // and the delegate never receives null from here.
    auto event = content->lookup("eventParam").dictionary();
    if (!event)
        event = base::Dictionary::create();
    const int64_t userNum = roomCount(event->lookup("userNum"));
    const int64_t maxUserNum = roomCount(event->lookup("maxUserNum"));
    // Counted before the delegate hears of the event, so a change the delegate makes to the list
    // does not show in this number.
    const auto listed = static_cast<int64_t>(
        enterChatRoomIDL_ && enterChatRoomIDL_->userList ? enterChatRoomIDL_->userList->count() : 0);
    auto& manager = *ZQCIMRandomChatRoomManager::sharedInstance();
    switch (eventId) {
    // Somebody came in. This event is not saved. With 2 listed and a userNum of 3 the room is
    // queried again, and if maxUserNum is 3 too the start is scheduled at once without waiting for
    // that answer.
    case 201: {
        auto target = delegate();
        if (!target || !target->takesPeopleEvents())
            return;
        target->enterOneNewPeopleWithDic(event);
        if (userNum != listed)
            requestChatRoomInfo();
        if (maxUserNum == userNum && userNum != 0)
            peopleAttendanceStartChat();
        return;
    }
    // Somebody left. The message is saved first, so it is kept even when no delegate takes people
    // events.
    case 202: {
        manager.saveMsg(message, lastGroupID_);
        auto target = delegate();
        if (!target || !target->takesPeopleEvents())
            return;
        target->leaveOnePeopleWithDic(event);
        // A userNum of 0, which is also what a missing count becomes, starts no query.
        if (userNum != listed && userNum != 0)
            requestChatRoomInfo();
        return;
    }
    // The service itself starts the chat, so the delegate is called at once and gets the event,
    // unlike the delayed start, which passes null.
    case 203:
        manager.saveMsg(message, lastGroupID_);
        if (auto target = delegate(); target && target->takesStartChat())
            target->startChatWithDic(event);
        return;
    // The topic goes to the delegate only; enterChatRoomIDL_ keeps its old title until a query or
    // a topic answer changes it.
    case 205:
        if (auto target = delegate())
            target->updateTopic(event->lookup("title").stringOr(), event->lookup("content").stringOr());
        return;
    default:
        return;
    }
}

// Starts the chat after kStartDelay. The delegate is checked now, to avoid scheduling for nothing,
// and again when the delay ends, because it may have been dropped meanwhile. The block holds a
// strong pointer, so the model lives at least until it has run.
void ZQCChatRoomWaitModel::peopleAttendanceStartChat() {
    auto target = delegate();
    if (!target || !target->takesStartChat())
        return;
    base::RunLoop::main().performAfter(kStartDelay, [self = base::sharedFrom(*this)] {
        if (auto later = self->delegate(); later && later->takesStartChat())
            later->startChatWithDic(nullptr);
    });
}

// Both store calls report here, and the "method" they were given tells them apart. A lookup that
// returned something other than a dictionary is ignored.
void ZQCChatRoomWaitModel::handleIMDBResult(const base::Value& result,
                                            const std::shared_ptr<base::Dictionary>& userInfo) {
    const std::string method = userInfo ? userInfo->lookup("method").stringOr() : std::string();
    if (method == kSaveMethod)
        return checkStartRule();
    if (method == kGetMethod) {
        if (const auto* row = result.dictionaryView())
            handleGetGroupInGroupList(*row);
    }
}

// Only begins the work: the stored row is fetched for its last message id, and
// handleGetGroupInGroupList builds and saves the message when the row arrives.
void ZQCChatRoomWaitModel::constructA203Message() {
    if (!lastGroupID_)
        return;
    ZQCIMService::sharedInstance()->getGroupInGroupList(
        base::Dictionary::create({{"gid", base::Value(*lastGroupID_)}}), base::weakFrom(*this),
        base::Dictionary::create({{"method", base::Value(kGetMethod)}}));
}

// Seconds become whole minutes, rounded down: 900 gives 15 and 120 gives 2, while 119 gives 1. A
// missing time reads as 0 minutes.
std::string ZQCChatRoomWaitModel::startText(const std::optional<std::string>& durationTime,
                                            const std::optional<std::string>& silenceTime) {
    const auto minutes = [](const std::optional<std::string>& seconds) {
        return static_cast<int>(roomCount(seconds) / 60);
    };
    char text[512];
    std::snprintf(
        text, sizeof text,
        "小伙伴们这里可以尽情畅聊，所有内容在%d分钟聊天结束后都不会保存，同时%d分钟内不说话的用户会被自动踢出聊天",
        minutes(durationTime), minutes(silenceTime));
    return text;
}

// Builds a local start message in the form of the service's event 203, with the welcome text added
// under "userMsg". It goes straight to saveMsg and not through handleSystemEvent, so it is
// recorded without starting the chat a second time.
void ZQCChatRoomWaitModel::handleGetGroupInGroupList(const base::Dictionary& row) {
    // The store may give the column as a number.
    const base::Value stored = row.lookup("last_msgid");
    const std::string lastId = stored.isString() ? stored.stringOr() : roomDecimal(stored.int64Value());
    const auto& room = enterChatRoomIDL_;
    auto event = base::Dictionary::create(
        {{"eventId", base::Value(203)},
         {"eventParam",
          base::Value(base::Dictionary::create({{"groupId", base::Value(lastGroupID_.value_or(""))},
                                                {"maxUserNum", base::Value(room ? room->maxUserNum : std::nullopt)},
                                                {"userNum", base::Value(room ? room->userNum : std::nullopt)}}))},
         {"userMsg",
          base::Value(startText(room ? room->durationTime : std::nullopt, room ? room->silenceTime : std::nullopt))}});
    auto message = std::make_shared<ZQCIMMsgItem>();
    // The message takes the row's last id for both of its ids instead of inventing a new one.
    message->msgId = lastId;
    message->recordId = lastId;
    // Type "11" marks it as a system event, whose content is JSON text rather than plain words.
    message->msgType = "11";
    message->createTime = roomDecimal(static_cast<int64_t>(base::Clock::current().unixTime()));
    message->content = base::Json::write(base::Value(event));
    ZQCIMRandomChatRoomManager::sharedInstance()->saveMsg(message, lastGroupID_);
}
