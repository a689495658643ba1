// The room chat screen through the chat opener on virtual time, over a real
// IM store, with the room manager's commands written down and answered by
// the test: the banner and its countdown, the silence warning, removal and
// the end of the room, leaving, switching and the way back to the room.
#include "../chat/ChatScreenFixture.h"
#include "RandomChatTestSupport.h"

#include "app/groups/ZQCIMChangeRoomManager.h"
#include "app/groups/ZQCIMEnterRoomInfo.h"
#include "app/groups/ZQCIMRoomChatViewController.h"
#include "app/groups/ZQCIMRoomCountdownView.h"
#include "app/groups/ZQCIMRoomWarningView.h"
#include "app/groups/ZQCRandomChatWaitingViewController.h"
#include "app/items/ZQCIMMsgUserItem.h"
#include "app/messageconfig/ZQCPersonalMessageDataConfig.h"
#include "app/themes/ZQCNavigationBarItemView.h"
#include "app/themes/ZQCResColor.h"
#include "app/widgets/ZQCStatusBarOverlay.h"

#include "mxp/message/MXPCustomMessageTaskConfig.h"
#include "mxp/message/MXPRequestMessage.h"

#include "platform/ui/application/NavigationItem.h"
#include "platform/ui/controls/AlertView.h"
#include "platform/ui/controls/BarButtonItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/text/Label.h"

