/*
 * Exercises the older forum page, ZQCFrsViewController, in a window against a peer server that
 * serves a sample forum, and tests its static row, address and pan rules on their own. Opening a
 * page starts a request whose answer needs the main loop, so tests that need threads first wait
 * for thirty of them and for the end of processing. They then change the model, post a
 * notification or press a control, and read back rows, server requests, logs or the navigation
 * stack. Logs, read record, settings and similar services are shared, so tests reset them around
 * their use.
 */
#include "app/forum/ZQCFrsViewController.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/database/UserAccountData.h"
#include "app/forum/ForumModelTestSupport.h"
#include "app/forum/ZQCFrsBubble.h"
#include "app/forum/ForumScreenFixture.h"
#include "app/items/ZQCFrsMediaItem.h"
#include "platform/media/MoviePlayerController.h"
#include "platform/media/MoviePlayerViewController.h"
#include "platform/ui/controls/Button.h"
#include "app/forum/ZQCFrsGameCell.h"
#include "app/forum/ZQCFrsMyPostModel.h"
#include "app/forum/ZQCBaOrgViewController.h"
#include "app/forum/ZQCFeedForumContentView.h"
#include "app/forumheader/ZQCFRSSideViewController.h"
#include "app/forumheader/ZQCFrsHeaderView.h"
#include "app/forumheader/ZQCFrsStarHeaderView.h"
#include "app/items/ZQCActivityHeadImgItem.h"
#include "app/items/ZQCActivityHeadInfo.h"
#include "app/items/ZQCAntiStatItem.h"
#include "app/items/ZQCFavorItem.h"
#include "app/items/ZQCFavorRequestItem.h"
#include "app/items/ZQCFrsBarInfo.h"
#include "app/items/ZQCFrsDataItem.h"
#include "app/items/ZQCFrsDataListItem.h"
#include "app/items/ZQCFrsFeedForumItem.h"
#include "app/items/ZQCFrsFeedInfo.h"
#include "app/items/ZQCFrsGoodClassifyItem.h"
#include "app/items/ZQCFrsTopNotice.h"
#include "app/items/ZQCGameCenterGameInfoMessageItem.h"
#include "app/items/ZQCGconAccountItem.h"
#include "app/items/ZQCLikeForumItem.h"
#include "app/items/ZQCStarInfo.h"
#include "app/items/ItemTestSupport.h"
#include "app/items/ZQCUserItem.h"
#include "app/media/ZQCVoicePlayer.h"
#include "app/messageconfig/ZQCPbMessageDataConfig.h"
#include "app/messageconfig/ZQCSendThreadMessageDataConfig.h"
#include "app/postactions/ZQCFavorController.h"
#include "app/postactions/ZQCFavorRequestManager.h"
#include "app/postactions/ZQCForumManagerView.h"
#include "app/request/ModelTestSupport.h"
#include "app/services/ZQCForumManagerSettings.h"
#include "app/settings/ZQCConfigBridge.h"
#include "app/settings/ZQCServerConfig.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/settings/ZQCWebConfig.h"
#include "app/telemetry/ZQCFPSMonitor.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/telemetry/ZQCPerfViewLogData.h"
#include "app/uifoundation/ZQCOutsideLinks.h"
#include "app/uifoundation/ZQCWebViewController.h"
#include "app/uifoundation/ZQCPBCachedManager.h"
#include "app/uifoundation/ZQCRateGuideManager.h"
#include "app/utils/ZQCAppVersion.h"
#include "app/utils/FrsReaderRecord.h"
#include "app/uifoundation/SnapshotTestSupport.h"
#include "app/widgets/ZQCLoadingView.h"
#include "app/widgets/ZQCProgressHUD.h"
#include "app/wire/ZQCIDLTransformFactory.h"
#include "mxp/message/MXPMessageManager.h"
#include "mxp/message/MXPRequestMessage.h"
#include "mxp/message/MXPResponsedMessage.h"
#include "mxp/ui/controls/MXPActionSheet.h"
#include "mxp/ui/controls/MXPAlertView.h"

#include "platform/base/Json.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/UserDefaults.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/controls/AlertViewBase.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/Window.h"
#include "platform/ui/view/WindowList.h"

#include "peer/MediaUploads.h"
#include "peer/PictureHost.h"
#include "peer/ProtobufCommands.h"
#include "peer/SampleForum.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace {

using peer::SampleForum;
using Row = ZQCFrsViewController::FrsRow;
using Service = ZQCFrsViewController::ServiceRow;

// Real time on the main loop: the sample forum's answers come from the peer.
// The older forum page in a shown window, against the peer's sample forum.
class OlderPageFixture : public zqtest::ForumScreenFixture {
protected:
    void resetPageState() override {
        // The shown page runs the frame-rate monitor.
        ZQCFPSMonitor::sharedInstance()->resetForTesting();
        ZQCVoicePlayer::resetForTesting();
        // Stored defaults outlast a page, so both keys are removed; what one test's page saved
        // could otherwise change how the next one behaves.
        base::UserDefaults::standard().removeObject(ZQCFrsBubble::kExpireKey);
        base::UserDefaults::standard().removeObject(ZQCFrsModel::kPromotionListKey);
    }

    // Returns as soon as the page is pushed, before any answer has arrived. A caller that wants
    // threads has to run the main loop first, usually through waitForThreads.
    std::shared_ptr<ZQCFrsViewController> open() {
        return ZQCFrsViewController::pushFrsViewController(navigation_, SampleForum::kForumName, std::nullopt, false);
    }

    // Counts the ordinary entries without the pinned ones. The list is null until there is an
    // answer, which counts as zero.
    static size_t entries(const ZQCFrsViewController& page) {
        const auto& list = page.frsModel()->frsList();
        return list ? list->count() : 0;
    }

    // Pinned threads are kept in topList, apart from frsList, so the sum of both is what matches
    // the number of threads the peer sent. Either list may still be null.
    static size_t olderThreads(const ZQCFrsViewController& page) {
        const auto& model = *page.frsModel();
        return (model.frsList() ? model.frsList()->count() : 0) + (model.topList() ? model.topList()->count() : 0);
    }

    // Waits for the lists to be filled and for the model to finish its work, as the lists alone
    // could be ready a moment earlier. The count has to match exactly, so waiting for 30 after 60
    // proves that a refresh replaced the list and did not add to it.
    bool waitForThreads(const ZQCFrsViewController& page, size_t count) {
        return zqtest::runUntil([&] { return olderThreads(page) == count && !page.frsModel()->isProcessData(); });
    }

    // Looks at the path of the forum page alone, so picture requests and other traffic do not
    // disturb the count.
    size_t pageRequests() const {
        size_t count = 0;
        for (const auto& request : server_.requests())
            count += request.path == SampleForum::kPagePath ? 1 : 0;
        return count;
    }

