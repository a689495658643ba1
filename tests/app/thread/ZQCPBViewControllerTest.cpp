/*
 * Checks how a thread page reacts to manager results, notifications and button taps, without a
 * server. Answers are built in memory and handed to the model, callbacks are called directly, and
 * a controlled clock runs the delayed steps. The tests then read the model, the controllers
 * attached to the page and the progress display. Several of the things they touch are shared by
 * the whole process, such as the progress display, the page cache, the network status and the link
 * opener, so tests reset what they change.
 */
#include "app/thread/ZQCPBViewController.h"

#include "app/thread/ThreadTestSupport.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/reply/ZQCPbReplyView.h"
#include "app/database/UserAccountData.h"
#include "app/forumheader/ZQCFrsHeaderLinks.h"
#include "app/network/ZQCReachabilityService.h"
#include "app/items/ZQCFavorItem.h"
#include "app/items/ZQCFavorRequestItem.h"
#include "app/items/ZQCPBNewsInfoItem.h"
#include "app/postactions/ZQCFavorController.h"
#include "app/postactions/ZQCFavorerPortraitListView.h"
#include "app/postactions/ZQCForumManagerController.h"
#include "app/thread/ZQCPBViewControllerCellHost.h"
#include "app/support/AppTestHome.h"
#include "app/support/TestLogin.h"
#include "app/uifoundation/ZQCPBCachedManager.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "mxp/core/storage/MXPConfig.h"

#include "platform/base/NotificationCenter.h"
#include "platform/net/Reachability.h"
#include "platform/ui/controls/AlertViewBase.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/TextEngineScope.h"
#include "platform/ui/text/FixedTextEngine.h"
#include "platform/ui/text/TextView.h"

#include "support/NotificationRecorder.h"
#include "support/UiTestFixture.h"

#include <gtest/gtest.h>

namespace {

using threadtest::answer;
using threadtest::rows;

// Gives each test a new screen that has no thread yet; tests that need one call showThread(). The
// members are declared in the order they are needed: the home and the text engine exist before the
// constructor body creates the screen, and they are destroyed after it.
class ZQCPBViewControllerTest : public zqtest::UiTest {
protected:
    ZQCPBViewControllerTest() {
        // Cleared before the screen is created and again in the destructor, because one progress
        // display serves all tests and several of them check that it is hidden.
        ZQCProgressHUD::resetForTesting();
        screen_ = ZQCPBViewController::create();
    }
    ~ZQCPBViewControllerTest() override { ZQCProgressHUD::resetForTesting(); }

    // The screen showing a thread of floors 1 … 4, a reply "51" inside floor 3.
    void showThread() {
        // The answer is completed first and then given to the model, and only after that are the
        // two controllers set up, as they take their values from the model's list. The opening
        // floor is kept apart from the rows, so the list reads "2 3 4" and row 1 is floor 3.
        auto page = answer("1 2 3 4");
        // In the answer floor 1 is still included, so index 2 is floor 3 here.
        auto floor3 = (*page->items)[2].objectAs<ZQCPBCellItem>();
        auto reply = std::make_shared<ZQCFloorItem>();
        reply->iFloorId = "51";
        auto other = std::make_shared<ZQCFloorItem>();
        other->iFloorId = "52";
        floor3->replyFloorArray = base::Array::create({base::Value(reply), base::Value(other)});
        page->favorInfo = std::make_shared<ZQCFavorItem>();
        page->firstFloorID = "1";
        page->iReplayNum = "5";
        screen_->pbModel()->handleDataCore(page);
        screen_->setForumManager();
        screen_->setupFavorController();
    }

    // Calls the page's own callback with a result, as if the manager's request had just been
    // answered. Needs showThread() first, which sets the manager up.
    void managerResult(int32_t result, int32_t target, ui::Point row, std::optional<std::string> postID) {
        screen_->forumManagerController()->forumManagerReturn()(result, target, row, postID);
    }

    ZQCPBCellItem& floorAt(size_t index) {
        return *(*screen_->pbModel()->pbListItem()->items)[index].objectAs<ZQCPBCellItem>();
    }