namespace roomchattest {

using Room = ZQCIMRoomChatViewController;
using Manager = ZQCIMRandomChatRoomManager;
using randomchattest::Sent;
// Every opened room has this id, so a notification for another id, such as the 960001 posted in
// the member test, must leave the screen alone.
constexpr const char* kRoom = "960002";

// Shared fixture for the room tests. The manager's commands end up in sent_ instead of going out,
// and a test plays the server by calling answerQuery, which replies to the newest recorded query.
// Time is virtual, so a wait of 30 seconds costs nothing and the timers fire in a fixed order.
class RoomChatTest : public chatscreentest::ChatScreenFixture {
protected:
    void SetUp() override {
        ChatScreenFixture::SetUp();
        Room::installAsRoomScreens();
        // The manager is one shared instance, so state from an earlier test is dropped before the
        // recording sender goes in.
        manager().resetForTesting();
        manager().setCommandSenderForTesting([this](int64_t cmd, const base::Value& input) {
            sent_.push_back({cmd, input.dictionary(), 0});
            return true;
        });
        // The switch count lives outside the screens and outlasts them. Without clearing, switches
        // made in one test would use up the two allowed in the next.
        ZQCIMChangeRoomManager::clearCount();
    }
    void TearDown() override {
        // Open alerts are closed through their cancel button first, while the room they belong to
        // still exists. The screens are released after that, then the base fixture, and the
        // manager last.
        for (const auto& alert : ui::AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(alert->cancelButtonIndex(), false);
        room_.reset();
        waiting_.reset();
        ChatScreenFixture::TearDown();
        manager().resetForTesting();
        ZQCIMChangeRoomManager::clearCount();
    }
    static Manager& manager() { return *Manager::sharedInstance(); }

    // The room opened as the waiting room opens it, above a waiting room.
    std::shared_ptr<Room> openRoom(uint32_t duration = 600, uint32_t silence = 120) {
        // Leaves the stack as root, waiting room, room. Tests rely on that: one controller left
        // means both screens were popped, three means the room is on top again.
        waiting_ = ZQCRandomChatWaitingViewController::create();
        // The waiting room's model has its own sender. Its commands are swallowed here so that
        // they never mix with the room's commands in sent_.
        waiting_->chatRoomWaitModel()->setCommandSenderForTesting([](int64_t, const base::Value&) { return true; });
        navigation_->pushViewController(waiting_, false);
        settle(0.5);
        ZQCIMEnterRoomInfo info;
        info.groupId = kRoom;
        // Both times are in seconds. The defaults give a ten minute room and two minutes of
        // allowed silence, long enough that neither runs out in tests about other things.
        info.durationTime = duration;
        info.silenceTime = silence;
        info.topicTitle = "器材闲聊";
        // The cast gives null when the opener made some other screen, which is why callers assert
        // the result before using it.
        room_ = std::dynamic_pointer_cast<Room>(open(3, kRoom, "", -1, info.toValue()));
        return room_;
    }
    // Keeps the order of sending, so back() is the latest command of that kind.
    std::vector<Sent> sentOf(int64_t cmd) const {
        std::vector<Sent> found;
        for (const auto& s : sent_)
            if (s.cmd == cmd)
                found.push_back(s);
        return found;
    }
    static std::shared_ptr<base::Array> members(int count) {
        auto list = base::Array::create();
        for (int i = 0; i < count; ++i) {
            auto user = std::make_shared<ZQCIMMsgUserItem>();
            // Ids run upwards from 40020, so three members are 40020, 40021 and 40022. Tests name
            // members by these values.
            user->userId = std::to_string(40020 + i);
            user->userName = "路人" + *user->userId;
            user->portrait = "p" + *user->userId;
            list->add(base::Value(user));
        }
        return list;
    }
    // Answers the last room query.
    void answerQuery(std::optional<std::string> leftTime, int count = 2) {
        // Only the newest query is answered, so earlier rooms opened in the same test do not
        // matter. The assertion ends just this helper; the calling test runs on after a failure.
        const auto queries = sentOf(Manager::kQueryCommand);
        ASSERT_FALSE(queries.empty());
        auto info = std::make_shared<ZQCQueryChatRoomInfoIDL>();
        info->status = "1";
        info->leftTime = std::move(leftTime);
        info->userList = members(count);
        manager().handleMessage(randomchattest::answerOf(queries.back(), info));
        settle(0.1);
    }
    static std::vector<std::string> alertTitles() {
        std::vector<std::string> titles;
        for (const auto& alert : ui::AlertView::visibleAlerts())
            titles.push_back(alert->title());
        return titles;
    }
    static void tapAlert(long index) {
        // The last alert in the list is the one tapped. In the room's two-button questions index 0
        // stays and index 1 goes ahead.
        auto alerts = ui::AlertView::visibleAlerts();
        ASSERT_FALSE(alerts.empty());
        alerts.back()->tapButton(index);
    }
    // Runs the loop in small steps until `done` holds, at most `seconds`.
    bool settleUntil(const std::function<bool()>& done, double seconds) {
        // The condition is checked before each step, so nothing advances if it already holds, and
        // the clock stops within 0.05 s of the moment it becomes true. Later exact advances depend
        // on that.
        for (double passed = 0; passed < seconds && !done(); passed += 0.05) {
            time_.advance(0.05);
            time_.runUntilIdle();
        }
        return done();
    }
    // A page pushed above the room.
    void pushPage() {
        navigation_->pushViewController(ui::ViewController::create(), false);
        settle(0.5);
    }

    std::vector<Sent> sent_;
    // A strong reference, so the screen can still be inspected after it is popped. Each openRoom
    // replaces it.
    std::shared_ptr<Room> room_;
    std::shared_ptr<ZQCRandomChatWaitingViewController> waiting_;
};

TEST_F(RoomChatTest, TheOpenerMakesTheRoomChatAndEntersTheRoom) {
    auto room = openRoom();
    ASSERT_TRUE(room);
    EXPECT_EQ(navigation_->topViewController(), room);
    auto title = std::dynamic_pointer_cast<ui::Label>(room->navigationItem()->titleView());
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), Room::kTitle);
    EXPECT_TRUE(room->needLoadFromCache());
    EXPECT_FALSE(room->slideBackEnabled());
    ASSERT_TRUE(room->enterInfo());
    EXPECT_EQ(room->enterInfo()->groupId, kRoom);
    EXPECT_EQ(room->enterInfo()->topicTitle, "器材闲聊");
    EXPECT_EQ(manager().groupId(), kRoom);
    EXPECT_EQ(sentOf(Manager::kQueryCommand).size(), 1u);
    // The banner is there from the first appearance, empty until the room
    // information comes.
    ASSERT_TRUE(room->banner());
    EXPECT_EQ(room->banner()->frame(), ui::Rect(0, 0, room->banner()->frame().width(), Room::kBannerHeight));
    // Minus one means that no answer has come yet, which differs from the 0 stored for an answer
    // without usable time.
    EXPECT_EQ(room->totalTime(), -1);
    settle(1);
    EXPECT_FALSE(room->banner()->countdownView()->isCounting()) << "a count without a total stops at once";
    ASSERT_TRUE(room->rightBtn());
    EXPECT_EQ(room->rightBtn()->currentTitle(), "换一换");
    // Opening the same room again keeps the screen and the room's timers.
    auto again = open(3, kRoom, "", -1);
    EXPECT_EQ(again, room);
    // Still one query: reopening neither entered the room again nor restarted anything in the
    // manager.
    EXPECT_EQ(sentOf(Manager::kQueryCommand).size(), 1u);
}

