/*
 * Declares a screen driven from three sides: the room model reports answers and members, the views
 * and alerts report the user's choices, and two timers move the tips and the countdown. These meet
 * in the tip queue, the wait counter and a few flags, which the methods check before acting. The
 * tip clock and the countdown follow each other: starting the chat stops the first before the
 * second begins. Instances come from the factory, as the constructor is private.
 */
#pragma once

#include "app/groups/ZQCChatRoomWaitBottomTipView.h"
#include "app/groups/ZQCChatRoomWaitModel.h"
#include "app/groups/ZQCChatRoomWaitTopicView.h"
#include "app/groups/ZQCIMChatChooseTopicView.h"
#include "app/uifoundation/ZQCBaseViewController.h"

#include "platform/ui/controls/AlertView.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace base {
class Timer;
}
namespace ui {
class Button;
class ImageView;
class Label;
class NavigationController;
} // namespace ui
class MXPAlertView;
class ZQCWaitRoomProtraitController;

// The random-chat waiting room: enters a room, seats its members around
// the topic, shows one tip at a time, lets the topic's owner choose the
// topic, offers to change the room or leave, counts down once the room is
// full and then opens the room chat, staying below it: back on top, it
// enters a new room by itself.
class ZQCRandomChatWaitingViewController final : public ZQCBaseViewController,
                                                 public ZQCChatRoomWaitModelDelegate,
                                                 public ZQCChatRoomWaitBottomTipViewDelegate,
                                                 public ZQCChatRoomWaitTopicViewDelegate,
                                                 public ZQCIMChatChooseTopicViewDelegate,
                                                 public ui::AlertViewDelegate {
public:
    // The tags tell the two alerts apart in their shared click handler, so they must differ.
    static constexpr long kLeaveAlertTag = 1000;
    static constexpr long kChangeAlertTag = 1001;
    // Counted in ticks of the one-second tip clock, so about two minutes.
    static constexpr int64_t kTimeoutTicks = 120;
    // The time-out tip appears only with this many members or fewer; a fifth member holds it back.
    static constexpr int64_t kTimeoutMaxUsers = 4;
    static constexpr long kDefaultSeats = 10;
    // Slightly longer than the one-second animation of a step, so that one step ends before the
    // next begins.
    static constexpr double kCountdownStep = 1.1;
    static constexpr int32_t kRoomChatType = 3;

    static std::shared_ptr<ZQCRandomChatWaitingViewController> create();
    static void pushViewControllerWithNavigationController(const std::shared_ptr<ui::NavigationController>& navigation);
    ~ZQCRandomChatWaitingViewController() override;

    const std::shared_ptr<ZQCChatRoomWaitModel>& chatRoomWaitModel() const { return chatRoomWaitModel_; }
    const std::shared_ptr<ZQCWaitRoomProtraitController>& waitPortraitController() const {
        return waitPortraitController_;
    }
    const std::shared_ptr<ZQCChatRoomWaitBottomTipView>& chatWaitBottomTipView() const {
        return chatWaitBottomTipView_;
    }
    const std::shared_ptr<ZQCChatRoomWaitTopicView>& topicView() const { return topicView_; }
    const std::shared_ptr<ui::Button>& changeGroupBtn() const { return changeGroupBtn_; }
    const std::shared_ptr<ui::Label>& readyLabel() const { return readyLabel_; }
    const std::shared_ptr<MXPAlertView>& returnAlertview() const { return returnAlertview_; }
    const std::shared_ptr<MXPAlertView>& changeAlertview() const { return changeAlertview_; }
    size_t queuedTips() const { return shouldDisPlayTipArr_.size(); }
    int64_t haveWaitedTime() const { return haveWaitedTime_; }
    bool isDealStartChatMessage() const { return isDealStartChatMessage_; }
    bool hasGoToNextView() const { return hasGoToNextView_; }
    ui::Point circleCenter() const { return circleCenter_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // ZQCChatRoomWaitModelDelegate
    void dataReturnSucessWithMessageType(int64_t messageType) override;
    void dataReturnFailtureWithError(const base::Error& error, int64_t messageType) override;
    void enterOneNewPeopleWithDic(const std::shared_ptr<base::Dictionary>& person) override;
    void leaveOnePeopleWithDic(const std::shared_ptr<base::Dictionary>& person) override;
    void startChatWithDic(const std::shared_ptr<base::Dictionary>& event) override;
    void updateTopic(const std::string& title, const std::string& content) override;
    // ZQCChatRoomWaitBottomTipViewDelegate
    void continueWaitInChatRoom() override;
    void immediatelyExitChatRoom() override;
    // ZQCChatRoomWaitTopicViewDelegate
    void setChatRoomTopic() override;
    // ZQCIMChatChooseTopicViewDelegate
    void topicChoosenByUser(const std::string& title, const std::string& content) override;
    // ui::AlertViewDelegate
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, long buttonIndex) override;

    void popToLastViewController();
    void changeChatRoom();
    // Replaces a running tip clock and ticks once immediately; it leaves the wait counter as it
    // is.
    void setupPlayTimer();
    void startTimer() { setupPlayTimer(); }
    // Stops both the tip clock and the countdown; harmless when neither runs.
    void stopTimer();
    void displayTipView();
    void gotoChatViewController();
    void setupTopicViewContent();
    void setLoadingStatus();

private:
    ZQCRandomChatWaitingViewController();
    void queueTip(int32_t type, const std::string& name = {}, const std::string& portrait = {});
    void enableChangeButton(bool enabled);
    void countdownTick();
    // Takes the member by reference, so the field itself is emptied after the timer is
    // invalidated.
    static void stopWaitTimerFor(std::shared_ptr<base::Timer>& timer);
    void close();

    // The model and the portrait controller are made in the constructor and last as long as the
    // screen; the views below exist from viewDidLoad on.
    std::shared_ptr<ZQCChatRoomWaitModel> chatRoomWaitModel_;
    std::shared_ptr<ZQCWaitRoomProtraitController> waitPortraitController_;
    std::shared_ptr<ZQCChatRoomWaitBottomTipView> chatWaitBottomTipView_;
    std::shared_ptr<ZQCChatRoomWaitTopicView> topicView_;
    // Tips waiting to be shown, oldest first. Each holds its "Type" and, for joined and left,
    // "username" and "userportrait".
    std::vector<std::shared_ptr<base::Dictionary>> shouldDisPlayTipArr_;
    std::shared_ptr<base::Timer> playTipTimer_;
    std::shared_ptr<base::Timer> animationTimer_;
    // Ticks since the wait last restarted, not since the screen opened: a new room, the change
    // question, a wish to go on waiting and the time-out tip itself set it back to 0.
    int64_t haveWaitedTime_ = 0;
    // Steps left, from 4 (the word "Ready") down to 0, which opens the chat.
    long countdown_ = 0;
    ui::Point circleCenter_;
    // Exists from the start of the countdown until the screen next appears; countdown steps do
    // nothing without it.
    std::shared_ptr<ui::Label> readyLabel_;
    std::shared_ptr<ui::Button> changeGroupBtn_;
    std::shared_ptr<MXPAlertView> returnAlertview_;
    std::shared_ptr<MXPAlertView> changeAlertview_;
    // True from a confirmed change until the screen next appears; it keeps a failed entry from
    // closing the screen.
    bool isChangeGroup_ = false;
    // True once the countdown has begun; blocks a second start as well as the leave and change
    // questions.
    bool isDealStartChatMessage_ = false;
    // Lets the room chat open once per appearance.
    bool hasGoToNextView_ = false;
    // Set when a failed entry is about to close the screen, and not cleared again.
    bool isPoping_ = false;
};
