/*
 * Opens the reply box over a sample thread served by the in-process peer and photographs it
 * through typing, emoticons, an attached picture, a refused send and a restored draft. The fixture
 * simulates Wi-Fi, clears alerts, logs in and opens the thread before the reply button is pressed.
 * Each test then works on that one box step by step, so the order of the steps decides what a
 * picture shows.
 */
#include "app/thread/ThreadPageOverPeer.h"
#include "app/uifoundation/SnapshotTestSupport.h"
#include "EmoticonTestSupport.h"

#include "app/database/UserAccountData.h"
#include "app/network/ZQCReachabilityService.h"
#include "app/photos/ZQCMultiImageView.h"
#include "app/reply/ZQCEmoticonPanel.h"
#include "app/reply/ZQCPbReplyView.h"
#include "app/reply/ZQCPostInputBar.h"

#include "peer/AccountCommands.h"
#include "peer/PostCommands.h"
#include "peer/SampleForumContent.h"
#include "peer/ShellCommands.h"

#include "platform/net/Reachability.h"
#include "platform/ui/controls/AlertView.h"
#include "platform/ui/image/Bitmap.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

// The reply box over the sample thread as a person sees it, with real fonts:
// on the keyboard, on the emoticon keyboard, with a picture attached on the
// tool panel, and after a send the service refused.
class ReplyBoxSnapshotTest : public zqtest::SnapshotTest<threadtest::ThreadPageOverPeer> {
protected:
    static constexpr const char* kTicket = "ticket-snapshot";

    ReplyBoxSnapshotTest() : SnapshotTest("reply") {}

    void SetUp() override {
        SnapshotTest::SetUp();
        net::Reachability::setSimulatedStatus(net::NetworkStatus::ReachableViaWiFi);
        // The service learns of the simulated network with a delay. Waiting for status 1 keeps a
        // later send from being judged offline, and alerts raised up to then are dismissed so they
        // stay out of the pictures.
        ASSERT_TRUE(runUntil([] { return ZQCReachabilityService::sharedInstance()->netStatus() == 1; }));
        dismissAlerts();
    }

    void TearDown() override {
        dismissAlerts();
        SnapshotTest::TearDown();
    }

