// The waiting room's clocks and room events: the tip clock with its
// time-out, members coming and going, and the countdown to the room chat.
#include "app/groups/ZQCRandomChatWaitingViewController.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/groups/ZQCIMEnterRoomInfo.h"
#include "app/groups/ZQCWaitRoomProtraitController.h"
#include "app/items/ZQCIMGroupResultItems.h"
#include "app/items/ZQCIMMsgUserItem.h"
#include "app/messageconfig/ZQCIMChatMessageDataConfig.h"
#include "app/themes/ZQCResColor.h"

#include "mxp/message/MXPRequestMessage.h"
#include "mxp/ui/controls/MXPAlertView.h"

#include "platform/base/RunLoop.h"
#include "platform/base/StringNumbers.h"
#include "platform/base/Timer.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/text/Label.h"

#include <algorithm>

namespace {

// A value that is not a string counts as missing, so a numeric id would give nullopt.
std::optional<std::string> personText(const std::shared_ptr<base::Dictionary>& person, const char* key) {
    const base::Value value = person->lookup(key);
    return value.isString() ? std::optional<std::string>(value.stringOr()) : std::nullopt;
}

// Fits a text into 32 bits: missing, zero or negative gives 0, and 5000000000 is cut to 4294967295
// instead of wrapping round.
uint32_t roomSeconds(const std::optional<std::string>& text) {
    const int64_t seconds = text ? base::longLongValue(*text) : 0;
    return seconds > 0 ? static_cast<uint32_t>(std::min<int64_t>(seconds, UINT32_MAX)) : 0;
}

} // namespace

void ZQCRandomChatWaitingViewController::setupPlayTimer() {
    // The old clock goes first; two running together would count the wait twice as fast.
    stopWaitTimerFor(playTipTimer_);
    std::weak_ptr<ZQCRandomChatWaitingViewController> weak = base::weakFrom(*this);
    playTipTimer_ = base::Timer::scheduled(1.0, true, [weak](base::Timer&) {
        if (auto self = weak.lock())
            self->displayTipView();
    });
    // The first tick comes now, not after a second, so a tip queued just before can show at once.
    playTipTimer_->fire();
}

void ZQCRandomChatWaitingViewController::stopWaitTimerFor(std::shared_ptr<base::Timer>& timer) {
    if (timer)
        timer->invalidate();
    timer.reset();
}

void ZQCRandomChatWaitingViewController::stopTimer() {
    stopWaitTimerFor(playTipTimer_);
    stopWaitTimerFor(animationTimer_);
}

// One tick of the tip clock: counts the wait, then shows either the time-out tip or the oldest
// queued one.
void ZQCRandomChatWaitingViewController::displayTipView() {
    ++haveWaitedTime_;
    const auto& room = chatRoomWaitModel_->enterChatRoomIDL();
    const int64_t users = room && room->userList ? static_cast<int64_t>(room->userList->count()) : 0;
    // No room or no member list counts as 0 members. With five or more the counter runs on past
    // 120, so the tip comes on the first tick after the number falls to four.
    if (haveWaitedTime_ >= kTimeoutTicks && users <= kTimeoutMaxUsers) {
        chatWaitBottomTipView_->setupTipViewWithType(ZQCChatRoomWaitBottomTipView::kTimeout, nullptr, std::nullopt,
                                                     std::nullopt);
        // The next time-out needs another 120 ticks. Queued tips are untouched and go on with the
        // next tick.
        haveWaitedTime_ = 0;
        return;
    }
    // With nothing queued, the bar keeps its last tip.
    if (shouldDisPlayTipArr_.empty())
        return;
    // Copies the pointer, because the erase drops the queue's own reference.
    const auto tip = shouldDisPlayTipArr_.front();
    shouldDisPlayTipArr_.erase(shouldDisPlayTipArr_.begin());
    chatWaitBottomTipView_->setupTipViewWithType(static_cast<int32_t>(tip->lookup("Type").int64Value()), room,
                                                 personText(tip, "username"), personText(tip, "userportrait"));
}

