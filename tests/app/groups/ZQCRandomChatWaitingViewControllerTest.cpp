// The waiting room through touches on virtual time, its room commands
// written down and answered by the test.
#include "RandomChatTestSupport.h"

#include "app/groups/ZQCChatRoomWaitBottomTipView.h"
#include "app/groups/ZQCRandomChatWaitingViewController.h"
#include "app/groups/ZQCWaitRoomProtraitController.h"
#include "app/groups/ZQCWaitRoomProtraitItem.h"
#include "app/items/ZQCIMMsgUserItem.h"
#include "app/messageconfig/ZQCIMChatMessageDataConfig.h"
#include "app/support/TestLogin.h"
#include "app/uifoundation/ScreenTestSupport.h"

#include "mxp/message/MXPCustomMessageTaskConfig.h"
#include "mxp/message/MXPMessageManager.h"
#include "mxp/message/MXPRequestMessage.h"
#include "app/groups/ZQCIMEnterRoomInfo.h"
#include "mxp/ui/controls/MXPAlertView.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/TouchInjector.h"

namespace randomchattest {
namespace waitingroomtest {

using Screen = ZQCRandomChatWaitingViewController;

// The screen's model gets a sender that only writes commands down, so no server takes part. A test
// plays the server by handing answers to the model and moves the virtual clock itself, which makes
// the tip and countdown times exact.
class WaitingRoomTest : public zqtest::ScreenTest {
protected:
    WaitingRoomTest() {
        // Both shared managers are cleared before the screen exists, so no room or setting from an
        // earlier test reaches it.
        ZQCIMSettings::sharedInstance()->resetForTesting();
        ZQCIMRandomChatRoomManager::sharedInstance()->resetForTesting();
        screen_ = Screen::create();
        // The sender has to be in place before the push, because the first enter command goes out
        // as the screen comes up. Returning true tells the model that the command was sent.
        screen_->chatRoomWaitModel()->setCommandSenderForTesting([this](int64_t cmd, const base::Value& input) {
            sent_.push_back({cmd, input.dictionary(), 0});
            return true;
        });
        navigation_->pushViewController(screen_, false);
        time_.advance(0.5);
    }
    ~WaitingRoomTest() override { ZQCIMRandomChatRoomManager::sharedInstance()->resetForTesting(); }

    // Answers the last enter command with room 960002 of `seats` seats.
    void enterRoom(std::optional<std::string> seats, const std::vector<std::string>& members,
                   std::optional<std::string> wait = "5") {
        // The answer goes to the last recorded command, so an enter command must be the latest one
        // sent. The user count follows from the member list, and the order of the members decides
        // their seats.
        auto room = std::make_shared<ZQCEnterChatRoomIDL>();
        room->groupID = "960002";
        room->maxUserNum = std::move(seats);
        room->userNum = std::to_string(members.size());
        room->averageWaitTime = std::move(wait);
        room->durationTime = "900";
        room->silenceTime = "120";
        room->userList = base::Array::create();
        for (const auto& id : members) {
            auto user = std::make_shared<ZQCIMMsgUserItem>();
            user->userId = id;
            user->userName = "影友" + id;
            room->userList->add(base::Value(user));
        }
        // This stops only the helper when nothing was sent. The calling test runs on after the
        // failure.
        ASSERT_FALSE(sent_.empty());
        screen_->chatRoomWaitModel()->handleMessage(answerOf(sent_.back(), room));
        time_.runUntilIdle();
    }
    void tapView(const ui::View& view) {
        // The centre of the view is converted to window coordinates, where touches are injected.
        // The half second afterwards lets the tap take effect.
        touches_.tap(view.convertPointToView({view.bounds().width() / 2, view.bounds().height() / 2}, nullptr));
        time_.advance(0.5);
    }
    // Returns copies in the order sent, so a result taken earlier does not change when more
    // commands follow.
    std::vector<Sent> sentOf(int64_t cmd) const {
        std::vector<Sent> found;
        for (const auto& s : sent_)
            if (s.cmd == cmd)
                found.push_back(s);
        return found;
    }
    static void answerAlert(long index) {
        // The last alert is the one on top. In these tests button 0 stays in the room and button 1
        // confirms.
        auto alerts = ui::AlertView::visibleAlerts();
        ASSERT_FALSE(alerts.empty());
        alerts.back()->tapButton(index);
    }