    // The forum does not exist while `missing_` holds.
    void serveMissingForum() {
        // The handler reads missing_ at each request. A test can therefore flip the flag while the
        // page is open, and the same route then serves the first page of the forum. Call this
        // before open(), which sends the first request.
        server_.route(SampleForum::kPagePath, ZQCFrsModel::kPageCommand,
                      peer::ProtobufCommands::serve(kSignSuffix, [this](const peer::ProtobufCommands::Decoded&) {
                          if (missing_)
                              return std::string(R"({"error": {"errorno": 3, "usermsg": "本吧不存在"}, "data": {}})");
                          auto reply = base::Dictionary::create();
                          reply->set("error", base::Value(base::Dictionary::create({{"errorno", 0}})));
                          reply->set("data", forum_->pageData(1, SampleForum::kPageSize, server_.baseUrl() + "/pic/"));
                          return base::Json::write(base::Value(reply)).value_or("");
                      }));
    }

    // Records the form of every request to a manager command path.
    void recordManagerCommand(const char* path) {
        // Answers with success, so the page carries on as after a finished action. The mutex
        // covers the list because the server's handler writes it while the test reads it.
        server_.route(path, [this](const peer::Request& request) {
            std::lock_guard lock(commandsMutex_);
            commands_.push_back(request);
            return peer::Response::json(R"({"error_code": 0})");
        });
    }

    // Hands out a copy made under the lock, so a test can go through the requests without holding
    // it.
    std::vector<peer::Request> commands() {
        std::lock_guard lock(commandsMutex_);
        return commands_;
    }

    // The index counts entries of frsList, not table rows; the table puts the Top and Service rows
    // in front. The result is the model's own object, so a field changed through it is changed for
    // the page as well.
    static std::shared_ptr<ZQCFrsDataItem> entryAt(const ZQCFrsViewController& page, size_t index) {
        return (*page.frsModel()->frsList())[index].objectAs<ZQCFrsDataItem>();
    }

    // Tests pair this account token with a different token in the page's answer, so a request or
    // composer shows which of the two it was given.
    static void logIn(const char* uid, const char* token) {
        auto account = std::make_shared<UserAccountData>();
        account->uID = uid;
        account->uZqs = token;
        ZQCAccountSettings::sharedSettings()->addUserLogin(account);
    }

    std::atomic<bool> missing_{true};
    std::mutex commandsMutex_;
    std::vector<peer::Request> commands_;
};

// MARK: - Rows as a function of the model

std::shared_ptr<ZQCFrsModel> olderModelWith(const std::shared_ptr<ZQCFrsDataListItem>& answer) {
    // Puts the answer into the model without a request, so the row rules can be checked with no
    // page open.
    auto model = ZQCFrsModel::create();
    model->handleDataCore(answer, false);
    return model;
}

