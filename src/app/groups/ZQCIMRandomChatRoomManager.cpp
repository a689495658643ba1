/*
 * Keeps the state of the one random chat room the user is in and ends it when its time or the
 * allowed silence runs out. enterRoom takes the limits, starts a room timer and a speak timer and
 * asks the server for the room's state, whose answers correct the remaining time. Either timer can
 * lead to leaveRoom, which quits on the server, stops both timers and deletes the stored rows.
 * From then on leaving_ blocks further work until handleIMDBResult clears the state or another
 * room is entered. Screens learn of these events through notifications that carry the group id.
 */
#include "app/groups/ZQCIMRandomChatRoomManager.h"

#include "app/groups/ZQCIMEnterRoomInfo.h"
#include "app/groups/ZQCGroupSafeValues.h"
#include "app/imchat/ZQCIMChatInfo.h"
#include "app/imchat/ZQCIMChatModelManager.h"
#include "app/imstore/ZQCIMService.h"
#include "app/imtransport/ZQCIMSettings.h"
#include "app/imtransport/ZQCMessageCenter.h"
#include "app/items/ZQCIMGroupResultItems.h"
#include "app/items/ZQCIMMsgItem.h"
#include "app/request/ZQCMessageData.h"

#include "platform/base/Json.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/StringNumbers.h"
#include "platform/base/Timer.h"
#include "platform/ui/application/ApplicationNotifications.h"

#include <limits>

namespace {

// A server count of seconds: negative counts as none, and nothing wider
// than the field.
uint32_t serverSeconds(const std::string& text) {
    const int64_t value = base::longLongValue(text);
    if (value <= 0)
        return 0;
    // "5000000000" becomes 4294967295 instead of wrapping to a small number.
    return value > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max()
                                                        : static_cast<uint32_t>(value);
}

// Returns 0 for anything it cannot use: no dictionary, no number, or a value out of range. The
// room timer takes 0 as the end of the room, the speak timer ignores that tick.
uint32_t timerInterval(const base::Value& userInfo) {
    const auto* info = userInfo.dictionaryView();
    if (!info)
        return 0;
    const base::Value interval = info->lookup(ZQCIMRandomChatRoomManager::kIntervalKey);
    if (!interval.isNumber())
        return 0;
    const int64_t seconds = interval.int64Value();
    return seconds > 0 && seconds <= std::numeric_limits<uint32_t>::max() ? static_cast<uint32_t>(seconds) : 0;
}

// The interval travels with the timer, so the handler takes off exactly the time that was
// scheduled.
base::Value timerInfo(uint32_t interval) {
    return base::Value(base::Dictionary::create(
        {{ZQCIMRandomChatRoomManager::kIntervalKey, base::Value(static_cast<int64_t>(interval))}}));
}

} // namespace

const std::shared_ptr<ZQCIMRandomChatRoomManager>& ZQCIMRandomChatRoomManager::sharedInstance() {
    static const std::shared_ptr<ZQCIMRandomChatRoomManager> instance = [] {
        std::shared_ptr<ZQCIMRandomChatRoomManager> made(new ZQCIMRandomChatRoomManager());
        // observe() needs a weak pointer to the manager, so it runs after the shared_ptr is made.
        // The static is set up once, even with several threads.
        made->observe();
        return made;
    }();
    return instance;
}

void ZQCIMRandomChatRoomManager::observe() {
    base::NotificationCenter::defaultCenter().addObserverSafely(
        base::weakFrom(*this), ui::kApplicationDidBecomeActiveNotification, nullptr,
        [this](const base::Notification& notification) { becomeActive(notification); });
}

void ZQCIMRandomChatRoomManager::resetForTesting() {
    resetContent();
    msgCache_.clear();
    sender_ = nullptr;
    observe();
}

bool ZQCIMRandomChatRoomManager::hasRoomTimer() const {
    return roomTimer_ && roomTimer_->isValid();
}

bool ZQCIMRandomChatRoomManager::hasSpeakTimer() const {
    return speakTimer_ && speakTimer_->isValid();
}

void ZQCIMRandomChatRoomManager::stopTimers() {
    if (roomTimer_)
        roomTimer_->invalidate();
    roomTimer_.reset();
    if (speakTimer_)
        speakTimer_->invalidate();
    speakTimer_.reset();
}

