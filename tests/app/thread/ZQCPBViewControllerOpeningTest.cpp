/*
 * Opens the thread page by sending the open command over the message bus, then checks the page
 * that lands on top of a navigation stack. The answers come from a sample forum server, so tests
 * run the main loop until the model has what they want to look at. A loaded page stays in a shared
 * cache that a later open of the same thread reads, which is why set-up, clean-up and some tests
 * empty it. The failure tests replace the server's thread page answer before they open anything.
 */
#include "app/thread/ZQCPBViewController.h"

#include "app/forum/ForumScreenFixture.h"

#include "app/items/ZQCPBCellItem.h"
#include "app/items/ZQCPBListItem.h"
#include "app/messageconfig/ZQCPbMessageDataConfig.h"
#include "app/network/ZQCReachabilityService.h"
#include "app/messageconfig/ZQCPbQueryMessageDataConfig.h"
#include "app/telemetry/ZQCViewPerformRecordItem.h"
#include "app/thread/ZQCPBModel.h"
#include "app/thread/ZQCPBMoreController.h"
#include "app/uifoundation/ZQCPBCachedManager.h"
#include "app/uifoundation/ZQCThreadIdQuery.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "mxp/core/MXPExtensionKeyPath.h"
#include "mxp/message/MXPMessageManager.h"
#include "mxp/message/MXPRequestMessage.h"
#include "mxp/message/MXPResponsedMessage.h"

#include "platform/net/Reachability.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/application/ViewController.h"
#include "platform/ui/controls/Button.h"
#include "support/MainLoopWait.h"

#include "peer/ProtobufCommands.h"
#include "peer/SampleForum.h"
#include "app/thread/ThreadPagePostIds.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>

namespace {

using peer::SampleForum;

// The thread page opened the way every screen opens it, by the bus command,
// onto a shown navigation stack, against the peer's sample forum.
class PBViewControllerOpeningTest : public zqtest::ForumScreenFixture {
protected:
    void SetUp() override {
        ForumScreenFixture::SetUp();
        ZQCPBCachedManager::sharedInstance()->resetForTesting();
        // The open command and the page queries are answered by these tasks, so they are
        // registered before any test calls open() or ask().
        ZQCPBViewController::registerTasks(*MXPMessageManager::sharedInstance());
        net::Reachability::setSimulatedStatus(net::NetworkStatus::ReachableViaWiFi);
        // The service follows the simulated status only as the main loop runs. Without this wait a
        // page could be opened while the service still holds an earlier status.
        ASSERT_TRUE(zqtest::runUntil([] { return ZQCReachabilityService::sharedInstance()->netStatus() == 1; }));
        // The sixth sample thread, as text. Other tests take at(6) and at(7), so the sample forum
        // must hold at least eight threads.
        threadId_ = std::to_string(forum_->threadIds().at(5));
    }

    void resetPageState() override {
        // Delayed steps of closed pages run before the next test.
        zqtest::runUntil([] { return false; }, false, std::chrono::milliseconds(50));
        // Emptied after the wait, so that a page cached by one of those delayed steps does not
        // reach the next test either.
        ZQCPBCachedManager::sharedInstance()->resetForTesting();
    }

    // Sends the open command and returns whatever is on top once the stack is still. The result is
    // null if the top screen is not a thread page. If the command pushed nothing, an earlier
    // thread page may still be on top and is returned, so tests that expect a new page compare it
    // with the old one.
    std::shared_ptr<ZQCPBViewController> open(const std::string& threadId, const PBConfig* config = nullptr) {
        // A pop or push from an earlier step has to end first, or the new push would start in the
        // middle of a transition.
        settle();
        auto parameters =
            ZQCPbMessageDataConfig::buildWithNavigationController(navigation_, threadId, std::nullopt, config);
        MXPMessageManager::sharedInstance()->sendRequestMessage(
            std::make_shared<MXPCustomRequestMessage>(ZQCPBViewController::kOpenCommand, base::Value(parameters)));
        settle();
        return std::dynamic_pointer_cast<ZQCPBViewController>(navigation_->topViewController());
    }

    // The result of the wait is dropped: a stack that is still moving when time runs out does not
    // fail here but in the checks that follow.
    void settle() {
        zqtest::runUntil([&] { return !navigation_->isTransitioning(); });
    }

    static bool loaded(const ZQCPBViewController& page) {
        // isHaveGoin() is not enough by itself, since it also turns true after a failed first
        // page. The list item tells a real answer from an error.
        return page.isHaveGoin() && !page.pbModel()->isLoadingData() && page.pbModel()->pbListItem();
    }