TEST_F(OlderPageFixture, RowsFollowTheEntriesAndTheNextPage) {
    struct Case {
        const char* name;
        const char* threads;
        const char* hasMore;
        std::vector<Row> rows;
    };
    // Top and Service are there in all cases. Entries add a closing row: Loading if hasMore is
    // "1", Last if it is "0". For "t1 t2 t3" with more pages that makes 2 + 3 + 1 = 6 rows.
    // Without entries the closing row is missing too, even when hasMore is "1", and pinned threads
    // such as "T7 T8" do not count as entries.
    const Case cases[] = {
        {"empty", "", "1", {Row::Top, Row::Service}},
        {"more pages", "t1 t2 t3", "1", {Row::Top, Row::Service, Row::Entry, Row::Entry, Row::Entry, Row::Loading}},
        {"last page", "t1 t2", "0", {Row::Top, Row::Service, Row::Entry, Row::Entry, Row::Last}},
        {"top threads only", "T7 T8", "0", {Row::Top, Row::Service}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto answer = forumtest::pageAnswer(c.threads);
        answer->page->hasMore = c.hasMore;
        auto model = olderModelWith(answer);
        const long count = ZQCFrsViewController::rowCount(*model);
        // An ASSERT, because the loop below indexes the expected rows by the real count and would
        // run past their end if the two differed.
        ASSERT_EQ(count, static_cast<long>(c.rows.size()));
        for (long row = 0; row < count; ++row)
            EXPECT_EQ(ZQCFrsViewController::rowKind(*model, row), c.rows[static_cast<size_t>(row)]) << row;
    }
}

TEST_F(OlderPageFixture, TheServiceRowShowsServicesThenGamesElseAnEmptyRow) {
    struct Case {
        const char* name;
        const char* fortuneBag;
        const char* fortuneDesc;
        const char* hasAccount;
        const char* menuName;
        bool games;
        Service kind;
        std::vector<std::string> keys;
    };
    // A service appears only if its switch is "1" and its text is not empty: "bag without text"
    // loses the lucky bag, and in "games" the account has no menu name. Games get the row when no
    // service is left, so the first case shows the lucky bag although a game card is present.
    const Case cases[] = {
        {"lucky bag", "1", "福袋", "0", "", true, Service::Services, {"fortune"}},
        {"bag without text", "1", "", "1", "菜单", false, Service::Services, {"gconaccountMenuText"}},
        {"both", "1", "福袋", "1", "菜单", false, Service::Services, {"fortune", "gconaccountMenuText"}},
        {"games", "0", "福袋", "1", "", true, Service::Games, {}},
        {"nothing", "0", "", "0", "", false, Service::Empty, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto answer = forumtest::pageAnswer("t1");
        answer->fortune_bag = c.fortuneBag;
        answer->fortuneDesc = c.fortuneDesc;
        answer->gconAccount = std::make_shared<ZQCGconAccountItem>();
        answer->gconAccount->hasAccount = c.hasAccount;
        answer->gconAccount->menuName = c.menuName;
        if (c.games)
            answer->barInfo->gameCardArray = base::Array::create({base::Value(base::Dictionary::create())});
        auto model = olderModelWith(answer);
        EXPECT_EQ(ZQCFrsViewController::serviceRowKind(*model), c.kind);
        // The keys are compared in the order in which the dictionary yields them, so the case with
        // both services also fixes that the lucky bag comes first.
        auto data = ZQCFrsViewController::serviceRowData(answer.get());
        std::vector<std::string> keys;
        for (const auto& [key, value] : *data)
            keys.push_back(key);
        EXPECT_EQ(keys, c.keys);
    }
}

// MARK: - Loading

TEST_F(OlderPageFixture, WithoutACacheTheIndicatorTurnsThenTheListMergesOnScrollAndRefreshes) {
    auto page = open();
    ASSERT_TRUE(page);
    // The main loop has not run since the push, so these checks see the page as it is before an
    // answer.
    EXPECT_FALSE(page->canShowSideVC()) << "no side panel before the first answer";
    EXPECT_FALSE(page->sendButton()->isEnabled());
    ASSERT_TRUE(zqtest::runUntil([&] { return page->loadingIndicator()->isAnimating(); }));
    EXPECT_TRUE(page->refreshButton()->isHidden());
    EXPECT_FALSE(page->tableView()->isNeedHeader()) << "no pull-down while the first load runs";

    ASSERT_TRUE(waitForThreads(*page, 30));
    // One request for a page without a cache: the first load is not followed by a refresh of its
    // own.
    EXPECT_EQ(pageRequests(), 1u);
    EXPECT_TRUE(page->canShowSideVC());
    EXPECT_TRUE(page->sendButton()->isEnabled());
    EXPECT_FALSE(page->refreshButton()->isHidden());
    EXPECT_TRUE(page->tableView()->isNeedHeader());
    EXPECT_TRUE(page->performRecordItem().isPerfLogRecorded);
    ASSERT_TRUE(page->frsModel()->viewLogData());
    // The model's log entry has to carry the page's own measuring id, otherwise the two records of
    // one load could not be joined.
    EXPECT_EQ(page->frsModel()->viewLogData()->logID, page->performRecordItem().mId);
    EXPECT_EQ(page->frsModel()->viewLogData()->subType, ZQCFrsViewController::kPerfSubType);
    EXPECT_EQ(page->navigationTitleView()->text(), std::string(SampleForum::kForumName) + "吧");
    // The three extra rows are Top, Service and the closing row.
    EXPECT_EQ(page->numberOfRowsInContentSection(), static_cast<long>(entries(*page)) + 3);
    EXPECT_EQ(page->sideVC()->forumName(), SampleForum::kForumName);

    // Scrolling to the last rows merges the next threads.
    auto& list = *page->tableView();
    // The content size used on the next line is known once layout is done. An offset taken from an
    // older height would stop short of the last rows, and nothing would be merged.
    list.layoutIfNeeded();
    list.setContentOffset({0, list.contentSize().height - list.bounds().size.height}, false);
    ASSERT_TRUE(waitForThreads(*page, 60));

    list.setContentOffset({0, 0}, false);
    // The two flags below are read before the main loop runs again, so the refresh is certainly
    // still under way. The pull-down flag has to fall once the new answer has replaced the sixty
    // threads.
    list.launchRefreshing();
    EXPECT_FALSE(page->firstStartRefreshing());
    EXPECT_TRUE(page->isPullDownRefresh());
    ASSERT_TRUE(waitForThreads(*page, 30)) << "a refresh replaces the list";
    EXPECT_FALSE(page->isPullDownRefresh());
}

TEST_F(OlderPageFixture, ACachedFirstPageShowsAtOnceAndThenRefreshes) {
    {
        // This visit serves to fill the cache. Popping the page and closing the block gives up the
        // test's hold on it, so the page opened next is a new one with a model of its own.
        auto first = open();
        ASSERT_TRUE(waitForThreads(*first, 30));
        navigation_->popViewController(false);
        zqtest::runUntil([&] { return !navigation_->isTransitioning(); });
    }
    // Taken after the first visit, so the difference below counts what the second page asked for.
    // A cached page does not save the request; it just shows something sooner.
    const size_t before = pageRequests();
    auto page = open();
    // Waits for the threads alone and not for the end of processing. The refresh is expected to be
    // running by now, and waitForThreads would let it finish before the next two checks.
    ASSERT_TRUE(zqtest::runUntil([&] { return olderThreads(*page) == 30; }));
    EXPECT_FALSE(page->loadingIndicator()->isAnimating()) << "no indicator over a cached page";
    EXPECT_TRUE(page->isPullDownRefresh()) << "the refresh starts over the cached page";
    ASSERT_TRUE(zqtest::runUntil([&] { return !page->isPullDownRefresh() && !page->frsModel()->isProcessData(); }));
    EXPECT_EQ(pageRequests() - before, 1u);
}

TEST_F(OlderPageFixture, AMissingForumOffersCreationWithoutTheBarButtonsUntilALaterAnswer) {
    serveMissingForum();
    auto page = open();
    // There are no threads to count in this case, so the wait is for the error itself, the end of
    // processing and the side panel being allowed, which comes with an answer of either kind.
    ASSERT_TRUE(zqtest::runUntil([&] {
        const auto& api = page->frsModel()->serverApi();
        return api && api->error() && !page->frsModel()->isProcessData() && page->canShowSideVC();
    }));
    EXPECT_TRUE(page->navigationView()->isHidden());
    EXPECT_EQ(page->hintTitleText(), std::string("本吧不存在"));
    EXPECT_EQ(page->hintButtonTitleText(), std::string("去创建"));
    EXPECT_FALSE(page->loadingIndicator()->isAnimating());

    // The same page is refreshed against the same route, which now serves the forum. It has to
    // undo the whole missing state: the bar returns, the hint goes back to the text for an empty
    // forum and the create button loses its title.
    missing_ = false;
    page->tableView()->launchRefreshing();
    ASSERT_TRUE(waitForThreads(*page, 30));
    EXPECT_FALSE(page->navigationView()->isHidden());
    EXPECT_EQ(page->hintTitleText(), std::string(ZQCFrsViewController::kEmptyForumText));
    EXPECT_EQ(page->hintButtonTitleText(), std::string());
    EXPECT_TRUE(page->noThreadLabel()->isHidden());
}

// MARK: - Manager actions by thread id

TEST_F(OlderPageFixture, ADeleteTakesTheThreadItWasAskedForAndTheAccountsCurrentToken) {
    logIn("901", "account-token");
    recordManagerCommand("/c/c/bawu/delthread");
    auto page = open();
    ASSERT_TRUE(waitForThreads(*page, 30));
    // Differs from the account's token, so the zqs field of the request shows which one was taken.
    page->frsModel()->frsData()->zqs = "page-token";
    auto target = entryAt(*page, 5);
    const std::string targetId = *target->tID;
    page->onBarManager(5);
    ASSERT_TRUE(page->managerSheet());
    // The list changes while the sheet is open: two rows above go.
    page->frsModel()->removeThread(entryAt(*page, 0));
    page->frsModel()->removeThread(entryAt(*page, 0));
    // Two removals at the front move the target from index 5 to index 3, and index 5 now holds
    // what was at 7. Had the sheet remembered a row and not the id, this thread would be the one
    // deleted.
    const auto nowAtOldRow = entryAt(*page, 5);

    page->managerSheet()->tapButton(0);
    // The sheet's first button does not delete yet. It brings up the alert while the main loop
    // runs, and the alert's button 1 is what sends the request.
    ASSERT_TRUE(zqtest::runUntil([&] { return page->deleteAlert() != nullptr; }));
    page->deleteAlert()->tapButton(1);
    ASSERT_TRUE(zqtest::runUntil([&] { return !page->rowOfThread(targetId); }));
    const auto sent = commands();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].formValue("z"), targetId);
    EXPECT_EQ(sent[0].formValue("zqs"), "account-token") << "never the page's token";
    EXPECT_TRUE(page->rowOfThread(*nowAtOldRow->tID)) << "the row's new thread stays";
    EXPECT_TRUE(page->refreshAfterManage());
    // The condition is never true, so this just runs the main loop for 200 ms and lets work that
    // the action left pending end inside the test.
    zqtest::runUntil([] { return false; }, false, std::chrono::milliseconds(200));
}