TEST_F(RoomChatTest, TheRoomInformationFillsTheBannerAndCountsItsTimeDown) {
    struct Case {
        const char* name;
        std::optional<std::string> leftTime;
        int32_t total;
    };
    // Only a positive time starts a count. "-5" and a missing value both end up as 0.
    const Case kCases[] = {{"server time", "300", 300}, {"negative counts as none", "-5", 0}, {"absent", {}, 0}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto room = openRoom();
        ASSERT_TRUE(room);
        answerQuery(c.leftTime, 3);
        EXPECT_EQ(room->totalTime(), c.total);
        ASSERT_TRUE(room->userInfoList());
        EXPECT_EQ(room->userInfoList()->count(), 3u);
        EXPECT_EQ(room->banner()->profileBanner()->subviews().size(), 3u);
        EXPECT_EQ(room->adjustedOffset(), Room::kBannerShownOffset);
        EXPECT_EQ(room->tableView()->contentInset().top, Room::kBannerShownOffset);
        auto& countdown = *room->banner()->countdownView();
        EXPECT_EQ(countdown.totalTime(), c.total);
        settle(2);
        if (c.total > 0) {
            // With the 0.1 s inside answerQuery about 2.1 s have passed, which is two whole ticks:
            // 300 - 2 = 298 seconds, or 4 minutes 58.
            EXPECT_EQ(countdown.remainingTime(), c.total - 2);
            EXPECT_EQ(countdown.countdownLabel()->text(), "聊天剩余时间：4分58秒");
        } else {
            EXPECT_FALSE(countdown.isCounting()) << "no time, no count";
        }
        // Each case needs a fresh room. Popping removes the old screens, the reset clears the
        // manager, and the sender is then installed again so that the next openRoom is recorded
        // too.
        popToRoot();
        manager().resetForTesting();
        manager().setCommandSenderForTesting([this](int64_t cmd, const base::Value& input) {
            sent_.push_back({cmd, input.dictionary(), 0});
            return true;
        });
    }
}

TEST_F(RoomChatTest, ABannerMemberWhoLeavesIsTakenOutForThisRoomOnly) {
    auto room = openRoom();
    ASSERT_TRUE(room);
    answerQuery("300", 3);
    auto post = [](const std::string& roomId, const std::string& uid) {
        auto item = std::make_shared<ZQCIMMsgItem>();
        item->interestEventItem = std::make_shared<ZQCIMMsgInterestEventItem>();
        item->interestEventItem->isInterestEvent = true;
        item->interestEventItem->interestEventId = 202;
        item->interestEventItem->interestUserId = uid;
        // The room id travels in the chat info dictionary and the event items are added to it
        // under their own key, so the screen can compare the room before it looks at the events.
        auto object = ZQCIMChatInfo::chatInfo(roomId, ZQCIMChatInfo::kChatRoom)->formatToDictionary();
        object->set("InterestSysEvent", base::Value(base::Array::create({base::Value(item)})));
        base::NotificationCenter::defaultCenter().post(ZQCIMChatModelManager::kInterestSystemMsgNotification, object);
    };
    post("960001", "40021");
    // The event named a member who is in the list, but for room 960001, so all three stay.
    EXPECT_EQ(room->userInfoList()->count(), 3u);
    post(kRoom, "40021");
    ASSERT_EQ(room->userInfoList()->count(), 2u);
    EXPECT_EQ(room->banner()->profileBanner()->subviews().size(), 2u);
    // Taking 40021 out of the middle moves 40022 from index 2 to index 1, so the order of the
    // others is kept.
    EXPECT_EQ((*room->userInfoList())[1].objectAs<ZQCIMMsgUserItem>()->userId, "40022");
}