    // The first floors of the sample thread's first page, by post id.
    std::vector<std::string> samplePostIds(const std::string& threadId, int page = 1) const {
        return threadtest::samplePostIds(*forum_, std::stoll(threadId), page);
    }

    // Runs the command's task and hands back its answer directly, unlike open(), which sends a
    // message and looks at the stack. The answer may be null, so callers check it before they read
    // the data. `info` carries extra parameters, such as the "enable" flag of the button command.
    std::shared_ptr<MXPResponsedMessage> ask(int64_t command, const std::shared_ptr<ui::ViewController>& page,
                                             std::shared_ptr<base::Dictionary> info = nullptr) {
        return MXPMessageManager::sharedInstance()->runTask(std::make_shared<MXPCustomRequestMessage>(
            command, base::Value(ZQCPbQueryMessageDataConfig::buildWithPBViewController(page, std::move(info)))));
    }

    // Every thread page call of the peer answers with `errorno` while set.
    void failThreadPages(int64_t errorno, const char* message) {
        // Replaces the route on the server, so call it before open(). The lambda keeps only the
        // pointer to `message`, which must therefore outlive the server's use of it; string
        // literals do. The text goes into the JSON unescaped and must contain no quotes or
        // backslashes.
        server_.route(SampleForum::kThreadPagePath, SampleForum::kThreadPageCommand,
                      peer::ProtobufCommands::serve(kSignSuffix, [errorno, message](const auto&) {
                          return R"({"error": {"errorno": )" + std::to_string(errorno) + R"(, "errmsg": ")" + message +
                                 R"(", "usermsg": ")" + message + R"("}, "data": {}})";
                      }));
    }

    std::string threadId_;
};

TEST_F(PBViewControllerOpeningTest, TheCommandPushesARealThreadPageThatShowsThePeersFloors) {
    auto page = open(threadId_);
    ASSERT_TRUE(page) << "the thread page is what the command opens";
    // The push may end before or after the first page's answer.
    const auto& more = page->pbMoreButton();
    // Two states are right here. If the answer is already in, the page has gone in; if not, the
    // button must exist and refuse touches. A missing button before the answer fails.
    EXPECT_TRUE(page->isHaveGoin() || (more && !more->isUserInteractionEnabled())) << "buttons wait for the first page";
    ASSERT_TRUE(zqtest::runUntil([&] { return loaded(*page); }));
    const auto expected = samplePostIds(threadId_);
    const auto held = threadtest::heldPostIds(*page);
    // Without this, two empty lists would compare equal and the next check would pass with no
    // floors at all.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(held, expected);
    EXPECT_EQ(page->pbModel()->pbListItem()->barName, SampleForum::kForumName);
    EXPECT_EQ(page->pbTableView()->dataSource().get(), page.get()) << "the list reads its rows from the page";
    EXPECT_EQ(ZQCPBCachedManager::sharedInstance()->cachedPB(), page) << "a loaded page is kept";
    EXPECT_TRUE(page->pbModel()->themeID() == threadId_);
}

// `first` stays alive in this test throughout, so comparing pointers shows whether the second open
// found the kept page or built another one.
TEST_F(PBViewControllerOpeningTest, OpeningTheSameThreadAgainPushesTheKeptPageAndAnotherThreadANewOne) {
    auto first = open(threadId_);
    ASSERT_TRUE(first);
    ASSERT_TRUE(zqtest::runUntil([&] { return loaded(*first); }));
    navigation_->popViewController(false);
    settle();
    // Compares the list object itself and not its contents: a reload would put a new object into
    // the model even if the floors were the same.
    const auto listBefore = first->pbModel()->pbListItem();

    auto again = open(threadId_);
    EXPECT_EQ(again, first) << "the kept page, with its list and position";
    EXPECT_EQ(again->pbModel()->pbListItem(), listBefore) << "not loaded from the start again";

    navigation_->popViewController(false);
    settle();
    auto other = open(std::to_string(forum_->threadIds().at(6)));
    ASSERT_TRUE(other);
    EXPECT_NE(other, first);
}