TEST_F(OlderPageFixture, AGoodClassChosenAfterTheListMovedMarksTheThreadTheSheetWasOpenedFor) {
    logIn("901", "account-token");
    recordManagerCommand("/c/c/bawu/commitgood");
    auto page = open();
    ASSERT_TRUE(waitForThreads(*page, 30));
    auto& forum = *page->frsModel()->frsData()->barInfo;
    auto goodClass = std::make_shared<ZQCFrsGoodClassifyItem>();
    goodClass->classId = "7";
    goodClass->className = "精选";
    // The forum has a single class, so confirming the sheet without choosing anything has to send
    // its id "7" as cid.
    forum.good_classify = base::Array::create({base::Value(goodClass)});
    page->frsModel()->managerSetting()->isBigManager = true;
    auto target = entryAt(*page, 4);
    target->tIsGood = base::Number(0);
    // A marker value: if it is still there at the end, the row's cached height was not given up
    // after the thread changed.
    target->itemHeight = 999;
    const std::string targetId = *target->tID;
    page->onBarManager(4);
    const auto titles = page->managerSheetTitles(*target);
    // An ASSERT, because the next tap finds the button by position, as the last title. With
    // another title at the end, the test would press a different command.
    ASSERT_EQ(titles.back(), "加精");
    page->managerSheet()->tapButton(static_cast<long>(titles.size()) - 1);
    ASSERT_TRUE(zqtest::runUntil([&] { return page->managerView() != nullptr; })) << "the class sheet opens";
    // The page holds the thread's id while the class sheet is open; the row number is of no use
    // once the list moves.
    EXPECT_EQ(page->goodThreadId(), targetId);

    // Rows above go while the sheet is open; the class names the old row.
    page->frsModel()->removeThread(entryAt(*page, 0));
    page->managerView()->certainButtonClick();
    // Waits for the answer to be handled as well as for the request, since the thread's good flag
    // and height are checked right after.
    ASSERT_TRUE(zqtest::runUntil([&] { return !commands().empty() && page->refreshAfterManage(); }));
    const auto sent = commands();
    EXPECT_EQ(sent[0].formValue("z"), targetId);
    EXPECT_EQ(sent[0].formValue("cid"), "7");
    EXPECT_EQ(sent[0].formValue("zqs"), "account-token");
    EXPECT_FALSE(goodClass->index) << "the forum's own class record is not written";
    EXPECT_TRUE(target->tIsGood && target->tIsGood->boolValue());
    EXPECT_NE(target->itemHeight, 999) << "measured again";
    // Turned on above to get the good command, and put back here before the page goes.
    page->frsModel()->managerSetting()->isBigManager = false;
    zqtest::runUntil([] { return false; }, false, std::chrono::milliseconds(200));
}

TEST_F(OlderPageFixture, TheBanSheetBansTheAuthorOfTheThreadItNamesWithTheChosenDays) {
    logIn("901", "account-token");
    recordManagerCommand("/c/c/bawu/commitprison");
    auto page = open();
    ASSERT_TRUE(waitForThreads(*page, 30));
    auto target = entryAt(*page, 6);
    // The sheet is given the thread's id, not a row. With big_manager false it has one row, and
    // confirming that row sends day "1".
    page->showBanNoticeView(base::Dictionary::create({{"tid", *target->tID}, {"big_manager", false}}));
    ASSERT_TRUE(page->managerView());
    EXPECT_EQ(page->managerView()->rowCount(), 1) << "one day for a manager who is not the chief";
    // The target slips from index 6 to 5 while the sheet is open. The request still has to carry
    // its id and the name of its author.
    page->frsModel()->removeThread(entryAt(*page, 0));
    page->managerView()->certainButtonClick();
    ASSERT_TRUE(zqtest::runUntil([&] { return !commands().empty(); }));
    const auto sent = commands();
    EXPECT_EQ(sent[0].formValue("z"), *target->tID);
    EXPECT_EQ(sent[0].formValue("day"), "1");
    EXPECT_EQ(sent[0].formValue("un"), target->authorInfo->uNameShow);
    EXPECT_EQ(sent[0].formValue("zqs"), "account-token");
    zqtest::runUntil([] { return false; }, false, std::chrono::milliseconds(200));
}

TEST_F(OlderPageFixture, ADeleteOfAThreadNoLongerListedSendsNothing) {
    // The route is set although no request is expected: a wrong one would then be recorded and
    // fail the check at the end.
    recordManagerCommand("/c/c/bawu/delthread");
    auto page = open();
    ASSERT_TRUE(waitForThreads(*page, 30));
    auto target = entryAt(*page, 2);
    page->onBarManager(2);
    page->managerSheet()->tapButton(0);
    ASSERT_TRUE(zqtest::runUntil([&] { return page->deleteAlert() != nullptr; }));
    // The thread vanishes between the question and the answer, so the id kept by the alert no
    // longer leads to a row.
    page->frsModel()->removeThread(target);
    page->deleteAlert()->tapButton(1);
    // Calls the confirmation handler directly too, with the thread's id in the dictionary, so the
    // check for a listed thread is tested apart from the alert's own path.
    page->okBtnClick(1, 0, base::Dictionary::create({{"tid", *target->tID}}));
    // A request that must not happen cannot be waited for, so the loop gets 200 ms in which a
    // wrong one could reach the server.
    zqtest::runUntil([] { return false; }, false, std::chrono::milliseconds(200));
    EXPECT_TRUE(commands().empty());
}

// MARK: - Notifications

