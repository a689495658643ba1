// The room chat's events and exits: the silence warning and its visible
// count, removal, the end of the room, the end notice, leaving and
// switching, coming back from a page above, and a member's portrait.
#include "app/groups/ZQCIMRoomChatViewController.h"

#include "app/groups/ZQCIMChangeRoomManager.h"
#include "app/groups/ZQCIMRandomChatRoomManager.h"
#include "app/groups/ZQCIMRoomWarningView.h"
#include "app/groups/ZQCRandomChatWaitingViewController.h"
#include "app/items/ZQCIMMsgUserItem.h"
#include "app/messageconfig/ZQCPersonalMessageDataConfig.h"
#include "app/themes/ZQCResColor.h"
#include "app/utils/ZQCWindowSize.h"
#include "app/widgets/ZQCProgressHUD.h"
#include "app/widgets/ZQCStatusBarOverlay.h"

#include "mxp/message/MXPRequestMessage.h"
#include "mxp/ui/controls/MXPAlertView.h"

#include "platform/base/StringFormat.h"
#include "platform/base/Timer.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/text/Label.h"

namespace {

// The status bar's mark of the silence count.
constexpr int32_t kRoomSilenceCountMessageType = 5;
constexpr double kRoomEndTipFadeSeconds = 0.2;

} // namespace

const std::shared_ptr<ZQCIMRoomWarningView>& ZQCIMRoomChatViewController::warningView() {
    if (!warningView_)
        warningView_ = ZQCIMRoomWarningView::create();
    return warningView_;
}

bool ZQCIMRoomChatViewController::hasWarningTimer() const {
    return warningTimer_ && warningTimer_->isValid();
}

// Does nothing when no timer is set. The field is emptied too, so hasWarningTimer() reads false at
// once.
void ZQCIMRoomChatViewController::stopWarningTimer() {
    if (warningTimer_)
        warningTimer_->invalidate();
    warningTimer_.reset();
}

// Tests the field instead of calling warningView(), so a user who speaks without having been
// warned doesn't cause a bubble to be made just to dismiss it.
void ZQCIMRoomChatViewController::removeSilenceWarning() {
    stopWarningTimer();
    if (warningView_)
        warningView_->dismiss();
}

// An empty other leaves the alert with its cancel button alone. The tag is what
// alertViewClickedButtonAtIndex uses to tell the alerts apart.
void ZQCIMRoomChatViewController::showRoomAlert(const std::string& title, const std::string& cancel,
                                                const std::string& other, long tag) {
    std::vector<base::Value> others;
    if (!other.empty())
        others.emplace_back(other);
    auto alert = MXPAlertView::create(title, "", base::sharedFrom(*this), cancel, others);
    alert->setTag(tag);
    alert->show();
}

// Silence.

void ZQCIMRoomChatViewController::handleSilenceWarning(const base::Notification&) {
    if (ended())
        return;
    // A repeated warning starts the count over. The old timer has to go first, or two timers would
    // both lower remainingTime_ and the seconds would run at double speed.
    stopWarningTimer();
    totalCountingdownTime_ = kWarningCountSeconds;
    remainingTime_ = kWarningCountSeconds;
    // Runs while the table scrolls.
    warningTimer_ = base::Timer::scheduled(
        1.0, true,
        [weak = base::weakFrom(*this)](base::Timer&) {
            // The weak reference keeps the repeating timer from holding the screen alive after it
            // has been left.
            if (auto self = weak.lock())
                self->updateWarningView();
        },
        base::RunLoopMode::Common);
    warningViewDismissed_ = false;
    warningView()->updateCountingdown(kWarningCountSeconds);
    warningView_->showInView(view());
    // With the room off screen the bubble can't be seen, so an alert calls the user back. The flag
    // keeps repeated warnings from stacking alerts; answering the alert clears it.
    if (!displaying_ && !warningAlertViewShowed_) {
        showRoomAlert("你很久没有说话了，不说话会在30秒后被踢出聊天", "懒得回去了", "现在去发言", kSilenceAlertTag);
        warningAlertViewShowed_ = true;
    }
}

