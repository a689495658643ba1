// The side panel's unfollow against the peer's forum calls: the blocking
// spinner shows only while the request runs and leaves with its answer.
#include "app/models/UserModelFixture.h"

#include "app/forumheader/ZQCFRSSideViewController.h"

#include "app/models/ZQCFollowModel.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "mxp/core/network/MXPHttpRequestQueue.h"

#include "peer/ForumApi.h"
#include "peer/ForumCommits.h"
#include "peer/Gate.h"
#include "peer/ScriptedReply.h"

#include "platform/ui/controls/AlertView.h"
#include "platform/ui/controls/AlertViewBase.h"
#include "platform/ui/controls/Button.h"
#include "support/MainLoopWait.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

constexpr const char* kUnfollowPath = "/c/c/forum/unfavolike";

// Logs in and opens a panel for one forum with its unfollow button showing. The login matters:
// without a token the follow model sends no request.
class ZQCFRSSideUnfollowTest : public zqtest::UserModelFixture {
protected:
    void SetUp() override {
        UserModelFixture::SetUp();
        peer::ForumCommits::install(server_, kSignSuffix);
        login();
        panel_ = ZQCFRSSideViewController::create(1, 262);
        panel_->setForumId("12");
        panel_->setForumName("电影");
        // Asking for the view builds it, so the button exists before the next line places and
        // shows it.
        panel_->view();
        panel_->resetUnlikeButtonPosition(true);
    }
    void TearDown() override {
        // The panel goes first, then the alerts it left open, and the base fixture last.
        panel_.reset();
        ui::AlertViewBase::resetForTesting();
        UserModelFixture::TearDown();
    }

    // "是" on the panel's question.
    void confirm() {
        // The panel's own question is opened but not tapped. The answer goes straight to the
        // handler with an alert of the same wording, where index 1 is "是" and 0 is "否".
        panel_->unlikeForum();
        auto alert = ui::AlertView::create("取消关注“电影吧”?", "", {}, "否", {"是"});
        panel_->alertViewClickedButtonAtIndex(*alert, 1);
    }

    std::shared_ptr<ZQCFRSSideViewController> panel_;
};

// The refusal runs first because it leaves the button visible; after a success it is hidden.
TEST_F(ZQCFRSSideUnfollowTest, ASuccessHidesTheButtonAndAFailureKeepsIt) {
    struct Case {
        const char* name;
        bool fails;
        ZQCProgressHUD::Kind toast;
        const char* text;
        bool buttonHidden;
    };
    const Case kCases[] = {
        {"refused", true, ZQCProgressHUD::Kind::Attention, "取消关注失败, 请稍候再试!", false},
        {"done", false, ZQCProgressHUD::Kind::Success, "取消关注成功", true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Only the refused round is scripted, for one request; the second round gets the peer's
        // own answer.
        if (c.fails)
            server_.script(kUnfollowPath, peer::ScriptedReply::reply(peer::ForumApi::errorReply("3", "参数错误")));
        confirm();
        EXPECT_EQ(ZQCProgressHUD::current().kind, ZQCProgressHUD::Kind::Spinner) << "blocking while it runs";
        ASSERT_TRUE(zqtest::runUntil([] { return ZQCProgressHUD::current().kind != ZQCProgressHUD::Kind::Spinner; }));
        EXPECT_EQ(ZQCProgressHUD::current().kind, c.toast);
        EXPECT_EQ(ZQCProgressHUD::current().text, c.text);
        EXPECT_EQ(panel_->unlikeButton()->isHidden(), c.buttonHidden);
        ZQCProgressHUD::dismiss();
    }
    auto sent = server_.requestsTo(kUnfollowPath);
    // One request per round, so the last one is the successful unfollow.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent.back().formValue("fid"), "12");
    EXPECT_EQ(sent.back().formValue("kw"), "电影");
    EXPECT_EQ(sent.back().formValue("zqs"), kToken);
}

// On the virtual clock: an unanswered unfollow blocks the screen until its
// time-out, never longer, and its late answer changes nothing.
class ZQCFRSSideUnfollowTimeOutTest : public ZQCFRSSideUnfollowTest {
protected:
    // Built with the fixture object, before SetUp() runs, so the panel is created with the virtual
    // clock already in force.
    zqtest::VirtualTime time_;
};

TEST_F(ZQCFRSSideUnfollowTimeOutTest, AnUnansweredUnfollowGivesUpAfterTwentySeconds) {
    auto gate = peer::Gate::create();
    server_.script(kUnfollowPath, peer::ScriptedReply::stalled(gate, peer::ForumApi::errorReply("0", "")));
    confirm();
    // The request queue sends a moment later; then the peer holds it.
    constexpr double kSendDelay = MXPHttpRequestQueue::kDefaultDelay;
    time_.advance(kSendDelay);
    // The clock moves on only when the peer holds the request, so the time-out strikes one that
    // was really sent.
    ASSERT_TRUE(zqtest::runUntil([&] { return gate->heldCount() == 1; }, true, std::chrono::seconds(10)));
    // The time already advanced is subtracted, which brings the total since confirm() to 0.1 s
    // short of the time-out. The next advance of 0.1 s reaches it exactly.
    time_.advance(ZQCFRSSideViewController::kUnfollowTimeout - kSendDelay - 0.1);
    EXPECT_EQ(ZQCProgressHUD::current().kind, ZQCProgressHUD::Kind::Spinner) << "still waiting";
    time_.advance(0.1);
    EXPECT_EQ(ZQCProgressHUD::current().kind, ZQCProgressHUD::Kind::Attention);
    EXPECT_EQ(ZQCProgressHUD::current().text, "取消关注失败, 请稍候再试!");
    EXPECT_FALSE(panel_->unlikeButton()->isHidden());

    gate->release();
    // The dropped request's answer, had it come, reaches no one.
    zqtest::runUntil([] { return false; }, true, std::chrono::milliseconds(200));
    EXPECT_EQ(ZQCProgressHUD::current().text, "取消关注失败, 请稍候再试!");
    EXPECT_FALSE(panel_->unlikeButton()->isHidden());
    // Giving up must not send the unfollow a second time.
    EXPECT_EQ(server_.requestsTo(kUnfollowPath).size(), 1u);
}

} // namespace