TEST_F(OlderPageFixture, ALikeUpdatesEveryRowOfThatPostAndAFailureWithoutEarlierStateChangesNothing) {
    auto page = open();
    ASSERT_TRUE(waitForThreads(*page, 30));
    auto first = entryAt(*page, 1);
    auto second = entryAt(*page, 3);
    // Both rows have records of their own for the same post, so an update that stopped at the
    // first match would leave the second row unchanged.
    for (const auto& thread : {first, second}) {
        thread->favorInfo = std::make_shared<ZQCFavorItem>();
        thread->favorInfo->postId = "p1";
        thread->favorInfo->threadId = "t1";
        thread->favorInfo->postTitle = "title";
        thread->itemHeight = 80;
    }
    auto& center = base::NotificationCenter::defaultCenter();
    // This item is empty and carries no earlier state to return to, so the rows have to keep their
    // height of 80.
    center.post(ZQCFavorRequestManager::kFavorRequestFailedNotification, std::make_shared<ZQCFavorRequestItem>());
    EXPECT_EQ(first->itemHeight, 80);

    auto like = std::make_shared<ZQCFavorItem>();
    like->postId = "p1";
    like->threadId = "t1";
    like->favorerCount = base::Number(5);
    center.post(ZQCFavorController::kFavorPostNotification, like);
    // The notification's record has no title. The row must take over the count and keep its own
    // record, since swapping the whole object would lose "title". Height 0 and needRefreshData
    // make the row be measured and bound again.
    for (const auto& thread : {first, second}) {
        EXPECT_EQ(thread->favorInfo->favorerCount, base::Number(5));
        EXPECT_EQ(thread->favorInfo->postTitle, "title") << "the row keeps its own fields";
        EXPECT_TRUE(thread->favorInfo->isLocallyChanged);
        EXPECT_EQ(thread->itemHeight, 0);
        EXPECT_TRUE(thread->needRefreshData);
    }
}

TEST_F(OlderPageFixture, AnUnlikeOfAnotherForumTouchesOnlyItsFeedEntry) {
    auto page = open();
    ASSERT_TRUE(waitForThreads(*page, 30));
    auto& forum = *page->frsModel()->frsData()->barInfo;
    // The forum starts as liked, and the feed entry "55" too, so a notification handled for the
    // wrong forum would show up as a change from 1 to 0.
    forum.islike = base::Number(1);
    forum.frsFeed = std::make_shared<ZQCFrsFeedInfo>();
    auto other = std::make_shared<ZQCFrsFeedForumItem>();
    other->forumId = "55";
    other->isLike = "1";
    forum.frsFeed->forums = base::Array::create({base::Value(other)});
    auto& center = base::NotificationCenter::defaultCenter();
    // The notification carries nothing but the forum's id as a string. Here it names the feed
    // entry, so the page's own like has to stay.
    center.post(ZQCFollowModel::kLikeForumsInfoDeletedNotification, std::make_shared<std::string>("55"));
    EXPECT_EQ(other->isLike, "0");
    EXPECT_EQ(forum.islike, base::Number(1));

    center.post(ZQCFollowModel::kLikeForumsInfoDeletedNotification,
                std::make_shared<std::string>(std::to_string(SampleForum::kForumId)));
    EXPECT_EQ(forum.islike, base::Number(0));
    // Gives a panel that opened by mistake 400 ms to show itself before the check.
    zqtest::runUntil([] { return false; }, false, std::chrono::milliseconds(400));
    EXPECT_FALSE(page->sideVC()->isSidebarShown()) << "an unlike never opens the closed panel";
}

TEST_F(OlderPageFixture, ALikeOfAnotherForumNeverLikesThisOne) {
    auto page = open();
    ASSERT_TRUE(waitForThreads(*page, 30));
    auto& forum = *page->frsModel()->frsData()->barInfo;
    forum.islike = base::Number(0);
    ASSERT_TRUE(page->headerView());
    // Header and forum data both start as not liked, so a wrong update would be seen in either of
    // the two places.
    page->headerView()->setIsLike(false);
    auto& center = base::NotificationCenter::defaultCenter();
    auto other = std::make_shared<ZQCLikeForumItem>();
    other->forumId = "55";
    other->forumName = "另一个";
    center.post(ZQCFrsModel::kLikeUpdateNotification, other);
    EXPECT_FALSE(page->headerView()->isLike());
    EXPECT_EQ(forum.islike, base::Number(0));

    // Id and name are both taken from the page's forum, which makes this the like that belongs to
    // the page. Header and data have to follow together.
    auto own = std::make_shared<ZQCLikeForumItem>();
    own->forumId = forum.barId;
    own->forumName = forum.barName;
    center.post(ZQCFrsModel::kLikeUpdateNotification, own);
    EXPECT_TRUE(page->headerView()->isLike());
    EXPECT_EQ(forum.islike, base::Number(1));
}

TEST_F(OlderPageFixture, ASentThreadIsAskedForOnlyOnTheFirstNormalPageWithAllThreeIds) {
    auto page = open();
    ASSERT_TRUE(waitForThreads(*page, 30));
    auto& center = base::NotificationCenter::defaultCenter();
    // The first notification lacks "pid" and creates no model. The second has all three ids, and
    // its model exists right after the post, before the request has gone out.
    center.post(ZQCFrsViewController::kSendThreadSucceedNotification,
                base::Dictionary::create({{"tid", "1"}, {"fid", "3"}}));
    EXPECT_FALSE(page->frsMyPostModel()) << "no pid";
    center.post(ZQCFrsViewController::kSendThreadSucceedNotification,
                base::Dictionary::create({{"tid", "1"}, {"pid", "2"}, {"fid", "3"}}));
    ASSERT_TRUE(page->frsMyPostModel());
    // The delayed request holds the page: it ends inside this test.
    ASSERT_TRUE(zqtest::runUntil(
        [&] { return !server_.requestsTo(ZQCFrsMyPostModel::kPath).empty() && !page->frsMyPostModel()->isLoading(); }));
}

TEST_F(OlderPageFixture, AppearingGivesTheRateGuideItsChanceAndClosingDropsTheKeptThreadPage) {
    auto& guide = *ZQCRateGuideManager::sharedInstance();
    // The guide is shared by the whole process, so it is emptied before the page opens. The
    // version stored below can then only come from this page appearing.
    guide.resetForTesting();
    auto page = open();
    ASSERT_TRUE(waitForThreads(*page, 30));
    // The first chance of a version starts its schedule.
    EXPECT_EQ(guide.rateGuideConfig().stringForKey(ZQCRateGuideManager::kVersionKey),
              std::optional<std::string>(kZQCAppVersion));

    auto& kept = *ZQCPBCachedManager::sharedInstance();
    // An empty view controller is enough, as the test just asks whether the manager still holds
    // something after the page is closed.
    kept.setCachedPB(ui::ViewController::create());
    navigation_->popViewController(false);
    // The test's own pointer has to go, or the page would stay alive. The weak pointer then tells
    // when the page is destroyed, which can come later than the pop while a transition still holds
    // it, and by that time the kept thread page must be gone too.
    std::weak_ptr<ZQCFrsViewController> closed = page;
    page.reset();
    ASSERT_TRUE(zqtest::runUntil([&] { return closed.expired(); }));
    EXPECT_FALSE(kept.cachedPB());
    guide.resetForTesting();
}