// Counting from 30, ticks one to four show 29 to 26 in the bubble. The fifth tick, at 25,
// dismisses the bubble and moves the count to the status bar, which carries it down to 0.
void ZQCIMRoomChatViewController::updateWarningView() {
    --remainingTime_;
    if (totalCountingdownTime_ - remainingTime_ <= kBubbleTicks) {
        warningView()->updateCountingdown(remainingTime_);
    } else {
        if (!warningViewDismissed_) {
            warningViewDismissed_ = true;
            warningView()->dismiss();
        }
        auto& overlay = ZQCStatusBarOverlay::sharedInstance();
        overlay.setZequaMessageType(kRoomSilenceCountMessageType);
        overlay.postPlainMessage(base::format("剩余%d秒", remainingTime_), 1.0, false);
    }
    // Reaching zero ends only the count. The removal itself arrives as a notification, in
    // handleKickout.
    if (remainingTime_ < 1)
        stopWarningTimer();
}

// The end of the room.

void ZQCIMRoomChatViewController::announce(const std::string& text, const std::string& awayTitle, long awayTag) {
    // A passing notice is enough while the user is looking at the room. Away from it, an alert
    // stays until answered, and its answer changes nothing in the room.
    if (displaying_)
        ZQCProgressHUD::showAttentionWithStatus(text, kEventMessageSeconds);
    else
        showRoomAlert(awayTitle, "确认", "", awayTag);
}

void ZQCIMRoomChatViewController::handleKickout(const base::Notification&) {
    if (ended())
        return;
    logStat("random_chat_room_kickout");
    tableView()->reloadData();
    // The room still has time left for the others, so the banner gets false here;
    // handleChatRoomOff passes true because the time is up.
    if (banner_)
        banner_->finishToZero(false);
    // From here ended() holds: later silence, removal and room-off events return early, and
    // leaving asks for no confirmation and locks nothing.
    kickOut_ = true;
    if (rightBtn_)
        rightBtn_->setTitleColor(ZQCResColor::contColorForKey("F"));
    setupEndTip("你已经被踢出了...");
    stopWarningTimer();
    announce("由于你长时间未发言已被移除本聊天", "由于你长时间未发言已被移除本聊天", kKickoutAlertTag);
}

void ZQCIMRoomChatViewController::handleChatRoomOff(const base::Notification&) {
    if (ended())
        return;
    // The manager has put the end-of-chat notice into the list.
    tableView()->reloadData();
    if (banner_)
        banner_->finishToZero(true);
    chatClosed_ = true;
    setupEndTip("本聊天已经结束");
    announce("聊天时间到，请换一组", "聊天时间已到", kRoomOffAlertTag);
}

void ZQCIMRoomChatViewController::setupEndTip(const std::string& text) {
    auto root = view();
    const double height = root->bounds().height();
    // The label is made once and reused; frame and text are set on each call. In a view 480 high
    // it starts at 437 and runs to 485, five points past the bottom edge.
    if (!endTip_) {
        endTip_ = ui::Label::create();
        endTip_->setTextColor(ui::Color::white(1));
        endTip_->setTextAlignment(ui::TextAlignment::Center);
        endTip_->setFont(ui::Font::systemFont(14));
        endTip_->setBackgroundColor(ui::Color::rgba(0.22, 0.22, 0.22, 0.8));
        endTip_->setAutoresizingMask(ui::Autoresizing::FlexibleTopMargin);
        root->addSubview(endTip_);
    }
    endTip_->setFrame({0, height - kEndTipAboveBottom, static_cast<double>(getZQCWindowWidth()), kEndTipHeight});
    endTip_->setText(text);
    hideKeyBoardView();
    auto bar = containerView();
    // The bar is taken out only after its fade has finished. Both blocks hold their own reference,
    // so it lasts until then.
    ui::ViewAnimation::animate(
        kRoomEndTipFadeSeconds, [bar] { bar->setAlpha(0); }, [bar](bool) { bar->removeFromSuperview(); });
}

// Leaving.

void ZQCIMRoomChatViewController::popButtonClick(const std::shared_ptr<ui::View>&) {
    if (!displaying_)
        return;
    // A user left alone may go without the warning about the lock. A missing member list doesn't
    // count as alone, so the question is still asked.
    const bool alone = userInfoList_ && userInfoList_->count() == 1;
    if (!ended() && !alone) {
        showRoomAlert("若中途退出，15分钟内将无法进入下一轮聊天", "再聊会儿", "立即退出", kLeaveAlertTag);
        return;
    }
    popChatRoomToWaitingRoom(false);
}

void ZQCIMRoomChatViewController::moreButtonClick() {
    if (!canSwitch()) {
        if (rightBtn_)
            rightBtn_->setTitleColor(ZQCResColor::contColorForKey("F"));
        return;
    }
    showRoomAlert("每轮只能切换两次，确认要换一组聊天吗？", "取消", "确认", kChangeAlertTag);
}