// Adds a member to the model's room, the tip queue and the portraits together. The list kept here
// is also what displayTipView counts for the time-out.
void ZQCRandomChatWaitingViewController::enterOneNewPeopleWithDic(const std::shared_ptr<base::Dictionary>& person) {
    const auto& room = chatRoomWaitModel_->enterChatRoomIDL();
    if (!person || !room)
        return;
    const auto userId = personText(person, "userId");
    if (!room->userList)
        room->userList = base::Array::create();
    for (const auto& value : *room->userList) {
        // A member already listed is not added again, so a repeated event brings no second tip or
        // portrait.
        if (auto user = value.objectAs<ZQCIMMsgUserItem>(); user && user->userId == userId)
            return;
    }
    auto user = std::make_shared<ZQCIMMsgUserItem>();
    user->userId = userId;
    user->userName = personText(person, "userName");
    user->portrait = personText(person, "portrait");
    room->userList->add(base::Value(user));
    queueTip(ZQCChatRoomWaitBottomTipView::kJoined, user->userName.value_or(""), user->portrait.value_or(""));
    // Checking `me` first keeps an account without an id from matching a person without one.
    const auto me = ZQCAccountSettings::sharedSettings()->getUserUID();
    waitPortraitController_->enterOnePeopleWithPortrait(user->portrait, me && userId == me, userId);
}

// Undoes the entry in the same three places. An unknown id changes nothing and queues no tip.
void ZQCRandomChatWaitingViewController::leaveOnePeopleWithDic(const std::shared_ptr<base::Dictionary>& person) {
    const auto& room = chatRoomWaitModel_->enterChatRoomIDL();
    if (!person || !room || !room->userList)
        return;
    const auto userId = personText(person, "userId");
    for (size_t i = 0; i < room->userList->count(); ++i) {
        auto user = (*room->userList)[i].objectAs<ZQCIMMsgUserItem>();
        if (!user || user->userId != userId)
            continue;
        room->userList->removeAt(i);
        // Name and portrait come from the event, not from the removed entry; missing ones are
        // shown empty.
        queueTip(ZQCChatRoomWaitBottomTipView::kLeft, personText(person, "userName").value_or(""),
                 personText(person, "portrait").value_or(""));
        // The portrait goes before the topic is refreshed, since the portrait controller answers
        // who owns the topic.
        waitPortraitController_->exitWaitChatRoomWithUserID(userId);
        // The topic's owner may have changed.
        setupTopicViewContent();
        // Ends the search, as the removal has shifted the indexes behind i.
        return;
    }
}

// Switches from waiting to the countdown. Only the first event counts until the screen appears
// again.
void ZQCRandomChatWaitingViewController::startChatWithDic(const std::shared_ptr<base::Dictionary>& /*event*/) {
    if (isDealStartChatMessage_)
        return;
    isDealStartChatMessage_ = true;
    topicView_->setHidden(true);
    // With the clock stopped and the queue emptied, no later tip can replace the ready tip set
    // below.
    stopTimer();
    shouldDisPlayTipArr_.clear();
    // An open question is closed by its cancel button, so the user can't leave or change the room
    // halfway through the countdown.
    for (const auto& alert : {returnAlertview_, changeAlertview_}) {
        if (alert && alert->isVisible())
            alert->dismissWithClickedButtonIndex(alert->cancelButtonIndex(), false);
    }
    chatWaitBottomTipView_->setupTipViewWithType(ZQCChatRoomWaitBottomTipView::kReady, nullptr, std::nullopt,
                                                 std::nullopt);
    readyLabel_ = ui::Label::create();
    readyLabel_->setFont(ui::Font::systemFont(24));
    readyLabel_->setTextColor(ZQCResColor::contColorForKey("I"));
    readyLabel_->setBackgroundColor(ui::Color::clear());
    readyLabel_->setTextAlignment(ui::TextAlignment::Center);
    readyLabel_->setText("Ready");
    readyLabel_->sizeToFit();
    readyLabel_->setCenter(circleCenter_);
    view()->addSubview(readyLabel_);
    // One step for "Ready" and three for the digits 3, 2 and 1.
    countdown_ = 4;
    std::weak_ptr<ZQCRandomChatWaitingViewController> weak = base::weakFrom(*this);
    animationTimer_ = base::Timer::scheduled(kCountdownStep, true, [weak](base::Timer&) {
        if (auto self = weak.lock())
            self->countdownTick();
    });
    // Starts the first step without waiting for the interval.
    animationTimer_->fire();
}