TEST_F(RoomChatTest, TheBackButtonAsksOnlyWhileTheRoomRunsWithCompany) {
    struct Case {
        const char* name;
        int members; // -1: no room information
        bool asks;
    };
    // A list of one leaves without a question, while two or more ask. Without information the
    // screen cannot know that the user is alone, so it asks as well.
    const Case kCases[] = {{"alone", 1, false}, {"no information yet", -1, true}, {"with company", 2, true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Quit commands are counted per case, and the freeze time outlives the room in the shared
        // settings. Both are cleared, or a case that asks would spoil the checks of the one after
        // it.
        sent_.clear();
        ZQCIMSettings::sharedInstance()->resetForTesting();
        auto room = openRoom();
        ASSERT_TRUE(room);
        if (c.members >= 0)
            answerQuery("300", c.members);
        room->popButtonClick(room->view());
        settle(0.5);
        if (c.asks) {
            ASSERT_EQ(alertTitles(), std::vector<std::string>{"若中途退出，15分钟内将无法进入下一轮聊天"});
            tapAlert(0);
            settle(0.5);
            EXPECT_EQ(navigation_->topViewController(), room) << "再聊会儿 stays";
            // Staying does not use up the question: the second press raises it again, and this
            // time index 1 confirms.
            room->popButtonClick(room->view());
            tapAlert(1);
            settle(1);
        }
        // A plain leave skips the waiting room.
        EXPECT_EQ(navigation_->viewControllers().size(), 1u);
        const auto quits = sentOf(Manager::kQuitCommand);
        if (c.asks) {
            ASSERT_EQ(quits.size(), 1u);
            // Leaving in mid-chat asks the server for a freeze and also stores the freeze time
            // locally. Leaving alone does neither and sends no quit command at all.
            EXPECT_EQ(quits[0].text("needFreeze"), "1");
            EXPECT_TRUE(ZQCIMSettings::sharedInstance()->getRandomRoomFreezedTime());
        } else {
            EXPECT_TRUE(quits.empty());
            EXPECT_FALSE(ZQCIMSettings::sharedInstance()->getRandomRoomFreezedTime());
        }
        manager().resetForTesting();
        manager().setCommandSenderForTesting([this](int64_t cmd, const base::Value& input) {
            sent_.push_back({cmd, input.dictionary(), 0});
            return true;
        });
    }
}

TEST_F(RoomChatTest, TwoSwitchesInARowAndTheThirdIsRefusedUntilAPlainLeave) {
    // Each pass opens a new screen, and the count carries over between them because it belongs to
    // the shared change manager.
    for (int i = 0; i < 2; ++i) {
        auto room = openRoom();
        ASSERT_TRUE(room);
        answerQuery("300");
        room->moreButtonClick();
        ASSERT_EQ(alertTitles(), std::vector<std::string>{"每轮只能切换两次，确认要换一组聊天吗？"});
        tapAlert(1);
        settle(1);
        // Back in the waiting room, nothing quit or locked.
        EXPECT_EQ(navigation_->topViewController(), waiting_);
        EXPECT_TRUE(sentOf(Manager::kQuitCommand).empty());
        EXPECT_FALSE(ZQCIMSettings::sharedInstance()->getRandomRoomFreezedTime());
        // The waiting room is popped as well, since openRoom pushes a new one each time.
        popToRoot();
    }
    auto room = openRoom();
    ASSERT_TRUE(room);
    // The button takes the refused colour as soon as the third room opens, before any room
    // information and before a press.
    EXPECT_EQ(room->rightBtn()->titleColorForState(ui::ControlState::Normal), ZQCResColor::contColorForKey("F"));
    room->moreButtonClick();
    EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());
    // With a single member the back button leaves without asking, and that plain leave sets the
    // count back to 0. The next room can therefore offer a switch again.
    answerQuery("300", 1);
    room->popButtonClick(room->view());
    settle(1);
    EXPECT_EQ(ZQCIMChangeRoomManager::sharedInstance().currentChangeCount(), 0);
    room = openRoom();
    room->moreButtonClick();
    EXPECT_EQ(ui::AlertView::visibleAlerts().size(), 1u);
}

