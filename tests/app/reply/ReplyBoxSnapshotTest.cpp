#include "app/thread/ThreadPageOverPeer.h"
#include "app/uifoundation/SnapshotTestSupport.h"

#include "app/database/UserAccountData.h"
#include "app/network/ZQCReachabilityService.h"
#include "app/photos/ZQCMultiImageView.h"
#include "app/reply/ZQCPbReplyView.h"
#include "app/reply/ZQCPostInputBar.h"

#include "peer/AccountCommands.h"
#include "peer/PostCommands.h"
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
        ASSERT_TRUE(runUntil([] { return ZQCReachabilityService::sharedInstance()->netStatus() == 1; }));
        dismissAlerts();
    }

    void TearDown() override {
        dismissAlerts();
        SnapshotTest::TearDown();
    }

    static void dismissAlerts() {
        for (const auto& alert : ui::AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(alert->cancelButtonIndex(), false);
    }

    // Logged in with the token the service gave the ticket.
    void logIn() {
        auto account = std::make_shared<UserAccountData>();
        account->uID = peer::ShellCommands::uidOfTicket(kTicket);
        account->NXUSS = std::string(kTicket);
        account->pToken = "P-" + std::string(kTicket);
        account->uZqs = peer::AccountCommands::zqsOfTicket(kTicket);
        ZQCAccountSettings::sharedSettings()->addUserLogin(account);
    }

    static std::shared_ptr<const ui::Image> landscape() {
        auto bitmap = ui::Bitmap::create(160, 120);
        for (int y = 0; y < 120; ++y) {
            for (int x = 0; x < 160; ++x)
                bitmap->row(y)[x] = y < 60 ? 0xffe0a040 : 0xff406080;
        }
        return ui::Image::create(std::move(*bitmap), 1);
    }

    static void letPicturesArrive() {
        zqtest::runUntil([] { return false; }, false, std::chrono::milliseconds(1500));
    }
};

TEST_F(ReplyBoxSnapshotTest, TheReplyBoxOverASampleThread) {
    logIn();
    open();
    letPicturesArrive();
    screen_->onReplyButtonPressed();
    auto box = screen_->replayView();
    ASSERT_TRUE(box && box->inputBar());
    box->inputBar()->setContent("拍得真好，构图很舒服。");
    box->setInputBarSendButtonState();
    shoot("reply_box_keyboard");

    box->inputBar()->emoticonButtonTapped();
    shoot("reply_box_emoticons");

    box->inputBar()->moreButtonTapped();
    box->inputPanel()->loadMultiImageView()->addPhoto(landscape());
    box->inputPanel()->showMultiImageView();
    EXPECT_EQ(box->photoCountIconLabel()->text(), "1");
    shoot("reply_box_picture_attached");

    // The thread's starter has barred this account from replying.
    forum_->postCommands()->muteUser(peer::ShellCommands::uidOfTicket(kTicket));
    box->inputBar()->sendButtonTapped();
    ASSERT_TRUE(waitFor([&] { return box->inputBar()->isInputEnabled(); }));
    ASSERT_EQ(ui::AlertView::visibleAlerts().size(), 1u);
    EXPECT_EQ(ui::AlertView::visibleAlerts()[0]->message(), ZQCPbReplyView::kMutedByStarterText);
    shoot("reply_box_failed_send");
}

} // namespace