    // This is the account behind the seat and owner checks. Being declared first, it is destroyed
    // after the screen.
    zqtest::TestLogin login_{"30001"};
    std::shared_ptr<Screen> screen_;
    std::vector<Sent> sent_;
    ui::TouchInjector touches_;
};

TEST_F(WaitingRoomTest, EnteringSeatsTheRoomAndShowsItsTips) {
    ASSERT_EQ(sentOf(106101).size(), 1u);
    // No room is being left on the first entry, so the last group goes out as "0".
    EXPECT_EQ(sentOf(106101)[0].text("lastGroupId"), "0");
    enterRoom("6", {"30001", "40020"});
    const auto& seats = screen_->waitPortraitController()->waitPortraitArr();
    // All six seats exist from the start, with the two members in the first ones. The tip then
    // asks for the other 6 - 2 = 4.
    ASSERT_EQ(seats.size(), 6u);
    EXPECT_EQ(seats[0]->userID, "30001");
    EXPECT_EQ(seats[1]->userID, "40020");
    EXPECT_EQ(screen_->chatWaitBottomTipView()->shownType(), ZQCChatRoomWaitBottomTipView::kEntered);
    EXPECT_EQ(screen_->chatWaitBottomTipView()->tipLable()->text(), "成功加入,等待4位小伙伴立即开聊！");
    // After a second the welcome gives way to the estimate, whose 5 seconds come from the answer's
    // average wait.
    time_.advance(1);
    EXPECT_EQ(screen_->chatWaitBottomTipView()->tipLable()->text(), "大约还需要等待5秒~请不要离开此界面");
    // The first entrant owns the topic: the topic button shows.
    EXPECT_FALSE(screen_->topicView()->setTopicBtn()->isHidden());
}

TEST_F(WaitingRoomTest, ARoomWithoutASeatCountGetsTen) {
    // A count of "0" would leave no seat even for the member already there, so ten seats are made
    // instead.
    enterRoom("0", {"40020"});
    EXPECT_EQ(screen_->waitPortraitController()->waitPortraitArr().size(), 10u);
}

TEST_F(WaitingRoomTest, TheTimeOutTipComesAfter120TicksWithFourUsersOrFewer) {
    struct Case {
        std::vector<std::string> members;
        bool timesOut;
    };
    // The two cases stand on either side of the limit: four users still time out, five do not.
    const Case kCases[] = {{{"1", "2", "3", "4"}, true}, {{"1", "2", "3", "4", "5"}, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.members.size());
        // Asks for a room anew so that the helper again finds an enter command to answer. Each
        // entry starts its own wait.
        screen_->chatRoomWaitModel()->requestAddChatRoom();
        enterRoom("6", c.members);
        // The tip must still be missing at 117 seconds and be there at 119, counted from the end
        // of the helper.
        time_.advance(117);
        EXPECT_NE(screen_->chatWaitBottomTipView()->shownType(), ZQCChatRoomWaitBottomTipView::kTimeout);
        time_.advance(2);
        EXPECT_EQ(screen_->chatWaitBottomTipView()->shownType() == ZQCChatRoomWaitBottomTipView::kTimeout, c.timesOut);
        // With five users there is no time-out tip, and so no button to tap.
        if (!c.timesOut)
            continue;
        // "继续等待" shows the estimate again at once.
        ASSERT_TRUE(screen_->chatWaitBottomTipView()->tipWaitButton());
        tapView(*screen_->chatWaitBottomTipView()->tipWaitButton());
        EXPECT_EQ(screen_->chatWaitBottomTipView()->shownType(), ZQCChatRoomWaitBottomTipView::kEstimate);
    }
}

TEST_F(WaitingRoomTest, OneCountdownOpensTheRoomChatAndLocksTheButtons) {
    std::vector<std::shared_ptr<ZQCIMChatMessageDataConfig>> opened;
    recordOpens(ZQCIMChatMessageDataConfig::kOpenCommand, opened);
    enterRoom("2", {"30001", "40020"});
    screen_->startChatWithDic(nullptr);
    // The second start must not begin another countdown. If it did, the chat would open twice and
    // the count of one below would fail.
    screen_->startChatWithDic(nullptr);
    ASSERT_TRUE(screen_->readyLabel());
    EXPECT_EQ(screen_->readyLabel()->text(), "Ready");
    EXPECT_EQ(screen_->chatWaitBottomTipView()->shownType(), ZQCChatRoomWaitBottomTipView::kReady);
    // Leaving and changing are off while it counts.
    screen_->popToLastViewController();
    screen_->changeChatRoom();
    EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());
    // The opening falls between 3.3 and 4.5 seconds after the start, so the check at 3.3 catches a
    // countdown that ends early.
    time_.advance(3.3);
    EXPECT_FALSE(screen_->hasGoToNextView());
    time_.advance(1.2);
    EXPECT_TRUE(screen_->hasGoToNextView());
    ASSERT_EQ(opened.size(), 1u);
    ASSERT_TRUE(opened[0]);
    EXPECT_EQ(opened[0]->chatMsgType, 3);
    EXPECT_EQ(opened[0]->chatObjId, "960002");
    // The chat gets the room's timing along with it: the strings "900" and "120" of the answer
    // arrive as numbers.
    const auto info = ZQCIMEnterRoomInfo::fromValue(opened[0]->extraInfo);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->durationTime, 900u);
    EXPECT_EQ(info->silenceTime, 120u);
}