TEST_F(OlderPageFixture, TheReturnCommandPopsBackToTheOpenOlderPageOfThatForum) {
    auto page = open();
    // Lets the running transition end before the stack is changed again; the same wait stands
    // between the other steps of this test.
    zqtest::runUntil([&] { return !navigation_->isTransitioning(); });
    navigation_->pushViewController(ui::ViewController::create(), false);
    zqtest::runUntil([&] { return !navigation_->isTransitioning(); });
    // A page of this forum lies under the plain controller, so the command goes back to it and
    // makes no second one.
    ZQCFrsViewController::onReturnCommand(navigation_, SampleForum::kForumName);
    zqtest::runUntil([&] { return !navigation_->isTransitioning(); });
    EXPECT_EQ(navigation_->topViewController(), page);
    // No page of this name is on the stack, so the same command pushes a new one, whose model
    // carries the name.
    ZQCFrsViewController::onReturnCommand(navigation_, "另一个");
    auto other = std::dynamic_pointer_cast<ZQCFrsViewController>(navigation_->viewControllers().back());
    ASSERT_TRUE(other);
    EXPECT_NE(other, page);
    EXPECT_EQ(other->frsModel()->baName(), "另一个");
    zqtest::runUntil([&] { return !navigation_->isTransitioning(); });
    // The new page has started a load of its own. Waiting for its end keeps a late answer from
    // arriving after the test.
    zqtest::runUntil([&] { return !other->frsModel()->isProcessData() && !other->frsModel()->isLoading(); });
}

TEST_F(OlderPageFixture, TheGameCardsMoreGamesAndDetailTapsSayTheirScreensAreNotBuilt) {
    auto page = open();
    ASSERT_TRUE(waitForThreads(*page, 30));
    auto cell = std::static_pointer_cast<ZQCFrsGameCell>(
        ZQCFrsGameCell::cellClass().makeCell(ZQCCellInit::platform(ui::TableViewCellStyle::Default, "GameCell")));
    // Row 1 is the Service row, which holds the games. The page gets the cell as the table would
    // hand it over, before its taps are tried.
    page->willDisplayCell(*page->tableView(), *cell, ui::IndexPath(0, 1));
    const size_t depth = navigation_->viewControllers().size();
    zqtest::WarningRecorder warnings;
    cell->moreButtonPressed();
    auto game = std::make_shared<ZQCGameCenterGameInfoMessageItem>();
    game->gameId = "g7";
    cell->itemViewTapDelegate(game, 0);
    // Neither tap may push anything. The two warnings are read in the order of the taps, and the
    // second one has to name the tapped game, "g7".
    EXPECT_EQ(navigation_->viewControllers().size(), depth);
    ASSERT_EQ(warnings.messages().size(), 2u);
    EXPECT_NE(warnings.messages()[0].find("ZQCGameCenterViewController is not built yet"), std::string::npos);
    EXPECT_NE(warnings.messages()[1].find("ZQCGameDetailViewController is not built yet"), std::string::npos);
    EXPECT_NE(warnings.messages()[1].find("g7"), std::string::npos);
}

TEST_F(OlderPageFixture, AGameLeavesTheProgramOnlyThroughAnAllowedAddressTheUserConfirms) {
    auto page = open();
    auto& log = *ZQCNewStatisticLogService::sharedInstance();
    // The system could open both; only the allowed one may be asked for.
    ui::Application::shared().setOpenableSchemes({"https", "forumgame"});
    struct Case {
        const char* name;
        const char* type;
        const char* schema;
        const char* store;
        const char* link;
        const char* event;
        bool asks;
    };
    // A type "1" game first offers its own scheme. That is refused, so the store address is used:
    // "game_down" is logged and the user is asked. A type "2" game stays inside the app with its
    // link, logs "game_start" and asks nothing. Without a usable address there is neither an event
    // nor a question.
    const Case cases[] = {
        {"installed game's own scheme is not allowed: its store page", "1", "forumgame://start",
         "https://store.example.com/app/1", "", "game_down", true},
        {"no usable address", "1", "forumgame://start", "", "", "", false},
        {"web game", "2", "", "", "https://game.example.com/play", "game_start", false},
        {"web game without a link", "2", "", "", "", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.resetForTesting();
        // Drops a question left by the previous case, which would otherwise be counted for this
        // one.
        ZQCOutsideLinks::resetForTesting();
        ZQCGameCenterGameInfoMessageItem game;
        game.gameId = "g1";
        game.gameType = c.type;
        game.schemaUrl = c.schema;
        game.appleId = c.store;
        game.gameLink = c.link;
        page->playGame(game);
        if (*c.event) {
            ASSERT_EQ(log.events().size(), 1u);
            EXPECT_EQ(log.events()[0].key, c.event);
            EXPECT_EQ(log.events()[0].extraParams,
                      (std::vector<std::pair<std::string, std::string>>{{"dev_id", "g1"}, {"ref_id", "1000601"}}));
        } else {
            EXPECT_TRUE(log.events().empty());
        }
        // Answers with button 0, not with the 1 that stands for agreement elsewhere. The result
        // merely tells whether a question was waiting.
        EXPECT_EQ(ZQCOutsideLinks::answerPendingConfirmation(0), c.asks);
    }
    log.resetForTesting();
    ZQCOutsideLinks::resetForTesting();
    // The scheme list belongs to the shared application object, so it is emptied again for later
    // tests.
    ui::Application::shared().setOpenableSchemes({});
}

TEST_F(OlderPageFixture, TopRowTapsOpenTheThreadOrTheNoticesThreadAndMarkThemRead) {
    std::vector<std::shared_ptr<ZQCPbMessageDataConfig>> opened;
    // This handler receives the command that opens a thread and keeps its config, so the test can
    // check what would be opened without building a thread page.
    MXPMessageManager::sharedInstance()->registerTaskConfig(std::make_shared<MXPCustomMessageTaskConfig>(
        ZQCPbMessageDataConfig::kOpenCommand,
        [&opened](const std::shared_ptr<MXPRequestMessage>& message) -> std::shared_ptr<MXPResponsedMessage> {
            opened.push_back(message->dataConfig.objectAs<ZQCPbMessageDataConfig>());
            return nullptr;
        }));
    auto page = open();
    ASSERT_TRUE(waitForThreads(*page, 30));
    FrsReaderRecord::sharedFrsReaderRecord()->resetForTesting();
    auto answer = page->frsModel()->frsData();
    answer->topNotice = std::make_shared<ZQCFrsTopNotice>();
    answer->topNotice->reserveID = "notice-1";

    // On this page a link that opens nothing leaves the notice unread, whereas ZQCFrsPageActions
    // marks the notice read whatever its link is.
    answer->topNotice->titleLink = "no colon here";
    page->topCellLabelClick(ZQCTopCell::kNoticeTag);
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(FrsReaderRecord::sharedFrsReaderRecord()->hasRead("notice-1"));

    answer->topNotice->titleLink = "pb:4455";
    page->topCellLabelClick(ZQCTopCell::kNoticeTag);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]->themeID, "4455");
    EXPECT_TRUE(opened[0]->pbConfig.isFrsGoin);
    EXPECT_TRUE(opened[0]->pbConfig.isTopNoticePost);
    EXPECT_TRUE(FrsReaderRecord::sharedFrsReaderRecord()->hasRead("notice-1"));

    // The next line takes the first pinned thread, so an empty list has to end the test here.
    ASSERT_TRUE(page->frsModel()->topList() && !page->frsModel()->topList()->empty());
    auto top = (*page->frsModel()->topList())[0].objectAs<ZQCFrsDataItem>();
    top->tIsGood = base::Number(1);
    // The base tag stands for index 0, the first pinned thread.
    page->topCellLabelClick(ZQCTopCell::kThreadTagBase);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1]->themeID, top->tID);
    EXPECT_TRUE(opened[1]->pbConfig.isFinePost);
    EXPECT_FALSE(opened[1]->pbConfig.isTopNoticePost);
    EXPECT_TRUE(FrsReaderRecord::sharedFrsReaderRecord()->hasRead(*top->tID));
    FrsReaderRecord::sharedFrsReaderRecord()->resetForTesting();
}