TEST_F(RoomChatTest, TheSilenceWarningCountsOnTheBubbleThenOnTheStatusBar) {
    auto room = openRoom(600, 60);
    ASSERT_TRUE(room);
    // The allowance is 60 s and the warning comes with 30 s left, so about 30 s after entering.
    // Stopping right at the crossing lines the advances below up with the warning's own ticks.
    ASSERT_TRUE(settleUntil([&] { return room->hasWarningTimer(); }, 31));
    auto& bubble = *room->warningView();
    EXPECT_TRUE(bubble.superview());
    EXPECT_EQ(bubble.countdownLabel()->text(), "30\"");
    // The extra hundredth carries the clock past the fourth tick: 30 - 4 = 26. One more second
    // reaches the fifth tick, where the bubble gives way to the status bar.
    time_.advance(4.01);
    EXPECT_EQ(room->remainingTime(), 26);
    EXPECT_EQ(bubble.countdownLabel()->text(), "26\"");
    EXPECT_FALSE(room->warningViewDismissed());
    time_.advance(1);
    EXPECT_TRUE(room->warningViewDismissed());
    EXPECT_EQ(ZQCStatusBarOverlay::sharedInstance().zequaMessageType(), 5);
    // Saying something, even nothing, refills the allowance and ends the warning.
    room->sendPressed(nullptr, "");
    EXPECT_EQ(manager().leftSilenceTimeSec(), 60u);
    EXPECT_FALSE(room->hasWarningTimer());
    // After the refill 29 s leave 31 of 60, still above the limit. Two more seconds cross 30 and
    // add one tick of the new warning, hence 29 remaining.
    time_.advance(29);
    EXPECT_FALSE(room->hasWarningTimer());
    time_.advance(2);
    EXPECT_TRUE(room->hasWarningTimer()) << "the next crossing of 30 s warns again";
    EXPECT_EQ(room->remainingTime(), 29);
}

TEST_F(RoomChatTest, AWarningWhileAwayAlertsOnceAndBringsTheUserBack) {
    auto room = openRoom(600, 60);
    ASSERT_TRUE(room);
    pushPage();
    pushPage();
    settle(30);
    // The two pushes took a second and the wait 30, so the crossing at 30 s has just passed. With
    // the room covered, an alert stands in for the bubble.
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"你很久没有说话了，不说话会在30秒后被踢出聊天"});
    // A second warning restarts the count, without a second alert.
    settle(5);
    base::NotificationCenter::defaultCenter().post(Manager::kSilenceWarningNotification);
    // The count had been running for several seconds and goes back to 30, while the open alert is
    // kept instead of stacking another.
    EXPECT_EQ(room->remainingTime(), 30);
    EXPECT_EQ(ui::AlertView::visibleAlerts().size(), 1u);
    tapAlert(1);
    settle(1);
    EXPECT_FALSE(room->warningAlertViewShowed());
    EXPECT_EQ(navigation_->topViewController(), room);
    // The stack had five controllers: root, waiting room, room and two pages. Going back pops to
    // the existing room and does not open it anew.
    EXPECT_EQ(navigation_->viewControllers().size(), 3u) << "the pages above the room are gone";
}

TEST_F(RoomChatTest, RemovalForSilenceEndsTheChatOnce) {
    auto room = openRoom(600, 31);
    ASSERT_TRUE(room);
    answerQuery("600", 3);
    // With 31 s allowed the warning starts after about one second and removal follows when the
    // allowance reaches zero, so 32 s is enough.
    ASSERT_TRUE(settleUntil([&] { return room->kickOut(); }, 32));
    settle(0.5);
    EXPECT_FALSE(room->hasWarningTimer());
    ASSERT_TRUE(room->endTip());
    EXPECT_EQ(room->endTip()->text(), "你已经被踢出了...");
    EXPECT_EQ(room->endTip()->frame().height(), Room::kEndTipHeight);
    EXPECT_FALSE(room->containerView()->superview()) << "the input bar is gone";
    EXPECT_EQ(ZQCProgressHUD::current().text, "由于你长时间未发言已被移除本聊天");
    // The banner count started at 600 and only about 31 s have gone, so the room itself still had
    // time left when the count stopped.
    EXPECT_TRUE(room->banner()->countdownView()->remainingTime() > 0) << "the count stops where it stood";
    EXPECT_FALSE(room->banner()->countdownView()->isCounting());
    EXPECT_EQ(room->rightBtn()->titleColorForState(ui::ControlState::Normal), ZQCResColor::contColorForKey("F"));
    settle(20);
    // Neither the silence timer nor the room timer may send a second quit during the extra 20 s.
    ASSERT_EQ(sentOf(Manager::kQuitCommand).size(), 1u);
    EXPECT_EQ(sentOf(Manager::kQuitCommand)[0].text("needFreeze"), "1");
    // Leaving a room one was removed from needs no confirmation.
    room->popButtonClick(room->view());
    settle(1);
    // Three members are listed, which would raise the question in a running room. Having been
    // removed takes precedence.
    EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());
    EXPECT_EQ(navigation_->viewControllers().size(), 1u);
}