TEST_F(PBViewControllerOpeningTest, TheOpenRecordSetsTheModelAndAZeroViewModeReadsAsAscending) {
    struct Case {
        const char* name;
        int64_t mode;
        int32_t top;
        bool fine;
        bool live;
        bool notice;
        int64_t expectedMode;
        bool descendMenu;
    };
    // Mode 0 is read as 1, the other modes pass through unchanged. Only mode 4 turns the
    // descending menu on; mode 3 keeps it off.
    const Case kCases[] = {
        {"zero mode", 0, 0, false, false, false, 1, false},
        {"descending, good", 4, 0, true, false, false, 4, true},
        {"starter only, member top, live", 3, 2, false, true, false, 3, false},
        {"notice", 1, 0, false, false, true, 1, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Each case opens the same thread. With a page left in the cache, the next open could
        // return it with the settings of the case before.
        ZQCPBCachedManager::sharedInstance()->resetForTesting();
        // Starts from the default record, so fields the table does not name keep their defaults.
        PBConfig config = clonePBDefaultConfig();
        config.pbViewMode = c.mode;
        config.topPostFlag = c.top;
        config.isFinePost = c.fine;
        config.isLivePost = c.live;
        config.isTopNoticePost = c.notice;
        config.isFrsGoin = true;
        auto page = open(threadId_, &config);
        ASSERT_TRUE(page);
        // The mode is held twice, by the page and by its model, and both must have replaced 0 with
        // 1.
        EXPECT_EQ(page->pbViewMode(), c.expectedMode);
        EXPECT_EQ(page->pbModel()->pbViewMode(), c.expectedMode);
        EXPECT_EQ(page->pbModel()->topPostFlag(), c.top);
        EXPECT_EQ(page->pbModel()->isFinePost(), c.fine);
        EXPECT_EQ(page->pbModel()->isLivePost(), c.live);
        EXPECT_EQ(page->pbModel()->isTopNoticePost(), c.notice);
        EXPECT_TRUE(page->isFrsGoin());
        ASSERT_TRUE(page->pbMoreController());
        EXPECT_EQ(page->pbMoreController()->isDescendScan(), c.descendMenu);
        // The first page is awaited even though the settings are already checked, so that no
        // request of this case is still running when the next one starts.
        ASSERT_TRUE(zqtest::runUntil([&] { return loaded(*page); }));
        navigation_->popViewController(false);
        settle();
    }
}

// The mark goes to the page underneath, not to the one being opened: `first` has no source until
// `second` is pushed over it, and `second` has none itself.
TEST_F(PBViewControllerOpeningTest, AThreadOpenedOverAnotherThreadPageMarksThatPagesLaterRequests) {
    auto first = open(threadId_);
    ASSERT_TRUE(first);
    ASSERT_TRUE(zqtest::runUntil([&] { return loaded(*first); }));
    EXPECT_EQ(first->pbModel()->source(), std::nullopt);
    auto second = open(std::to_string(forum_->threadIds().at(7)));
    ASSERT_NE(second, first);
    EXPECT_EQ(first->pbModel()->source(), "store_thread");
    EXPECT_EQ(second->pbModel()->source(), std::nullopt);
}

TEST_F(PBViewControllerOpeningTest, ThePageOnTopAnswersItsFourQuestions) {
    auto page = open(threadId_);
    ASSERT_TRUE(page);
    ASSERT_TRUE(zqtest::runUntil([&] { return loaded(*page); }));

    auto name = ask(ZQCPbQueryMessageDataConfig::kForumNameCommand, page);
    ASSERT_TRUE(name);
    EXPECT_EQ(MXPExtension::stringAtPath(name->dataConfig.objectAs<ZQCBaseMessageDataConfig>()->dataInfo, "forumName"),
              SampleForum::kForumName);
    EXPECT_EQ(ZQCThreadIdQuery::threadIdOf(page), threadId_) << "the phone sheet's question";

    auto mayPost = ask(ZQCPbQueryMessageDataConfig::kCanPostCommand, page);
    ASSERT_TRUE(mayPost);
    // Permission is given by saying nothing: an empty dictionary means the user may post, while a
    // refusal adds "pbCanSendContent" with "0".
    EXPECT_TRUE(mayPost->dataConfig.objectAs<ZQCBaseMessageDataConfig>()->dataInfo->empty());
    // Changes the loaded list in place, so the same question gets a different answer without
    // another request to the server.
    page->pbModel()->pbListItem()->ifpost = "0";
    page->pbModel()->pbListItem()->forbidInfo = "你已被禁言";
    mayPost = ask(ZQCPbQueryMessageDataConfig::kCanPostCommand, page);
    EXPECT_EQ(MXPExtension::stringAtPath(mayPost->dataConfig.objectAs<ZQCBaseMessageDataConfig>()->dataInfo,
                                         "pbCanSendContent"),
              "0");
    EXPECT_EQ(ZQCProgressHUD::current().kind, ZQCProgressHUD::Kind::Error);
    // The toast shows the text of forbidInfo set above, so asking the question has a visible
    // effect besides its answer.
    EXPECT_EQ(ZQCProgressHUD::current().text, "你已被禁言");

    ask(ZQCPbQueryMessageDataConfig::kNavigationButtonsCommand, page,
        base::Dictionary::create({{"enable", base::Value(false)}}));
    EXPECT_FALSE(page->navigationButtonsShown());
    ask(ZQCPbQueryMessageDataConfig::kNavigationButtonsCommand, page,
        base::Dictionary::create({{"enable", base::Value(true)}}));
    EXPECT_TRUE(page->navigationButtonsShown());

    // The page has three owners by now: the stack, the cache and the local pointer. All three are
    // released below before the weak pointer can expire.
    std::weak_ptr<ZQCPBViewController> gone = page;
    navigation_->popViewController(false);
    settle();
    ZQCPBCachedManager::sharedInstance()->resetForTesting();
    page.reset();
    ASSERT_TRUE(gone.expired());
    // gone.lock() is null here, so the query is built with no page and must come back without an
    // answer.
    EXPECT_FALSE(ask(ZQCPbQueryMessageDataConfig::kForumNameCommand, gone.lock())) << "a page that has gone";
}

TEST_F(PBViewControllerOpeningTest, ADeletedThreadSaysSoAndLeavesButNeverTakesAnotherScreenWithIt) {
    // The server's wording differs from the toast expected below, which shows that the page
    // supplies its own text for this error number.
    failThreadPages(350008, "该贴已被删除");
    auto page = open(threadId_);
    ASSERT_TRUE(page);
    ASSERT_TRUE(zqtest::runUntil([&] { return ZQCProgressHUD::current().text == "贴子已被删除"; }));
    EXPECT_EQ(ZQCProgressHUD::current().kind, ZQCProgressHUD::Kind::Error);
    // The close comes some time after the toast, so it is waited for. Afterwards only the root
    // screen is left.
    ASSERT_TRUE(zqtest::runUntil([&] { return navigation_->topViewController() != page; }));
    EXPECT_EQ(navigation_->viewControllers().size(), 1u);

    // The same answer while the user has already opened a screen over it:
    // the delayed close leaves that screen alone.
    page = open(threadId_);
    ASSERT_TRUE(page);
    // Waits for the error to be in the model, so that the other screen is pushed after the failure
    // but before the delayed close.
    ASSERT_TRUE(zqtest::runUntil([&] { return page->pbModel()->error().has_value(); }));
    auto over = ui::ViewController::create();
    navigation_->pushViewController(over, false);
    settle();
    // The condition is never true, so the loop runs for the full 900 milliseconds and gives the
    // delayed close time to come due.
    zqtest::runUntil([] { return false; }, false, std::chrono::milliseconds(900));
    EXPECT_EQ(navigation_->topViewController(), over);
}

TEST_F(PBViewControllerOpeningTest, AFailedFirstPageClosesThePageOnceAndAGonePageHearsNothing) {
    failThreadPages(4, "服务繁忙");
    auto page = open(threadId_);
    ASSERT_TRUE(page);
    // A failed first page counts as gone in too. The buttons come back before the page closes, so
    // the user is not left with dead ones.
    ASSERT_TRUE(zqtest::runUntil([&] { return page->isHaveGoin(); }));
    EXPECT_TRUE(page->navigationButtonsShown());
    ASSERT_TRUE(zqtest::runUntil([&] { return navigation_->topViewController() != page; }))
        << "a thread whose first page fails closes itself";

    // A page that goes before its answer arrives: its request is cancelled,
    // its resource record is written and the answer reaches nothing.
    page = open(threadId_);
    ASSERT_TRUE(page);
    std::weak_ptr<ZQCPBViewController> gone = page;
    std::weak_ptr<ZQCPBModel> model = page->pbModel();
    navigation_->popViewController(false);
    settle();
    page.reset();
    // The cache is not emptied first: a page whose first page never arrived must not have been put
    // there, or it would still be alive.
    EXPECT_TRUE(gone.expired()) << "nothing delayed holds the page";
    // Leaves time for the late answer to arrive. A stack of one screen afterwards means that it
    // neither popped nor pushed anything.
    zqtest::runUntil([] { return false; }, false, std::chrono::milliseconds(300));
    EXPECT_EQ(navigation_->viewControllers().size(), 1u);
}

// Real times differ from run to run, so apart from the fixed subType only signs and order are
// checked. The record is read by reference and needs `page` to stay alive.
TEST_F(PBViewControllerOpeningTest, ThePageKeepsItsPerformanceRecord) {
    auto page = open(threadId_);
    ASSERT_TRUE(page);
    ASSERT_TRUE(zqtest::runUntil([&] { return loaded(*page); }));
    const auto& record = page->performLogRecordItem();
    EXPECT_EQ(record.subType, 100);
    EXPECT_GT(record.startTime, 0);
    EXPECT_GE(record.viewCreateTime, 0);
    EXPECT_GE(record.whiteTime, record.drawTime);
    EXPECT_TRUE(record.isPerfLogRecorded);
}

} // namespace