    zqtest::AppTestHome home_;
    zqtest::TextEngineScope engine_{std::make_shared<ui::FixedTextEngine>()};
    std::shared_ptr<ZQCPBViewController> screen_;
};

TEST_F(ZQCPBViewControllerTest, ManagerResultsApplyToThePostTheyWereAskedFor) {
    using C = ZQCForumManagerController;
    struct Case {
        const char* name;
        int32_t result;
        int32_t target;
        ui::Point row;
        std::optional<std::string> postID;
        const char* rowsAfter;
        size_t repliesOfFloor3;
    };
    // In `row` the first number is the list entry and the second the reply inside it. The id wins
    // when there is one: with id "3" and row {0, 0}, floor 3 goes and not floor 2, which is row 0.
    // Without an id, {1, 0} means row 1, floor 3, and for a reply its first one, "51".
    const Case kCases[] = {
        // Pages put above meanwhile moved the row; the id still finds it.
        {"a floor by its id", C::kDeleted, C::kFloor, {0, 0}, "3", "2 4", 2},
        {"a floor by its row without an id", C::kDeleted, C::kFloor, {1, 0}, std::nullopt, "2 4", 2},
        {"a row out of range", C::kDeleted, C::kFloor, {9, 0}, std::nullopt, "2 3 4", 2},
        {"a reply by its id", C::kDeleted, C::kReply, {0, 1}, "51", "2 3 4", 1},
        {"a reply by row without an id", C::kDeleted, C::kReply, {1, 0}, std::nullopt, "2 3 4", 1},
        {"a refusal changes nothing", C::kFailed, C::kFloor, {1, 0}, "3", "2 3 4", 2},
        {"a ban changes no row", C::kBanned, C::kFloor, {1, 0}, "3", "2 3 4", 2},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // A deletion changes the list for good, so each case starts with its own screen.
        screen_ = ZQCPBViewController::create();
        showThread();
        // Turned off first, so that the check at the end of the case proves that each result turns
        // the buttons on again, refusals and rows out of range included.
        screen_->setButtonAtNavigationBar(false);
        managerResult(c.result, c.target, c.row, c.postID);
        EXPECT_EQ(rows(*screen_->pbModel()), c.rowsAfter);
        const auto& list = *screen_->pbModel()->pbListItem()->items;
        for (const auto& entry : list) {
            // When floor 3 itself was deleted no entry matches, and the 2 in those cases is never
            // compared.
            if (auto f = entry.objectAs<ZQCPBCellItem>(); f->iPostID == "3") {
                EXPECT_EQ(f->replyFloorArray->count(), c.repliesOfFloor3);
            }
        }
        EXPECT_TRUE(screen_->navigationButtonsShown()) << "the page takes touches again";
    }
}

// The marks are held in three places, the model, the list and the first floor's own item, and a
// result has to reach all of them. The removals come last, so they start from marks that are
// really set.
TEST_F(ZQCPBViewControllerTest, TopAndGoodMarksReachTheModelTheListAndTheFirstFloor) {
    using C = ZQCForumManagerController;
    showThread();
    const auto& list = screen_->pbModel()->pbListItem();
    managerResult(C::kTopped, C::kThread, {0, 0}, "900");
    EXPECT_EQ(screen_->pbModel()->topPostFlag(), 1);
    EXPECT_EQ(list->topPostFlag, 1);
    EXPECT_EQ(list->firstLoorItem->topPostFlag, 1);
    managerResult(C::kGood, C::kThread, {0, 0}, "900");
    EXPECT_TRUE(screen_->pbModel()->isFinePost());
    EXPECT_TRUE(list->isFinePost);
    EXPECT_TRUE(list->firstLoorItem->isFinePost);
    managerResult(C::kTopRemoved, C::kThread, {0, 0}, "900");
    managerResult(C::kGoodRemoved, C::kThread, {0, 0}, "900");
    EXPECT_EQ(list->firstLoorItem->topPostFlag, 0);
    EXPECT_FALSE(list->firstLoorItem->isFinePost);
}

TEST_F(ZQCPBViewControllerTest, DeletingTheThreadDropsTheCachedPage) {
    using C = ZQCForumManagerController;
    showThread();
    ZQCPBCachedManager::sharedInstance()->cachePB(screen_, std::make_shared<const std::string>("900"));
    // Shows that the page was in the cache before the deletion; otherwise the last check would
    // also pass for a page that was never cached.
    ASSERT_TRUE(ZQCPBCachedManager::sharedInstance()->cachedPB());
    managerResult(C::kDeleted, C::kThread, {0, 0}, "900");
    EXPECT_FALSE(ZQCPBCachedManager::sharedInstance()->cachedPB());
}

TEST_F(ZQCPBViewControllerTest, AMembersOnlyTopNeedsAMember) {
    showThread();
    // A top flag of 2 together with a member level of 0 is the combination that must be refused.
    screen_->pbModel()->setTopPostFlag(2);
    screen_->pbModel()->pbListItem()->userVipLevel = base::Number(0);
    screen_->topButtonClick();
    EXPECT_EQ(ZQCProgressHUD::current().kind, ZQCProgressHUD::Kind::Hidden) << "the toast waits half a second";
    // The clock moves only when told to, so the toast is absent at 0 seconds and present at
    // exactly 0.5.
    time_.advance(0.5);
    EXPECT_EQ(ZQCProgressHUD::current().kind, ZQCProgressHUD::Kind::Error);
    EXPECT_EQ(ZQCProgressHUD::current().text, "只有Zequa会员方可操作会员专属置顶贴");
}

TEST_F(ZQCPBViewControllerTest, OfflineTheManagersButtonsAskForTheNoNetworkTipInstead) {
    showThread();
    const auto list = screen_->pbModel()->pbListItem();
    list->threadId = "7";
    list->postAuthorName = "作者";
    net::Reachability::setSimulatedStatus(net::NetworkStatus::NotReachable);
    // The status change reaches the service through queued work, so the queue is run before the
    // status is checked. Otherwise the buttons would be pressed while the page still believes it
    // is online.
    time_.runUntilIdle();
    ASSERT_EQ(ZQCReachabilityService::sharedInstance()->netStatus(), 0);
    struct Case {
        const char* name;
        std::function<void(ZQCPBViewController&)> press;
    };
    const Case kCases[] = {
        {"top",
         [](auto& screen) {
             screen.topButtonClick();
         }},
        {"good",
         [](auto& screen) {
             screen.goodButtonClick();
         }},
        {"good taken away",
         [](auto& screen) {
             screen.pbModel()->setIsFinePost(true);
             screen.goodButtonClick();
         }},
        {"manager",
         [](auto& screen) {
             screen.managerButtonClick(ui::Button::create(), std::nullopt, 0);
         }},
    };
    // The recorder collects over the whole test, and the same screen serves all cases. Each case
    // therefore compares with the count taken just before its own tap.
    zqtest::NotificationRecorder tips({ZQCPBViewController::kAppearAccessInternetNotification});
    const size_t subviews = screen_->view()->subviews().size();
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const size_t before = tips.count(ZQCPBViewController::kAppearAccessInternetNotification);
        c.press(*screen_);
        // Any delayed toast or sheet gets a full second to appear, twice the delay of the
        // members-only toast, so its absence below means something.
        time_.advance(1);
        EXPECT_EQ(tips.count(ZQCPBViewController::kAppearAccessInternetNotification), before + 1);
        EXPECT_TRUE(ui::AlertViewBase::visible().empty()) << "no question, no sheet";
        EXPECT_EQ(screen_->view()->subviews().size(), subviews) << "no class list";
        EXPECT_EQ(ZQCProgressHUD::current().kind, ZQCProgressHUD::Kind::Hidden);
    }
    // The simulated status belongs to the whole process, so the network is put back for the tests
    // that follow.
    net::Reachability::setSimulatedStatus(net::NetworkStatus::ReachableViaWiFi);
    time_.runUntilIdle();
}