TEST_F(OlderPageFixture, AFeedForumTapLogsAndOpensAnOlderPageOnlyWithAName) {
    auto page = open();
    zqtest::runUntil([&] { return !navigation_->isTransitioning(); });
    auto& log = *ZQCNewStatisticLogService::sharedInstance();
    log.resetForTesting();
    auto forum = std::make_shared<ZQCFrsFeedForumItem>();
    forum->forumId = "55";
    auto& center = base::NotificationCenter::defaultCenter();
    center.post(ZQCFeedForumContentView::kFeedForumTapNotification, forum);
    // The tap is logged before the name is looked at, so one event is there although no page
    // opened. The two controllers on the stack are the root and this page.
    ASSERT_EQ(log.events().size(), 1u);
    EXPECT_EQ(log.events()[0].key, "c10042");
    EXPECT_EQ(navigation_->viewControllers().size(), 2u) << "no name, no page";

    // The same record now has a name, so the second tap pushes a further page for that forum and
    // leaves the first one in place.
    forum->forumName = "另一个";
    center.post(ZQCFeedForumContentView::kFeedForumTapNotification, forum);
    auto other = std::dynamic_pointer_cast<ZQCFrsViewController>(navigation_->viewControllers().back());
    ASSERT_TRUE(other);
    EXPECT_NE(other, page);
    EXPECT_EQ(other->frsModel()->baName(), "另一个");
    log.resetForTesting();
    zqtest::runUntil([&] { return !navigation_->isTransitioning(); });
}

TEST_F(OlderPageFixture, TheComposerGetsTheAccountsTokenAndAForbiddenAccountTheServersReason) {
    logIn("901", "account-token");
    std::vector<std::shared_ptr<ZQCSendThreadMessageDataConfig>> composers;
    MXPMessageManager::sharedInstance()->registerTaskConfig(std::make_shared<MXPCustomMessageTaskConfig>(
        ZQCSendThreadMessageDataConfig::kOpenCommand,
        [&composers](const std::shared_ptr<MXPRequestMessage>& message) -> std::shared_ptr<MXPResponsedMessage> {
            composers.push_back(message->dataConfig.objectAs<ZQCSendThreadMessageDataConfig>());
            return nullptr;
        }));
    auto page = open();
    ASSERT_TRUE(waitForThreads(*page, 30));
    auto answer = page->frsModel()->frsData();
    // The answer's token differs from the account's, so the composer's ZQSStr shows where it was
    // taken from.
    answer->zqs = "page-token";
    answer->ifpost = "1";
    page->onSendThread();
    ASSERT_EQ(composers.size(), 1u);
    EXPECT_EQ(composers[0]->ZQSStr, "account-token");
    EXPECT_EQ(composers[0]->fName, SampleForum::kForumName);

    // With posting switched off, no second composer is opened. The text from the server's record
    // is shown in the HUD in its place.
    answer->ifpost = "0";
    answer->antiStat = std::make_shared<ZQCAntiStatItem>();
    answer->antiStat->forbidInfo = "本吧禁止发贴";
    page->onSendThread();
    EXPECT_EQ(composers.size(), 1u);
    EXPECT_EQ(ZQCProgressHUD::sharedView()->stringLabel()->text(), "本吧禁止发贴");
}