void ZQCIMRoomChatViewController::popChatRoomToWaitingRoom(bool change) {
    // Popping the screen can release its last outside reference while this method is still
    // running; the local one keeps the object alive to the end.
    auto protector = base::sharedFrom(*this);
    stopWarningTimer();
    const bool alone = userInfoList_ && userInfoList_->count() == 1;
    // Only a plain leave of a running room with company locks and quits.
    const bool lock = ended() || alone ? false : !change;
    if (auto manager = roomManager_.lock())
        manager->leaveRoom(lock, lock);
    // Switches in a row add up, and a plain leave starts the tally again.
    if (change)
        ZQCIMChangeRoomManager::addChangeRoomCount();
    else
        ZQCIMChangeRoomManager::clearCount();
    // Named explicitly because this class's own override would ask for confirmation again or call
    // back into this method.
    ZQCIMChatViewController::popButtonClick(nullptr);
    auto navigation = navigationController();
    if (!navigation)
        return;
    // A plain leave also drops the waiting page, so list, waiting, room becomes list, room and the
    // pop lands on the list. A switch keeps the waiting page, and the pop returns to it.
    if (!change) {
        auto stack = navigation->viewControllers();
        for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
            if (dynamic_cast<ZQCRandomChatWaitingViewController*>(it->get())) {
                // A reverse iterator's base() points one element further on, so the step by next
                // makes it name the waiting page itself. Erasing invalidates the iterators, hence
                // the break.
                stack.erase(std::next(it).base());
                navigation->setViewControllers(stack, false);
                break;
            }
        }
    }
    navigation->popViewController(true);
}

void ZQCIMRoomChatViewController::backToCurrentViewController() {
    auto navigation = navigationController();
    if (!navigation)
        return;
    auto stack = navigation->viewControllers();
    if (stack.empty() || dynamic_cast<ZQCIMRoomChatViewController*>(stack.back().get()))
        return;
    // Everything between the top page and the room goes; the top one pops.
    size_t room = stack.size() - 1;
    // Stops with room one past the nearest room screen, or at 0 when the stack holds none. For
    // list, room, profile, photo it goes from 3 to 2.
    while (room > 0 && !dynamic_cast<ZQCIMRoomChatViewController*>(stack[room - 1].get()))
        --room;
    if (room == 0)
        return;
    // Removes the pages between the room and the top one: in that example profile goes, photo
    // stays to be popped with animation, and the room appears.
    stack.erase(stack.begin() + static_cast<ptrdiff_t>(room), stack.end() - 1);
    navigation->setViewControllers(stack, false);
    navigation->popViewController(true);
}

void ZQCIMRoomChatViewController::alertViewClickedButtonAtIndex(ui::AlertView& alertView, long buttonIndex) {
    // Whatever button isn't the cancel button counts as consent.
    const bool confirmed = buttonIndex != alertView.cancelButtonIndex();
    switch (alertView.tag()) {
    case kLeaveAlertTag:
        if (confirmed) {
            popChatRoomToWaitingRoom(false);
            logStat("random_chat_room_leave_room");
        }
        break;
    case kSilenceAlertTag:
        // Cleared for either answer, so the next silence warning can raise an alert again.
        warningAlertViewShowed_ = false;
        if (confirmed)
            backToCurrentViewController();
        break;
    case kChangeAlertTag:
        if (confirmed) {
            popChatRoomToWaitingRoom(true);
            logStat("random_chat_room_change_room");
        }
        break;
    case kKickoutAlertTag:
    case kRoomOffAlertTag:
        break;
    // Other tags belong to the alerts of the plain group chat.
    default:
        ZQCIMChatViewController::alertViewClickedButtonAtIndex(alertView, buttonIndex);
    }
}

// A member's portrait.

void ZQCIMRoomChatViewController::profileTappedWithIndex(long index) {
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one. A bad index or a member without an id opens no page, yet the tap is still logged.
    auto user = userInfoList_ && index >= 0 && static_cast<size_t>(index) < userInfoList_->count()
                    ? (*userInfoList_)[static_cast<size_t>(index)].objectAs<ZQCIMMsgUserItem>()
                    : nullptr;
    if (user && user->userId) {
        auto config = ZQCPersonalMessageDataConfig::buildWithNavigationController(
            navigationController(), user->userId, 0, std::nullopt, nullptr, nullptr, true);
        sendRequestMessage(
            std::make_shared<MXPCustomRequestMessage>(ZQCPersonalMessageDataConfig::kOpenCommand, base::Value(config)));
    }
    logStat("random_chat_room_profile_click");
}