// Forgets the room but not msgCache_ or sender_. Clearing leaving_ makes the manager ready for the
// next room.
void ZQCIMRandomChatRoomManager::resetContent() {
    groupId_.reset();
    roomInfoIDL_.reset();
    roomLeftTimeSec_ = 0;
    roomTimerMode_.reset();
    stopTimers();
    maxSilenceTimeSec_ = 0;
    leftSilenceTimeSec_ = 0;
    topicTitle_.reset();
    topicContent_.reset();
    leaving_ = false;
}

bool ZQCIMRandomChatRoomManager::enterRoom(const std::shared_ptr<ZQCIMEnterRoomInfo>& info) {
    if (!info || !ZQCGroupSafeValues::filled(info->groupId))
        return false;
    // The screen came back for the running room: its timers go on.
    if (!leaving_ && groupId_ == info->groupId)
        return true;
    // Also ends a leave still waiting for the store: with leaving_ false again, the late answer
    // cannot wipe the new room.
    resetContent();
    groupId_ = info->groupId;
    roomLeftTimeSec_ = info->durationTime;
    maxSilenceTimeSec_ = info->silenceTime;
    topicTitle_ = info->topicTitle;
    topicContent_ = info->topicContent;
    // The limits above have to be set first, as both timers start from them. A duration of 0
    // starts no room timer, and the answer to the query then decides.
    handleChatRoomContinue();
    requestChatroomInfo();
    startCheckSpeakTimer();
    return true;
}

void ZQCIMRandomChatRoomManager::handleChatRoomContinue() {
    if (roomLeftTimeSec_ == 0 || leaving_)
        return;
    const uint32_t interval = roomTimerMode_.calcInterval(roomLeftTimeSec_);
    // The old timer goes first, so repeated calls, such as after each server answer, never leave
    // two counting the same time. The new one fires once, and its handler schedules the next.
    if (roomTimer_)
        roomTimer_->invalidate();
    roomTimer_ = base::Timer::scheduled(
        interval, false,
        [weak = base::weakFrom(*this)](base::Timer& timer) {
            if (auto self = weak.lock())
                self->handleRoomTimerFired(timer.userInfo());
        },
        base::RunLoopMode::Default, timerInfo(interval));
}

void ZQCIMRandomChatRoomManager::handleRoomTimerFired(const base::Value& userInfo) {
    if (leaving_)
        return;
    const uint32_t interval = timerInterval(userInfo);
    if (interval == 0)
        return handleChatRoomOff();
    // Stops at 0 instead of wrapping: 20 seconds left and an interval of 30 give 0, which ends the
    // room.
    roomLeftTimeSec_ = roomLeftTimeSec_ > interval ? roomLeftTimeSec_ - interval : 0;
    if (roomLeftTimeSec_ == 0)
        return handleChatRoomOff();
    // The server is asked only while enough time is left; below that the local count runs on
    // alone.
    if (roomLeftTimeSec_ > kQueryAboveSeconds)
        requestChatroomInfo();
    handleChatRoomContinue();
}

// Starts the count from the full limit; a limit of 0 means silence is not checked.
void ZQCIMRandomChatRoomManager::startCheckSpeakTimer() {
    leftSilenceTimeSec_ = maxSilenceTimeSec_;
    if (leftSilenceTimeSec_ == 0 || leaving_)
        return;
    // With a limit this short the count never crosses the warning mark from above, so the tick
    // handler would not warn. The warning goes out at once instead.
    if (leftSilenceTimeSec_ <= kWarningSeconds)
        notifySilenceWarning();
    handleCheckSpeakTimeContinue();
}

void ZQCIMRandomChatRoomManager::handleCheckSpeakTimeContinue() {
    if (speakTimer_)
        speakTimer_->invalidate();
    speakTimer_.reset();
    if (leftSilenceTimeSec_ == 0)
        return;
    speakTimer_ = base::Timer::scheduled(
        1.0, true,
        [weak = base::weakFrom(*this)](base::Timer& timer) {
            if (auto self = weak.lock())
                self->handleSpeakTimerFired(timer.userInfo());
        },
        base::RunLoopMode::Default, timerInfo(1));
}