// Lets the current text grow and fade for a second, then puts the next one in its place. The count
// changes when the animation ends, not at the tick.
void ZQCRandomChatWaitingViewController::countdownTick() {
    if (!readyLabel_)
        return;
    // At 4 the label still says "Ready", which is wider than a digit and grows less.
    const double scale = countdown_ == 4 ? 1.5 : 3;
    std::weak_ptr<ZQCRandomChatWaitingViewController> weak = base::weakFrom(*this);
    ui::ViewAnimation::animate(
        1.0,
        [label = readyLabel_, scale] {
            label->setAlpha(0);
            label->setTransform(ui::AffineTransform::scale(scale, scale));
        },
        [weak](bool) {
            auto self = weak.lock();
            // The screen may have appeared anew and dropped the label while the animation ran; the
            // old countdown then ends here.
            if (!self || !self->readyLabel_)
                return;
            auto& label = *self->readyLabel_;
            // After "Ready" 4 becomes 3 and "3" is shown, then "2" and "1". The fourth ending
            // reaches 0 and opens the chat, about 4.3 seconds after the start (three intervals of
            // 1.1 and one animation).
            --self->countdown_;
            // Scale and alpha are restored before the new text is measured and centred, as its
            // size differs from the old one.
            label.setTransform(ui::AffineTransform::identity());
            label.setAlpha(1);
            label.setFont(ui::Font::systemFont(30));
            if (self->countdown_ >= 0)
                label.setText(std::to_string(self->countdown_));
            label.sizeToFit();
            label.setCenter(self->circleCenter_);
            if (self->countdown_ < 1) {
                // Stopped here, so no further tick animates the 0.
                self->stopTimer();
                // Opens the chat on a later turn of the run loop, after this completion has
                // returned.
                base::RunLoop::main().performAfter(0, [weak] {
                    if (auto later = weak.lock())
                        later->gotoChatViewController();
                });
            }
        });
}

// Hands the room over to the chat screen. The flag makes a second call do nothing until
// viewWillAppear clears it.
void ZQCRandomChatWaitingViewController::gotoChatViewController() {
    if (hasGoToNextView_)
        return;
    hasGoToNextView_ = true;
    chatRoomWaitModel_->constructA203Message();
    const auto& room = chatRoomWaitModel_->enterChatRoomIDL();
    ZQCIMEnterRoomInfo info;
    // Without a room the request still goes out, with the info left at its defaults.
    if (room) {
        info.groupId = room->groupID;
        info.durationTime = roomSeconds(room->durationTime);
        info.silenceTime = roomSeconds(room->silenceTime);
        info.topicTitle = room->title;
        info.topicContent = room->content;
    }
    // The bus opens the room chat; a room has no name, its screen its own title.
    sendRequestMessage(std::make_shared<MXPCustomRequestMessage>(
        ZQCIMChatMessageDataConfig::kOpenCommand,
        base::Value(ZQCIMChatMessageDataConfig::buildWithNavigationController(
            navigationController(), kRoomChatType, info.groupId, std::nullopt, std::nullopt, info.toValue(), -1, 0))));
}