    // Closes alerts through their cancel button and without animation, so that none is left on the
    // screen or counted by a later check.
    static void dismissAlerts() {
        for (const auto& alert : ui::AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(alert->cancelButtonIndex(), false);
    }

    // Logged in with the token the service gave the ticket.
    void logIn() {
        auto account = std::make_shared<UserAccountData>();
        // User id, token and session value all derive from one ticket, so the peer sees a single,
        // consistent account in the requests.
        account->uID = peer::ShellCommands::uidOfTicket(kTicket);
        account->NXUSS = std::string(kTicket);
        account->pToken = "P-" + std::string(kTicket);
        account->uZqs = peer::AccountCommands::zqsOfTicket(kTicket);
        ZQCAccountSettings::sharedSettings()->addUserLogin(account);
    }

    static std::shared_ptr<const ui::Image> landscape() {
        auto bitmap = ui::Bitmap::create(160, 120);
        // Two flat halves, split at row 60 of 120, make the thumbnail easy to recognise and its
        // orientation visible.
        for (int y = 0; y < 120; ++y) {
            for (int x = 0; x < 160; ++x)
                bitmap->row(y)[x] = y < 60 ? 0xffe0a040 : 0xff406080;
        }
        return ui::Image::create(std::move(*bitmap), 1);
    }

    // Logged in, on the sample thread with its pictures, the reply box open.
    std::shared_ptr<ZQCPbReplyView> openedBox() {
        // The login comes before the thread is opened, and the pictures are given time to load
        // before the box covers the page. The result may be null, so callers assert it.
        logIn();
        open();
        letPicturesArrive();
        screen_->onReplyButtonPressed();
        return screen_->replayView();
    }

    static void letPicturesArrive() {
        // The condition never holds, so this runs for the full 1.5 seconds and its false result is
        // ignored. It is a plain wait, not a check that the pictures came.
        zqtest::runUntil([] { return false; }, false, std::chrono::milliseconds(1500));
    }
};

TEST_F(ReplyBoxSnapshotTest, TheReplyBoxOverASampleThread) {
    // A downloaded pack beside the built-in emoticons.
    std::vector<ZQCEmoticonPackInfo> packs;
    // Installed before the box is opened, so that the emoticon keyboard finds the pack and gives
    // it the tab tagged 1.
    zqtest::installPack("21", {"#(兔_跳跳)=yz_002", "#(兔_睡睡)=yz_017", "#(兔_抱抱)=yz_032"}, packs, 0xf0a0b0);
    const auto box = openedBox();
    ASSERT_TRUE(box && box->inputBar());
    box->inputBar()->setContent("拍得真好，构图很舒服。");
    // The text was set from code rather than typed, so the send button is brought up to date by
    // hand.
    box->setInputBarSendButtonState();
    shoot("reply_box_keyboard");

    box->inputBar()->emoticonButtonTapped();
    shoot("reply_box_emoticons");
    // The downloaded pack's tab.
    ASSERT_TRUE(box->emoticonPanel() && box->emoticonPanel()->tabWithTag(1));
    zqtest::tapControl(box->emoticonPanel()->tabWithTag(1));
    shoot("reply_box_emoticons_downloaded");

    box->inputBar()->moreButtonTapped();
    shoot("reply_box_tool_panel");
    // The picture is added while the tool panel is open; the count label must follow from 0 to 1
    // by itself.
    box->inputPanel()->loadMultiImageView()->addPhoto(landscape());
    box->inputPanel()->showMultiImageView();
    EXPECT_EQ(box->photoCountIconLabel()->text(), "1");
    shoot("reply_box_picture_attached");

    // The thread's starter has barred this account from replying.
    forum_->postCommands()->muteUser(peer::ShellCommands::uidOfTicket(kTicket));
    box->inputBar()->sendButtonTapped();
    // Input is locked while a send is under way, so its return marks the end of the attempt,
    // whether it worked or not.
    ASSERT_TRUE(waitFor([&] { return box->inputBar()->isInputEnabled(); }));
    // Exactly one alert can be expected because earlier ones were dismissed during set-up.
    ASSERT_EQ(ui::AlertView::visibleAlerts().size(), 1u);
    EXPECT_EQ(ui::AlertView::visibleAlerts()[0]->message(), ZQCPbReplyView::kMutedByStarterText);
    shoot("reply_box_failed_send");
}

TEST_F(ReplyBoxSnapshotTest, AFloorReplyComesBackWithItsDraft) {
    const auto box = openedBox();
    ASSERT_TRUE(box && box->inputBar());
    // Replies to floor 3 of the first sample thread. The post id is what ties the draft to the
    // floor, and the same one is used for both openings.
    const auto floor = std::to_string(peer::SampleForumContent::floorPostId(forum_->threadIds().front(), 3));
    const auto answered = peer::ShellCommands::uidOfTicket(kTicket);
    box->setReplayStyle(ZQCPbReplyView::kReplyFloor);
    box->setReplyContent(std::string("回复 北方漫步 ："), answered, floor, std::nullopt, true);
    box->inputBar()->setContent("我也想去，周末一起？");
    box->setInputBarSendButtonState();
    // Closed with the draft kept, then opened again on the same floor.
    box->cancelKeyBoard(true);
    // Gives the closing time to finish before the box is opened again.
    time_.advance(1);
    box->setReplyContent(std::string("回复 北方漫步 ："), answered, floor, std::nullopt, true);
    // The input text is not set again after reopening, so it can only come from the kept draft.
    EXPECT_EQ(box->inputBar()->contentString(), "我也想去，周末一起？");
    shoot("reply_box_floor_draft");
}

} // namespace