TEST_F(RoomChatTest, TheEndOfTheRoomWhileAwayIsAnAlert) {
    // With a silence time of 0 no silence alert shows up during the 91 s, so the only alert
    // expected is the one for the end.
    auto room = openRoom(90, 0);
    ASSERT_TRUE(room);
    pushPage();
    settle(91);
    EXPECT_TRUE(room->chatClosed());
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"聊天时间已到"});
    ASSERT_TRUE(room->endTip());
    EXPECT_EQ(room->endTip()->text(), "本聊天已经结束");
    // No query was answered here, yet the end still sets the label to zero.
    EXPECT_EQ(room->banner()->countdownView()->countdownLabel()->text(), "聊天剩余时间：0秒");
    EXPECT_EQ(sentOf(Manager::kQuitCommand).size(), 1u);
    // A repeated end changes nothing.
    base::NotificationCenter::defaultCenter().post(Manager::kRoomOffNotification);
    EXPECT_EQ(ui::AlertView::visibleAlerts().size(), 1u);
}

TEST_F(RoomChatTest, TheBannerHidesTowardsNewerMessagesAndTheKeyboard) {
    auto room = openRoom();
    ASSERT_TRUE(room);
    answerQuery("300");
    auto& table = *room->tableView();
    table.setContentOffset({0, 120});
    // The drag from 0 to 120 moves towards newer messages and hides the banner. The later one from
    // 120 back to 40 shows it, although 40 is still below the top: direction decides, not
    // position.
    room->didEndDragging(table, true);
    settle(0.5);
    EXPECT_TRUE(room->banner()->bannerHidden());
    EXPECT_EQ(room->adjustedOffset(), Room::kBannerHiddenOffset);
    room->willBeginDecelerating(table);
    // The table's own inset is checked only after deceleration begins; before that the test looks
    // at the adjusted offset alone.
    EXPECT_EQ(table.contentInset().top, Room::kBannerHiddenOffset);
    EXPECT_EQ(room->lastOffset().y, 120);
    table.setContentOffset({0, 40});
    room->didEndDragging(table, false);
    settle(0.5);
    EXPECT_FALSE(room->banner()->bannerHidden());
    EXPECT_EQ(room->adjustedOffset(), Room::kBannerShownOffset);
    // Typing hides it too.
    touches_.tap(room->textView()->convertPointToView({10, 10}, nullptr));
    settle(0.5);
    EXPECT_TRUE(room->keyboardActivate());
    EXPECT_TRUE(room->banner()->bannerHidden());
    EXPECT_EQ(table.contentInset().top, Room::kBannerHiddenOffset);
}

TEST_F(RoomChatTest, AMemberPortraitOpensTheirPersonalPage) {
    std::vector<std::shared_ptr<ZQCPersonalMessageDataConfig>> opened;
    // The recorder has to be in place before the portrait is tapped, as it collects the open
    // commands while they are sent.
    randomchattest::recordOpens(ZQCPersonalMessageDataConfig::kOpenCommand, opened);
    auto room = openRoom();
    ASSERT_TRUE(room);
    answerQuery("300", 2);
    room->profileTappedWithIndex(1);
    room->profileTappedWithIndex(7);
    // Index 1 of two members is 40021. Index 7 is past the end of the list and opens nothing.
    ASSERT_EQ(opened.size(), 1u);
    ASSERT_TRUE(opened[0]);
    EXPECT_EQ(opened[0]->userID, "40021");
}

TEST_F(RoomChatTest, InEarpieceModeTheChangeButtonSitsBesideTheReceiverMark) {
    // Set before opening, so the first layout of the bar already uses the paired view.
    ZQCIMSettings::sharedInstance()->setEarPhone(true);
    auto room = openRoom();
    ASSERT_TRUE(room);
    ASSERT_TRUE(room->rightBtn());
    auto pair = std::dynamic_pointer_cast<ZQCNavigationBarItemView>(room->rightBtn()->superview());
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->frame().size, ui::Size(88, 44));
    EXPECT_EQ(pair->secondRightBtn(), room->rightBtn());
    EXPECT_EQ(room->rightBtn()->currentTitle(), "换一换");
    EXPECT_TRUE(pair->firstImage()->image());
    // Switching the mode lays the bar out again.
    ZQCIMSettings::sharedInstance()->setEarPhone(false);
    settle(0.2);
    // The button is no longer inside a pair once the mode is off, which shows that the bar was
    // rebuilt without reopening the room.
    EXPECT_FALSE(std::dynamic_pointer_cast<ZQCNavigationBarItemView>(room->rightBtn()->superview()));
}

} // namespace roomchattest