void ZQCIMRandomChatRoomManager::handleSpeakTimerFired(const base::Value& userInfo) {
    const uint32_t interval = timerInterval(userInfo);
    if (interval == 0 || leaving_)
        return;
    if (leftSilenceTimeSec_ > interval) {
        const uint32_t left = leftSilenceTimeSec_ - interval;
        // True on the one tick that takes the count from above the mark to it or below, so the
        // ticks after it do not warn again. breakSilence lifts the count, and a later crossing
        // warns anew.
        const bool crossed = leftSilenceTimeSec_ > kWarningSeconds && left <= kWarningSeconds;
        leftSilenceTimeSec_ = left;
        if (crossed)
            notifySilenceWarning();
        return;
    }
    // With ticks of one second this is reached when the count stands at 1.
    leftSilenceTimeSec_ = 0;
    handleCannotBearSilence();
}

void ZQCIMRandomChatRoomManager::breakSilence() {
    // The running timer is left as it is and counts down from the full limit again.
    leftSilenceTimeSec_ = maxSilenceTimeSec_;
}

void ZQCIMRandomChatRoomManager::handleCannotBearSilence() {
    // Silence leaves with the freeze, unlike a room whose time is up.
    leaveRoom(true, true);
    notifyKickout();
}

void ZQCIMRandomChatRoomManager::handleChatRoomOff() {
    if (leaving_)
        return;
    // Comes before the leave, while the id that the chat info is built from is sure to be there.
    pushChatRoomEndMsg();
    leaveRoom(false, true);
    notifyRoomOff();
}

void ZQCIMRandomChatRoomManager::leaveRoom(bool freeze, bool toServer) {
    // A room is left once: a second leave would lock again and quit twice.
    if (leaving_)
        return;
    if (freeze)
        ZQCIMSettings::sharedInstance()->setRandomRoomFreezedTime();
    // Must come before leaving_ is set, because requestQuitChatRoom sends nothing once it is true.
    if (toServer)
        requestQuitChatRoom(freeze);
    // Over for good now; the id and the cache stay until the store answers.
    if (ZQCGroupSafeValues::filled(groupId_))
        leaving_ = true;
    stopTimers();
    roomLeftTimeSec_ = 0;
    // Deletes by group type, not by this room's id. The method entry comes back with the answer
    // and lets handleIMDBResult recognise it.
    ZQCIMService::sharedInstance()->delRowInGroupListByGroupType(
        std::string(kRoomGroupType), base::weakFrom(*this),
        base::Dictionary::create({{"method", base::Value(kDeleteRowsMethod)}}));
}

void ZQCIMRandomChatRoomManager::handleIMDBResult(const base::Value& /*result*/,
                                                  const std::shared_ptr<base::Dictionary>& userInfo) {
    if (!userInfo || userInfo->lookup("method").stringOr() != kDeleteRowsMethod)
        return;
    // A room entered since then is not the one this deletion ended.
    if (!leaving_)
        return;
    resetContent();
    msgCache_.clear();
}

bool ZQCIMRandomChatRoomManager::send(int64_t cmd, std::shared_ptr<base::Dictionary> input) {
    const base::Value request(std::move(input));
    // A sender that has been set takes the place of the message center, and its result is passed
    // on.
    if (sender_)
        return sender_(cmd, request);
    return ZQCMessageCenter::sharedInstance()->sendMessage(cmd, 0, request, base::weakFrom(*this));
}

void ZQCIMRandomChatRoomManager::requestChatroomInfo() {
    if (!ZQCGroupSafeValues::filled(groupId_) || leaving_)
        return;
    send(kQueryCommand, base::Dictionary::create({{"groupId", base::Value(*groupId_)}}));
}

void ZQCIMRandomChatRoomManager::requestQuitChatRoom(bool freeze) {
    if (!ZQCGroupSafeValues::filled(groupId_) || leaving_)
        return;
    send(kQuitCommand, base::Dictionary::create(
                           {{"groupId", base::Value(*groupId_)}, {"needFreeze", base::Value(freeze ? "1" : "0")}}));
}

void ZQCIMRandomChatRoomManager::handleMessage(const std::shared_ptr<ZQCMessageData>& message) {
    // Answers to the quit command are ignored, as leaving does not wait for them.
    if (message && message->messageType == kQueryCommand)
        handleQueryChatRoomInfoMessage(message);
}

