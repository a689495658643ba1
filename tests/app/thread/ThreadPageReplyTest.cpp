#include "app/thread/ThreadScreenFixture.h"

#include "app/cells/ZQCRichMediaTipView.h"
#include "app/items/ZQCPBListItem.h"
#include "app/network/ZQCReachabilityService.h"
#include "app/reply/ZQCPbReplayModel.h"
#include "app/services/ZQCRichMediaManager.h"
#include "app/reply/ZQCPbReplyView.h"
#include "app/reply/ZQCPostInputBar.h"
#include "app/thread/ZQCPBModel.h"
#include "app/thread/ZQCPBViewController.h"

#include "platform/ui/controls/Button.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A reply written in the thread page's own box: the page tells the box
// whether the thread takes replies, and the box switches the page's
// navigation buttons off while it sends and on again after.
class ThreadPageReplyTest : public zqtest::ThreadScreenFixture {
protected:
    void SetUp() override {
        ThreadScreenFixture::SetUp();
        ASSERT_TRUE(waitFor([] { return ZQCReachabilityService::sharedInstance()->netStatus() == 1; }));
        screen_ = openFirstThreadByCommand();
        ASSERT_TRUE(screen_);
        box_ = screen_->replayView();
        ASSERT_TRUE(box_ && box_->inputBar());
    }

    // The reply to the thread, typed and sent with a tap on the send button.
    void writeAndSend(const std::string& text) {
        screen_->onReplyButtonPressed();
        time_.advance(0.5);
        box_->inputBar()->setContent(text);
        box_->setInputBarSendButtonState();
        tap(*box_->inputBar()->sendButton());
    }

    size_t postsSent() const { return server_.requestsTo(ZQCPbReplayModel::kPath).size(); }

    std::shared_ptr<ZQCPBViewController> screen_;
    std::shared_ptr<ZQCPbReplyView> box_;
};

TEST_F(ThreadPageReplyTest, TheBoxIsTheThreadsOwnReplyBox) {
    EXPECT_TRUE(box_->isPBViewReplay());
    EXPECT_TRUE(box_->inputBar()->isPBReply()) << "the bar made after the flag was set";
    EXPECT_TRUE(box_->isShowXiaoYing()) << "the video button in the tool panel";
    EXPECT_EQ(box_->threadId(), screen_->pbModel()->pbListItem()->threadId);
}

TEST_F(ThreadPageReplyTest, TheReplyButtonShowsTheBoxWithItsLocationTipAndCancelHidesBoth) {
    ASSERT_TRUE(box_->locationTipView());
    screen_->onReplyButtonPressed();
    EXPECT_FALSE(box_->isHidden());
    // The tip stands with the box while a place is known.
    EXPECT_EQ(box_->locationTipView()->isHidden(), !ZQCRichMediaManager::sharedInstance()->isLocated());
    EXPECT_EQ(box_->replayStyle(), ZQCPbReplyView::kReplyThread);
    screen_->onReplyViewCancel();
    EXPECT_TRUE(box_->isHidden());
    EXPECT_TRUE(box_->locationTipView()->isHidden());
}

TEST_F(ThreadPageReplyTest, AReplyToAThreadThatTakesRepliesIsPostedAndTheButtonsComeBack) {
    writeAndSend("好看");
    ASSERT_TRUE(waitFor([&] { return postsSent() == 1 && box_->inputBar()->isInputEnabled(); }));
    // The box sends "1" and "0" for the buttons: the "1" turns them on.
    EXPECT_TRUE(screen_->navigationButtonsShown());
}

TEST_F(ThreadPageReplyTest, AThreadThatRefusesRepliesSaysWhyAndNothingIsPosted) {
    // The sample threads all take replies; this one has been closed since.
    auto& list = *screen_->pbModel()->pbListItem();
    list.ifpost = "0";
    list.forbidInfo = "本吧已关闭回复";
    writeAndSend("好看");
    // The refusal shows at once (and leaves by itself).
    EXPECT_EQ(ZQCProgressHUD::current().kind, ZQCProgressHUD::Kind::Error);
    EXPECT_EQ(ZQCProgressHUD::current().text, "本吧已关闭回复");
    time_.runUntilIdle();
    EXPECT_EQ(postsSent(), 0u);
    EXPECT_TRUE(screen_->navigationButtonsShown());

    // A page without the flag at all takes no reply either.
    list.ifpost.reset();
    list.forbidInfo = "暂不能回复";
    tap(*box_->inputBar()->sendButton());
    EXPECT_EQ(ZQCProgressHUD::current().text, "暂不能回复");
    EXPECT_EQ(postsSent(), 0u);
}

} // namespace
