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

#include "peer/AccountCommands.h"
#include "peer/Gate.h"
#include "peer/PostedReplies.h"
#include "peer/ProtobufCommands.h"
#include "peer/ShellCommands.h"

#include "platform/base/Json.h"
#include "platform/base/StringNumbers.h"
#include "platform/ui/controls/Button.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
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

    // The sample forum's answer to a thread page, as the peer gives it now.
    std::optional<std::string> pageAnswer(int64_t threadId, int pn) const {
        peer::SampleForum::ThreadPageAsk ask;
        ask.threadId = threadId;
        ask.pn = pn;
        auto reply = base::Dictionary::create();
        reply->set("error", base::Value(base::Dictionary::create({{"errorno", 0}})));
        reply->set("data", forum_->threadPageData(ask, peer::ShellCommands::uidOfTicket(kManagerTicket),
                                                  server_.baseUrl() + "/pic/"));
        return peer::ProtobufCommands::replyBytes(peer::SampleForum::kThreadPageCommand,
                                                  base::Json::write(base::Value(reply)).value_or(""));
    }

    // A thread of two pages whose second page has room for one more floor.
    int64_t threadOfTwoPages() const {
        for (int64_t id : forum_->threadIds()) {
            peer::SampleForum::ThreadPageAsk ask;
            ask.threadId = id;
            const auto data = forum_->threadPageData(ask, "", "http://127.0.0.1/pic/");
            const auto page = data.dictionary() ? data.dictionary()->lookup("page").dictionary() : nullptr;
            const auto count = page ? page->lookup("total_count").int64Value() : 0;
            if (count > peer::SampleForum::kFloorsPerPage && count < 2 * peer::SampleForum::kFloorsPerPage)
                return id;
        }
        return 0;
    }

    // The post ids of every floor the page holds, the first floor included.
    static std::set<std::string> floorsShown(const ZQCPBModel& model) {
        std::set<std::string> ids;
        const auto& list = model.pbListItem();
        if (!list)
            return ids;
        if (list->firstLoorItem)
            ids.insert(list->firstLoorItem->iPostID.value_or(""));
        for (const auto& entry : list->items ? list->items->items() : std::vector<base::Value>{})
            if (auto floor = entry.objectAs<ZQCPBCellItem>())
                ids.insert(floor->iPostID.value_or(""));
        return ids;
    }

    // The post ids of a page of the sample thread, as the peer lists them.
    std::set<std::string> floorsOfPage(int64_t threadId, int pn) const {
        peer::SampleForum::ThreadPageAsk ask;
        ask.threadId = threadId;
        ask.pn = pn;
        std::set<std::string> ids;
        const auto data = forum_->threadPageData(ask, "", "http://127.0.0.1/pic/");
        const auto posts = data.dictionary() ? data.dictionary()->lookup("post_list").array() : nullptr;
        for (const auto& post : posts ? posts->items() : std::vector<base::Value>{}) {
            const auto id = post.dictionary()->lookup("id");
            ids.insert(id.string() ? *id.string() : std::to_string(id.int64Value()));
        }
        return ids;
    }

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

TEST_F(ThreadPageReplyTest, AReplyPostedWhileTheNextPageIsOutShowsAfterItAndKeepsBothPages) {
    const int64_t threadId = threadOfTwoPages();
    ASSERT_NE(threadId, 0);
    screen_ = openThreadByCommand(std::to_string(threadId));
    ASSERT_TRUE(screen_);
    box_ = screen_->replayView();
    ASSERT_TRUE(box_ && box_->inputBar());
    const auto& model = *screen_->pbModel();
    ASSERT_EQ(model.totalPage(), 2);
    std::set<std::string> expected = floorsOfPage(threadId, 1);
    for (const auto& id : floorsOfPage(threadId, 2))
        expected.insert(id);

    // The second page, answered as it stood before the reply, is held while
    // the reply goes out and is answered.
    const auto secondPage = pageAnswer(threadId, 2);
    ASSERT_TRUE(secondPage);
    auto gate = peer::Gate::create();
    server_.script(peer::SampleForum::kThreadPagePath, peer::SampleForum::kThreadPageCommand,
                   peer::ScriptedReply::stalled(gate, peer::Response::binary(*secondPage)));
    const size_t pagesAsked = server_.requestsTo(peer::SampleForum::kThreadPagePath).size();
    screen_->pbModel()->preLoadData();
    ASSERT_TRUE(waitFor([&] { return gate->heldCount() == 1; }));
    // The token the peer's post command takes for this account.
    ASSERT_TRUE(ZQCAccountSettings::sharedSettings()->saveZqsToLogin(
        kManagerUid, peer::AccountCommands::zqsOfTicket(kManagerTicket)));
    writeAndSend("第二页还没到");
    ASSERT_TRUE(waitFor([&] { return postsSent() == 1 && box_->inputBar()->isInputEnabled(); }));
    const auto posted = forum_->posted()->floorsOf(threadId);
    ASSERT_EQ(posted.size(), 1u);

    gate->release();
    // The held page, then the last page asked for again for the reply.
    ASSERT_TRUE(waitFor([&] {
        return server_.requestsTo(peer::SampleForum::kThreadPagePath).size() >= pagesAsked + 2 && !model.isLoading() &&
               !model.isLoadingData();
    }));
    const auto shown = floorsShown(model);
    for (const auto& id : expected)
        EXPECT_TRUE(shown.count(id)) << "floor " << id << " of the two pages is missing";
    EXPECT_TRUE(shown.count(std::to_string(posted.front().id))) << "the reply shows";
}

} // namespace