TEST_F(ZQCPBViewControllerTest, TheLikeRecordCountsRepliesWithoutTheOpeningPost) {
    struct Case {
        const char* replies;
        int64_t comments;
    };
    // The reply number includes the opening post, so 5 gives 4 comments. A number of 0 stays 0 and
    // does not become -1.
    const Case kCases[] = {{"0", 0}, {"5", 4}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.replies);
        screen_ = ZQCPBViewController::create();
        showThread();
        screen_->pbModel()->pbListItem()->iReplayNum = c.replies;
        // showThread() has already built the record from its own reply number, "5", so it is built
        // again after the number is changed.
        screen_->setupFavorController();
        const auto& favor = screen_->pbModel()->pbListItem()->favorInfo;
        EXPECT_EQ(favor->commentCount->int64Value(), c.comments);
        EXPECT_EQ(favor->type, 1);
        EXPECT_EQ(favor->postId, "1");
        EXPECT_EQ(favor->threadId, "900");
        ASSERT_TRUE(screen_->favorcontroller());
        // The controller must hold the same object as the list, not a copy, so that a change to
        // one shows in the other.
        EXPECT_EQ(screen_->favorcontroller()->favorItem(), favor);
        EXPECT_TRUE(screen_->favorcontroller()->portraitListview()->isFromPbCell());
    }
}