void ZQCIMRandomChatRoomManager::handleQueryChatRoomInfoMessage(const std::shared_ptr<ZQCMessageData>& message) {
    // An answer about a room left or another room says nothing of this one.
    const auto* request = message->reqParm.dictionaryView();
    // The id is taken from the request, so a late answer for the previous room cannot change the
    // time of this one.
    if (leaving_ || !ZQCGroupSafeValues::filled(groupId_) || !request ||
        request->lookup("groupId").stringOr() != *groupId_)
        return;
    auto info = std::dynamic_pointer_cast<ZQCQueryChatRoomInfoIDL>(message->rspItem);
    if (!message->error && info) {
        roomInfoIDL_ = info;
        // Only the first good answer announces the info; later ones just update it.
        if (!roomTimerMode_.isDataReady()) {
            notifyInfoReady();
            roomTimerMode_.setIsDataReady(true);
        }
        // A missing status or one outside 0 to 2, such as 7, counts as 1 and keeps the room
        // running; 2 ends it.
        int64_t status = 1;
        if (ZQCGroupSafeValues::filled(info->status)) {
            const int64_t given = base::longLongValue(*info->status);
            if (given >= 0 && given <= 2)
                status = given;
        }
        // Without a time in the answer the local count stands. A negative one turns into 0 and
        // ends the room below.
        if (ZQCGroupSafeValues::filled(info->leftTime))
            roomLeftTimeSec_ = serverSeconds(*info->leftTime);
        if (status != 2 && roomLeftTimeSec_ > 0)
            handleChatRoomContinue();
        else
            handleChatRoomOff();
    }
    // What follows is for a query that failed before any good answer came. With no time left the
    // room ends; otherwise the timer is set again, except in retry mode, where the one already
    // scheduled goes on.
    if (roomTimerMode_.isDataReady() || leaving_)
        return;
    if (roomLeftTimeSec_ == 0)
        handleChatRoomOff();
    else if (roomTimerMode_.modeType() != ZQCIMRoomTimerMode::kRetry)
        handleChatRoomContinue();
}

void ZQCIMRandomChatRoomManager::becomeActive(const base::Notification& /*notification*/) {
    // Timers do not fire while the app is suspended, so the count may be behind. The server's
    // answer puts it right.
    if (roomLeftTimeSec_ > 0)
        requestChatroomInfo();
}

void ZQCIMRandomChatRoomManager::post(const char* name) {
    // A copy, so the receiver's id outlasts the reset of groupId_; null if there is no room.
    auto object = groupId_ ? std::make_shared<std::string>(*groupId_) : nullptr;
    base::NotificationCenter::defaultCenter().post(name, object);
}

void ZQCIMRandomChatRoomManager::notifySilenceWarning() {
    post(kSilenceWarningNotification);
}

void ZQCIMRandomChatRoomManager::notifyKickout() {
    post(kKickoutNotification);
}

void ZQCIMRandomChatRoomManager::notifyRoomOff() {
    post(kRoomOffNotification);
}

void ZQCIMRandomChatRoomManager::notifyInfoReady() {
    post(kInfoReadyNotification);
}

void ZQCIMRandomChatRoomManager::pushChatRoomEndMsg() {
    const auto chatInfo = ZQCIMChatInfo::chatInfo(groupId_, ZQCIMChatInfo::kChatRoom);
    // Without chat info there is no conversation to put the notice in, so nothing is posted.
    auto object = chatInfo ? chatInfo->formatToDictionary() : nullptr;
    if (!object)
        return;
    auto notice = std::make_shared<ZQCIMMsgItem>();
    notice->msgType = "11";
    notice->userId = "";
    notice->toUid = "";
    notice->duration = "0";
    notice->content = base::Json::write(base::Value(
        base::Dictionary::create({{"userMsg", base::Value("聊天时间已到")}, {"eventId", base::Value("-999")}})));
    auto messages = base::Array::create();
    messages->add(base::Value(notice));
    // The notice is made here and handed to the message cache by notification; it is not sent to
    // the server.
    object->set(ZQCIMChatModelManager::kMergeMsgKey, base::Value(messages));
    base::NotificationCenter::defaultCenter().post(ZQCIMChatModelManager::kPushMsgToCacheNotification, object);
}