TEST_F(WaitingRoomTest, LeavingAsksFirstAndSendsTheLeaveWithoutALock) {
    enterRoom("6", {"30001"});
    screen_->popToLastViewController();
    time_.advance(1);
    // Declining must send nothing and keep the room, so the second attempt below finds the same
    // state.
    answerAlert(0);
    time_.advance(1);
    EXPECT_TRUE(sentOf(106102).empty());
    screen_->popToLastViewController();
    time_.advance(1);
    answerAlert(1);
    time_.advance(1);
    const auto quits = sentOf(106102);
    ASSERT_EQ(quits.size(), 1u);
    EXPECT_EQ(quits[0].text("groupId"), "960002");
    EXPECT_EQ(quits[0].text("needFreeze"), "0");
    EXPECT_NE(navigation_->topViewController(), screen_);
}

TEST_F(WaitingRoomTest, ChangingTheRoomSendsTheRoomBeingLeft) {
    enterRoom("6", {"30001"});
    screen_->changeChatRoom();
    time_.advance(1);
    // The new enter command names the room being left, so leaving and entering travel in one
    // command.
    answerAlert(1);
    time_.advance(1);
    const auto enters = sentOf(106101);
    ASSERT_EQ(enters.size(), 2u);
    EXPECT_EQ(enters[1].text("lastGroupId"), "960002");
    // The button stays off while the change is unanswered, so a second change cannot start. The
    // failed answer turns it on again.
    EXPECT_FALSE(screen_->changeGroupBtn()->isEnabled());
    // A failed change keeps the screen.
    auto failed = answerOf(enters[1], nullptr, true);
    screen_->chatRoomWaitModel()->handleMessage(failed);
    time_.advance(2);
    EXPECT_EQ(navigation_->topViewController(), screen_);
    EXPECT_TRUE(screen_->changeGroupBtn()->isEnabled());
}

TEST_F(WaitingRoomTest, AJoinTwiceTakesOneSeatAndALeaveFreesIt) {
    // 40020 comes first and owns the room. The account sits second, so it can only become owner
    // when 40020 leaves.
    enterRoom("6", {"40020", "30001"});
    auto person = base::Dictionary::create(
        {{"userId", base::Value("40021")}, {"userName", base::Value("影友40021")}, {"portrait", base::Value("p1")}});
    screen_->enterOneNewPeopleWithDic(person);
    screen_->enterOneNewPeopleWithDic(person);
    // Taken after both joins, so the difference below counts the tip of the leave alone.
    const size_t queued = screen_->queuedTips();
    const auto& seats = screen_->waitPortraitController()->waitPortraitArr();
    EXPECT_EQ(seats[2]->userID, "40021");
    // The same user id is not seated again, so the fourth seat stays free after the second join.
    EXPECT_FALSE(seats[3]->isHavePeople);
    EXPECT_FALSE(screen_->waitPortraitController()->selfIsChatRoomGroupOwner());
    screen_->leaveOnePeopleWithDic(base::Dictionary::create({{"userId", base::Value("40020")}}));
    EXPECT_EQ(screen_->queuedTips(), queued + 1);
    // The freed seat stays empty and nobody moves up. Ownership still passes on to the account,
    // the next one to have entered.
    EXPECT_FALSE(seats[0]->isHavePeople);
    EXPECT_TRUE(screen_->waitPortraitController()->selfIsChatRoomGroupOwner());
}

} // namespace waitingroomtest
} // namespace randomchattest