TEST_F(OlderPageFixture, TheManagerCentreAndAccountPagesAreTheLivePagesAddresses) {
    // Literal addresses on the service's hosts of the settings.
    auto settings = [this](const std::string& forumServer) {
        ZQCServerConfig::setCurrent(
            base::Value(base::Dictionary::create({{ZQCServerConfig::kForumServerKey, forumServer},
                                                  {ZQCServerConfig::kSignSuffixKey, kSignSuffix},
                                                  {"webHost", "m.example.com"}})));
    };
    settings("https://c.example.com/");
    struct Case {
        const char* name;
        const char* id;
        const char* url;
    };
    // Name and id go into the query percent-encoded, so 摄影 becomes its UTF-8 bytes and the
    // characters & = # in a name cannot split the query. If the name is blank or the id is empty,
    // the whole query is left out, not just the missing half.
    const Case cases[] = {
        {"摄影", "17", "https://c.example.com/mo/q/bawuindex?fn=%E6%91%84%E5%BD%B1&fid=17"},
        {"a&b=c#d", "17", "https://c.example.com/mo/q/bawuindex?fn=a%26b%3Dc%23d&fid=17"},
        {"   ", "17", "https://c.example.com/mo/q/bawuindex"},
        {"摄影", "", "https://c.example.com/mo/q/bawuindex"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZQCFrsViewController::managerCenterURL(c.name, c.id), c.url) << c.name;

    // A restricted account's recovery page, from the posting-restriction
    // alert's second button.
    settings(server_.baseUrl());
    auto page = open();
    zqtest::runUntil([&] { return !navigation_->isTransitioning(); });
    // The alert is made by hand with tag 0 and passed straight to the handler. Index 0 would be
    // the cancel button, so index 1 is the recovery button.
    auto alert = MXPAlertView::create("", "", nullptr, "取消", {base::Value("申请恢复")});
    alert->setTag(0);
    page->alertViewClickedButtonAtIndex(*alert, 1);
    zqtest::runUntil([&] { return !navigation_->isTransitioning(); });
    auto web = std::dynamic_pointer_cast<ZQCWebViewController>(navigation_->topViewController());
    ASSERT_TRUE(web);
    // Every web page goes through the service's URL check, which carries it.
    EXPECT_EQ(web->url(),
              "https://m.example.com/mo/q/checkurl?url=https%3A%2F%2Fm.example.com%2Fmo%2Fq%2Faccount_page");
}

TEST(OlderPagePanRule, APanOpensTheClosedPanelLeftwardsAndClosesTheOpenOneRightwards) {
    struct Case {
        bool canShow;
        double translationX;
        double panelLeft;
        bool begins;
    };
    // panelLeft is the panel's left edge: 768, equal to the width, when the panel is closed, and
    // 768 - 262 = 506 when it is open. Comparing it with the width is how the rule tells the two
    // states apart. A translation of 0 has no direction and begins nothing.
    const double width = 768;
    const Case cases[] = {
        {true, -20, width, true},        // closed, leftwards
        {true, 20, width, false},        // closed, rightwards
        {true, 20, width - 262, true},   // open, rightwards
        {true, -20, width - 262, false}, // open, leftwards
        {false, -20, width, false},      // before the first answer
        {true, 0, width, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZQCFrsViewController::panMayBegin(c.canShow, c.translationX, c.panelLeft, width), c.begins)
            << c.canShow << " " << c.translationX << " " << c.panelLeft;
}

// The pictures share one address and differ in nothing but the title, so titles and their number
// are what a test varies.
std::shared_ptr<ZQCActivityHeadInfo> olderHeadImages(std::initializer_list<const char*> titles) {
    auto head = std::make_shared<ZQCActivityHeadInfo>();
    head->headImgs = base::Array::create();
    for (const char* title : titles) {
        auto image = std::make_shared<ZQCActivityHeadImgItem>();
        image->imgUrl = "https://pic.example.com/head.png";
        image->title = title;
        head->headImgs->add(base::Value(image));
    }
    return head;
}

TEST_F(OlderPageFixture, AStarForumsHeaderIsMadeAgainWhenItsActivityPicturesChange) {
    auto page = open();
    ASSERT_TRUE(waitForThreads(*page, 30));
    auto answer = page->frsModel()->frsData();
    // With hasFrsStar set, the page returns the star header, which is what the first check below
    // relies on.
    answer->starInfo = std::make_shared<ZQCStarInfo>();
    answer->starInfo->hasFrsStar = base::Number(1);
    answer->activityHeadInfo = olderHeadImages({"一", "二"});
    auto first = page->getForumHeaderView();
    ASSERT_EQ(first, page->starHeaderView());
    EXPECT_EQ(first->headType(), 1);
    EXPECT_EQ(page->getForumHeaderView(), first) << "the same pictures keep the header";

    // A new record with one untitled picture takes the place of two titled ones, so the header is
    // rebuilt and its type goes from 1 to 2.
    answer->activityHeadInfo = olderHeadImages({""});
    auto second = page->getForumHeaderView();
    EXPECT_NE(second, first);
    EXPECT_EQ(second->headType(), 2) << "one untitled picture";
}

class OlderPageSnapshotTest : public zqtest::SnapshotTest<OlderPageFixture> {
protected:
    // Fixes the notice setting, because prefetching of pictures depends on it. The destructor
    // resets it, so neither the images nor later tests depend on what was set before.
    OlderPageSnapshotTest() : SnapshotTest("forum") {
        ZQCSyncSettings::resetForTesting();
        ZQCSyncSettings::getInstance()->noticeConfig = std::make_shared<NoticeConfig>();
        ZQCSyncSettings::getInstance()->noticeConfig->abstractOnStatus = 2;
    }
    ~OlderPageSnapshotTest() override {
        ZQCSyncSettings::resetForTesting();
        ZQCConfigBridge::resetForTesting();
    }
};

TEST_F(OlderPageSnapshotTest, FirstScreenAndScrolled) {
    auto page = open();
    ASSERT_TRUE(waitForThreads(*page, 30));
    // The threads are in the model by now. This lets the page run for another 300 ms so that it
    // can settle before the image is taken.
    zqtest::runUntil([] { return false; }, false, std::chrono::milliseconds(300));
    shoot("older_first_screen");
    // Moves without animation, so the second image can be taken at once.
    page->tableView()->setContentOffset({0, 900}, false);
    shoot("older_scrolled");
}

} // namespace

namespace {

// The older page hands a row's clip straight to the video kit and presents
// a full-screen player for the address; an address that cannot be
// resolved plays nothing and shows nothing.
TEST_F(OlderPageFixture, AClipGoesStraightToAFullScreenPlayer) {
    auto page = open();
    ASSERT_TRUE(waitForThreads(*page, 30));
    auto clip = std::make_shared<ZQCFrsMediaItem>();
    // The peer has no clip behind this address, so it cannot be resolved to something to play.
    clip->vsrc = server_.baseUrl() + SampleForum::kClipPrefix + "v/1";
    page->xiaoYingVideoPlayClick(base::Value(clip));
    // Half a second passes on the test clock, after which neither a player nor a message may be on
    // screen.
    time_.advance(0.5);
    EXPECT_FALSE(page->presentedViewController());
    EXPECT_EQ(ZQCProgressHUD::current().kind, ZQCProgressHUD::Kind::Hidden);

    // This is the address of a clip's page, not of the film. The player's contentURL below is the
    // .ogv file it leads to, so the address has to be resolved before the player is presented.
    clip->vsrc = SampleForum::clipPageUrl(server_.baseUrl() + "/pic/", forum_->threadIds()[2]);
    page->xiaoYingVideoPlayClick(base::Value(clip));
    ASSERT_TRUE(zqtest::runUntil([&] { return page->presentedViewController() != nullptr; }));
    auto player = std::dynamic_pointer_cast<media::MoviePlayerViewController>(page->presentedViewController());
    ASSERT_TRUE(player);
    EXPECT_EQ(player->moviePlayer()->contentURL(),
              server_.baseUrl() + SampleForum::kClipPrefix + "clip/" + std::to_string(forum_->threadIds()[2]) + ".ogv");
    ASSERT_TRUE(zqtest::runUntil([&] { return player->moviePlayer()->isPlaying(); })) << "it plays once shown";
    // Once it is fully up, Done closes the presented player.
    zqtest::runUntil([] { return false; }, false, std::chrono::milliseconds(800));
    // Sends the control event that a finger would cause, so the button's own action closes the
    // player and not a call made by the test.
    player->moviePlayer()->doneButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_TRUE(zqtest::runUntil([&] { return page->presentedViewController() == nullptr; }));
}

} // namespace