TEST_F(ZQCPBViewControllerTest, TheViewModeStoreTakesOnlyRealModesOfALoggedInUser) {
    struct Case {
        const char* name;
        std::optional<std::string> uid;
        std::optional<std::string> tid;
        std::optional<std::string> status;
        int64_t stored;
    };
    // The status is a sum of flags: 4 is descending, 2 starter only and 1 ascending. So 6 is 4 + 2
    // and is stored, 5 is 4 + 1 and names both orders, and 2 names no order at all. Rejected
    // values leave nothing in the store, which reads as 0.
    const Case kCases[] = {
        {"descending", "42", "900", "4", 4},
        {"descending, starter only", "42", "900", "6", 6},
        {"no thread id", "42", std::nullopt, "4", 0},
        {"no status", "42", "900", std::nullopt, 0},
        {"both orders", "42", "900", "5", 0},
        {"no order", "42", "900", "2", 0},
        {"not a number", "42", "900", "4x", 0},
        {"a visitor", std::nullopt, "900", "4", 0},
        {"a thread id that is not a number", "42", "9/../0", "4", 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // An absent uid makes the user a visitor for this case.
        zqtest::TestLogin login(c.uid);
        MXPConfig store(ZQCPBViewController::kConfigForViewModeNameSpace);
        // The key is the user id followed by the thread id, "42" and "900". It is removed first
        // because the store outlives a case: after the stored 6, the next rejected case would read
        // 6 and not 0.
        store.removeObjectForKey("42900");
        auto info = base::Dictionary::create();
        // A missing value leaves its key out of the dictionary altogether, which is not the same
        // as sending an empty text.
        if (c.tid)
            info->set("tid", *c.tid);
        if (c.status)
            info->set("status", *c.status);
        base::NotificationCenter::defaultCenter().post(ZQCPBViewController::kUpdateMarksNotification, nullptr, info);
        EXPECT_EQ(store.integerForKey("42900"), c.stored);
    }
}

TEST_F(ZQCPBViewControllerTest, LikesOfThisPostReplaceOnlyTheLikeState) {
    showThread();
    // The title and comment count set here are the fields that must survive. The incoming likes
    // carry another title and no comment count, so taking over the whole record would show.
    auto& shown = *screen_->pbModel()->pbListItem()->favorInfo;
    shown.postTitle = "主题";
    shown.commentCount = base::Number(4);
    auto like = [](const char* post, const char* thread, int64_t count) {
        auto item = std::make_shared<ZQCFavorItem>();
        item->postId = post;
        item->threadId = thread;
        item->favorerCount = base::Number(count);
        item->favoredByMyself = base::Number(1);
        item->postTitle = "别的标题";
        return item;
    };
    struct Case {
        const char* name;
        std::shared_ptr<ZQCFavorItem> favor;
        int64_t count;
    };
    // The two likes that do not match come first, while the shown record has no count yet and
    // reads as 0. With the matching one first, the later cases would find 9. Both ids have to
    // match, since each of the first two cases differs in only one.
    const Case kCases[] = {
        {"another thread", like("1", "901", 9), 0},
        {"another post", like("2", "900", 9), 0},
        {"this thread", like("1", "900", 9), 9},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        base::NotificationCenter::defaultCenter().post(ZQCPBViewController::kFavorPostNotification, c.favor);
        // Fetched anew after each notification, as the list may hold another record object by
        // then.
        const auto& now = screen_->pbModel()->pbListItem()->favorInfo;
        EXPECT_EQ(now->favorerCount.value_or(base::Number(0)).int64Value(), c.count);
        EXPECT_EQ(now->postTitle, "主题");
        EXPECT_EQ(now->commentCount->int64Value(), 4);
    }
}

TEST_F(ZQCPBViewControllerTest, AFailedLikePutsTheEarlierRecordBackWithoutAnimation) {
    showThread();
    auto before = std::make_shared<ZQCFavorItem>();
    before->postId = "1";
    before->threadId = "900";
    before->favorerCount = base::Number(3);
    // Set to true on purpose: the record that is put back must have it cleared, or the page would
    // animate a like that was undone.
    before->needToShowAnimation = true;
    auto failed = std::make_shared<ZQCFavorRequestItem>();
    failed->originFavorItem = before;
    base::NotificationCenter::defaultCenter().post(ZQCPBViewController::kFavorRequestFailedNotification, failed);
    const auto& now = screen_->pbModel()->pbListItem()->favorInfo;
    EXPECT_EQ(now->favorerCount->int64Value(), 3);
    EXPECT_FALSE(now->needToShowAnimation);
}

TEST_F(ZQCPBViewControllerTest, TheVerificationScreenClosesTheReplyKeyboard) {
    // Opens the keyboard with a text in the box. No thread is shown, as closing the keyboard needs
    // no floors.
    screen_->replayView()->setReplyContent("回复", "7", "3", std::nullopt, true);
    ASSERT_TRUE(screen_->replayView()->isEditing());
    base::NotificationCenter::defaultCenter().post(ZQCPBViewController::kOldVCodeIsPresentNotification);
    EXPECT_FALSE(screen_->replayView()->isEditing());
    EXPECT_EQ(screen_->replayView()->growingTextView()->text(), "回复") << "the text stays";
}

TEST_F(ZQCPBViewControllerTest, APostCellsReplyOpensTheScreensReplyBoxBoundToItsPost) {
    auto host = ZQCPBViewControllerCellHost::create(screen_);
    // Hidden first, so that the later check shows that the request brought the box back.
    screen_->replayView()->setHidden(true);
    ZQCPBReplyRequest request;
    request.replayStyle = 1;
    request.text = "楼中回复";
    request.uid = "7";
    request.postId = "3";
    request.subPostId = "51";
    host->showReplyBox(request);
    // A reference into the screen, not to be used once screen_ is reset below.
    const auto& box = screen_->replayView();
    EXPECT_FALSE(box->isHidden());
    EXPECT_EQ(box->replayStyle(), 1);
    EXPECT_EQ(box->replyUid(), "7");
    EXPECT_EQ(box->postId(), "3");
    EXPECT_EQ(box->subPostId(), "51");
    EXPECT_TRUE(box->isEditing());
    EXPECT_EQ(host->replyInputText(), "楼中回复");
    // The test gives up its pointer and the screen must go with it. That works only while the host
    // does not own the screen, and the host then has to answer with no text.
    screen_.reset();
    EXPECT_EQ(host->replyInputText(), std::nullopt) << "a closed screen has no reply box";
}

TEST_F(ZQCPBViewControllerTest, ANewsStripWithoutALinkOpensNothing) {
    auto news = std::make_shared<ZQCPBNewsInfoItem>();
    news->newsLink = "";
    int opened = 0;
    // The opener is shared by the whole process and now refers to the local counter, so it must be
    // reset before this test returns.
    ZQCFrsHeaderLinks::setLinkOpener([&](const std::shared_ptr<ui::ViewController>&, const std::string&) { ++opened; });
    auto post = [&] {
        base::NotificationCenter::defaultCenter().post(
            ZQCPBViewController::kNewsInfoDidSelectNotification, nullptr,
            base::Dictionary::create({{ZQCPBViewController::kNewsInfoItemKey, base::Value(news)}}));
    };
    post();
    EXPECT_EQ(opened, 0);
    // The same item is changed, so the second notification carries a link. Its count of 1 shows
    // that the first one was heard and ignored, not lost.
    news->newsLink = "https://www.example.com/news";
    post();
    EXPECT_EQ(opened, 1);
    ZQCFrsHeaderLinks::resetForTesting();
}

TEST_F(ZQCPBViewControllerTest, ACachedPageSendsTheAccountsLiveToken) {
    // The token can come from two places. The one in the page's answer goes first, and the
    // account's is used when the page has none, as a page from the cache does.
    auto login = std::make_shared<UserAccountData>();
    login->uID = "42";
    login->uZqs = "account-token";
    ASSERT_TRUE(ZQCAccountSettings::sharedSettings()->addUserLogin(login));
    showThread();
    EXPECT_FALSE(screen_->pbModel()->pbListItem()->zqs) << "a cached page keeps none";
    screen_->setForumManager();
    EXPECT_EQ(screen_->forumManagerController()->zqs(), "account-token");
    screen_->pbModel()->pbListItem()->zqs = "answer-token";
    // The manager takes its token when it is set up, so a token that changes later needs another
    // call to reach it.
    screen_->setForumManager();
    EXPECT_EQ(screen_->forumManagerController()->zqs(), "answer-token");
    // The login was added to the shared settings and would still be there for later tests.
    ZQCAccountSettings::sharedSettings()->removeUserLogin("42");
}

} // namespace
