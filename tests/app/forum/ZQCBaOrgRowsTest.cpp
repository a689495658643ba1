/*
 * Pushes a live forum page against peer servers and checks what its table callbacks cause:
 * messages sent, screens pushed, statistics written, pictures prefetched. The fixture's handlers
 * turn outgoing commands and links into short strings in `seen_`; takeSeen() adds the counters and
 * the web screens on top, then empties everything, so one action can be compared with one list.
 * Much of the state involved sits in singletons, so it is reset both before and after a test. The
 * tests mostly call the page's delegate methods directly, and run the main loop wherever the page
 * finishes its work later.
 */
#include "app/forum/ZQCBaOrgViewController.h"

#include "app/forum/ForumModelTestSupport.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/cells/ZQCFrsCell.h"
#include "app/database/NoticeConfig.h"
#include "app/forum/ZQCBaOrgExpandCell.h"
#include "app/forum/ZQCFrsPageActions.h"
#include "app/forum/ZQCFrsTicketsCell.h"
#include "app/forum/ZQCFrsUtilty.h"
#include "app/forumheader/ZQCFrsBarServiceCell.h"
#include "app/forumheader/ZQCGoodAreaPromotionCell.h"
#include "app/items/ZQCGroupListIDL.h"
#include "app/items/ZQCIMGroupPermItem.h"
#include "app/messageconfig/ZQCCreateGroupMessageDataConfig.h"
#include "app/messageconfig/ZQCGroupDetailMessageDataConfig.h"
#include "app/forumheader/ZQCFrsHeaderLinks.h"
#include "app/items/Content.h"
#include "app/items/ZQCBaOrgItem.h"
#include "app/items/ZQCFrsBarInfo.h"
#include "app/items/ZQCFrsDataListItem.h"
#include "app/items/ZQCFrsNewsInfo.h"
#include "app/items/ZQCFrsTopCode.h"
#include "app/items/ZQCFrsTopItem.h"
#include "app/items/ZQCPromotionItem.h"
#include "app/items/ZQCStarActivityItem.h"
#include "app/items/ZQCStarInfo.h"
#include "app/media/ZQCImagePrefetch.h"
#include "app/network/ZQCReachabilityService.h"
#include "app/request/ModelTestSupport.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/uifoundation/ZQCTableViewDataSource.h"
#include "app/messageconfig/ZQCPbMessageDataConfig.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/telemetry/ZQCFPSMonitor.h"
#include "app/telemetry/ZQCPerformanceHelper.h"
#include "app/telemetry/ZQCViewPerformRecordItem.h"
#include "app/cells/ZQCFrsCellTopView.h"
#include "app/widgets/ZQCImageView.h"
#include "app/uifoundation/ZQCTableView.h"
#include "app/uifoundation/ZQCWebNavigation.h"
#include "app/uifoundation/ZQCWebViewController.h"
#include "app/utils/FrsReaderRecord.h"
#include "app/wire/ZQCIDLTransformFactory.h"
#include "mxp/message/MXPCustomMessageTaskConfig.h"
#include "mxp/message/MXPMessageManager.h"
#include "mxp/message/MXPRequestMessage.h"

#include "platform/net/Reachability.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/view/Window.h"
#include "platform/ui/view/WindowList.h"

#include "support/MainLoopWait.h"
#include "support/NotificationRecorder.h"

#include "peer/MediaUploads.h"
#include "peer/PictureHost.h"
#include "peer/SampleForum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using peer::SampleForum;

// The live page shown with the sample forum's first page, and what its rows
// do: the screen commands it sends, the links it routes, the web screens it
// pushes on its own navigation or on the tab bar's (`tabs_`), its counters.
class BaOrgRowsTest : public zqtest::ForumPeerFixture {
protected:
    // The order matters. The peers are installed first, resetShared() runs before any task is
    // registered because it resets the message manager that takes the registrations, and the page
    // is pushed last so that its first request already meets the peers and handlers.
    void SetUp() override {
        zqtest::ForumPeerFixture::SetUp();
        ZQCIDLTransformFactory::registerCommandTransforms();
        pictures_ = peer::PictureHost::install(server_);
        // The sample forum is built from the two peers above by dereferencing their pointers, so
        // both must exist by now.
        media_ = peer::MediaUploads::install(server_, kSignSuffix);
        forum_ = SampleForum::install(server_, kSignSuffix, *pictures_, *media_);
        resetShared();
        ZQCBaOrgViewController::registerTasks(*MXPMessageManager::sharedInstance());
        MXPMessageManager::sharedInstance()->registerTaskConfig(std::make_shared<MXPCustomMessageTaskConfig>(
            ZQCPbMessageDataConfig::kOpenCommand,
            [this](const std::shared_ptr<MXPRequestMessage>& message) -> std::shared_ptr<MXPResponsedMessage> {
                auto config = message->dataConfig.objectAs<ZQCPbMessageDataConfig>();
                // The two ways to lack an id read differently: a data config of another type gives
                // "thread:?", while a config without a theme id gives "thread:". With id 77 and
                // the notice flag set the entry is "thread:77 notice".
                seen_.push_back("thread:" + (config ? config->themeID.value_or("") : "?") +
                                (config && config->pbConfig.isTopNoticePost ? " notice" : ""));
                return nullptr;
            }));
        MXPMessageManager::sharedInstance()->registerTaskConfig(std::make_shared<MXPCustomMessageTaskConfig>(
            ZQCGroupDetailMessageDataConfig::kOpenCommand,
            [this](const std::shared_ptr<MXPRequestMessage>& message) -> std::shared_ptr<MXPResponsedMessage> {
                auto config = message->dataConfig.objectAs<ZQCGroupDetailMessageDataConfig>();
                // A config of another type leaves no entry here, so a test expecting a group sees
                // an empty list. Id "100", name "group 100" and both types 3 give "group:100 group
                // 100 3/3".
                if (config)
                    seen_.push_back("group:" + config->groupId.value_or("") + " " + config->groupName.value_or("") +
                                    " " + std::to_string(config->groupDetailType) + "/" +
                                    std::to_string(config->fromType));
                return nullptr;
            }));
        MXPMessageManager::sharedInstance()->registerTaskConfig(std::make_shared<MXPCustomMessageTaskConfig>(
            ZQCCreateGroupMessageDataConfig::kOpenCommand,
            [this](const std::shared_ptr<MXPRequestMessage>&) -> std::shared_ptr<MXPResponsedMessage> {
                // Nothing is read from the message; the entry only proves that the command was
                // sent.
                seen_.push_back("create group");
                return nullptr;
            }));
        // The opener is shared by all pages and captures the fixture, so TearDown has to reset it
        // before the fixture goes away.
        ZQCFrsHeaderLinks::setLinkOpener([this](const std::shared_ptr<ui::ViewController>&, const std::string& link) {
            seen_.push_back("link:" + link);
        });
        tabs_ = ui::NavigationController::create(ui::ViewController::create());
        // Setting a source hands back the one it replaces, which TearDown restores. The lambda
        // reads `tabs_` when it is called, not when it is set.
        previousTabs_ = ZQCFrsPageActions::setTabNavigationSource([this] { return tabs_; });
        window_ = ui::Window::create();
        navigation_ = ui::NavigationController::create(ui::ViewController::create());
        // Only `navigation_` is put in the window. Screens pushed on `tabs_` change its stack
        // without belonging to this window, which is enough for takeSeen() to read them.
        window_->setRootViewController(navigation_);
        window_->makeKeyAndVisible();
        // The page lands on top of a root controller, at index 1 of the stack. takeSeen() relies
        // on that position when it pops back to the page.
        page_ =
            ZQCBaOrgViewController::pushBaOrgViewController(navigation_, SampleForum::kForumName, std::nullopt, false);
        ASSERT_TRUE(page_);
        // Tests read the first row of the list straight away, so setup ends only when the list has
        // rows and the model has stopped processing.
        ASSERT_TRUE(zqtest::runUntil([&] {
            return page_->frsModel()->frsList() && !page_->frsModel()->frsList()->empty() &&
                   !page_->frsModel()->isProcessData();
        }));
    }

    // Undoes the setup after the page's pending steps have run. The page, its navigation and the
    // window are released first, then the hooks and singletons they use are reset, so a late step
    // does not write into the state of the next test.
    void TearDown() override {
        // Delayed steps of the page run before the next test.
        zqtest::runUntil([] { return false; }, false, std::chrono::milliseconds(700));
        page_.reset();
        navigation_.reset();
        window_.reset();
        ui::WindowList::resetForTesting();
        // The source installed in SetUp captures this fixture, so it must be replaced before the
        // fixture is destroyed.
        ZQCFrsPageActions::setTabNavigationSource(std::move(previousTabs_));
        ZQCFrsHeaderLinks::resetForTesting();
        resetShared();
        // A test may have switched to the mobile network. The service takes up the simulated
        // status through the main loop, so the wait lets the next test start with WiFi already
        // reported.
        net::Reachability::setSimulatedStatus(net::NetworkStatus::ReachableViaWiFi);
        zqtest::runUntil([] { return ZQCReachabilityService::sharedInstance()->netStatus() == 1; });
        zqtest::ForumPeerFixture::TearDown();
    }

    // Called from both SetUp and TearDown. It clears what one test could pass to another through
    // singletons: registered handlers, log records, threads marked read, account and notice
    // settings, and the performance helpers.
    static void resetShared() {
        MXPMessageManager::sharedInstance()->resetForTesting();
        ZQCNewStatisticLogService::sharedInstance()->resetForTesting();
        FrsReaderRecord::sharedFrsReaderRecord()->resetForTesting();
        ZQCAccountSettings::resetForTesting();
        ZQCSyncSettings::getInstance()->noticeConfig = nullptr;
        ZQCPerformanceHelper::sharedInstance()->resetForTesting();
        ZQCFPSMonitor::sharedInstance()->resetForTesting();
    }

    // The load time records a page wrote under its log id.
    static size_t loadRecordsOf(const ZQCBaOrgViewController& page) {
        // Several pages can write to the same log service, so the page's own record id picks out
        // its entries.
        const std::string id = "logid=" + std::to_string(page.performRecordItem()->mId);
        size_t count = 0;
        for (const auto& record : ZQCNewStatisticLogService::sharedInstance()->records())
            count += record.kind == ZQCNewStatisticLogService::Kind::Performance &&
                     record.text.find(id) != std::string::npos && record.text.find("action=time") != std::string::npos;
        return count;
    }

    // These records are counted for all pages together, so a caller has to reset the log service
    // first and compare counts over time.
    static size_t resourceRecords() {
        size_t count = 0;
        for (const auto& record : ZQCNewStatisticLogService::sharedInstance()->records())
            count += record.kind == ZQCNewStatisticLogService::Kind::Performance &&
                     record.text.find("resource") != std::string::npos;
        return count;
    }

    // Everything the last actions did, in order, then forgotten: commands
    // and links as they went, counters, and the web screens on top.
    std::vector<std::string> takeSeen() {
        // A push may still be in progress; the stacks are read and popped below only once both
        // navigations have settled.
        zqtest::runUntil([&] { return !navigation_->isTransitioning() && !tabs_->isTransitioning(); });
        auto seen = std::move(seen_);
        // A moved-from vector is valid but its contents are unspecified, so it is emptied
        // explicitly before the handlers append to it again.
        seen_.clear();
        for (const auto& record : ZQCNewStatisticLogService::sharedInstance()->records()) {
            if (record.kind == ZQCNewStatisticLogService::Kind::Stat)
                seen.push_back("stat:" + record.text);
        }
        // Resets the whole log service, not just the counters copied above. Performance records
        // and events are gone too, so a test has to read those before calling takeSeen().
        ZQCNewStatisticLogService::sharedInstance()->resetForTesting();
        for (const auto& [name, navigation] : {std::pair{"page", navigation_}, std::pair{"tabs", tabs_}}) {
            // Only the top screen is looked at. A web screen covered by another is popped below
            // without an entry.
            if (auto web = std::dynamic_pointer_cast<ZQCWebViewController>(navigation->topViewController()))
                seen.push_back(std::string(name) + ":" + web->url());
            // Brings each stack back to its starting depth. `navigation_` keeps its root and the
            // page (two screens, pop to index 1), `tabs_` only its root (one screen, pop to index
            // 0). An advert's web screen, for example, makes `navigation_` three deep and is
            // popped to uncover the page.
            if (navigation->viewControllers().size() > (navigation == navigation_ ? 2u : 1u))
                navigation->popToViewController(navigation->viewControllers()[navigation == navigation_ ? 1 : 0],
                                                false);
        }
        return seen;
    }

    // Makes a row through the cell type's own class object, as an owner outside the table. The
    // result is null if the class builds a cell of another type.
    template <class Cell> static std::shared_ptr<Cell> rowCell() {
        return std::dynamic_pointer_cast<Cell>(
            Cell::cellClass().makeCell(ZQCCellInit::platform(ui::TableViewCellStyle::Default, "row")));
    }

    std::shared_ptr<peer::PictureHost> pictures_;
    std::shared_ptr<peer::MediaUploads> media_;
    std::shared_ptr<SampleForum> forum_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::NavigationController> navigation_;
    std::shared_ptr<ui::NavigationController> tabs_;
    ZQCFrsPageActions::TabNavigationSource previousTabs_;
    // The fixture's own strong reference. Tests about lifetime drop it early, and TearDown's reset
    // then has no effect.
    std::shared_ptr<ZQCBaOrgViewController> page_;
    // Filled by the handlers set up in SetUp, in the order they are called, and emptied by
    // takeSeen().
    std::vector<std::string> seen_;
};

TEST_F(BaOrgRowsTest, SelectingARowActsByTheClassOfItsItem) {
    using Seen = std::vector<std::string>;
    auto advert = forumtest::advert("9", "3");
    auto game = std::make_shared<ZQCBaOrgItem>();
    game->itemIdentifier = ZQCBaOrgItem::kForumGameKey;
    auto spacer = std::make_shared<ZQCBaOrgItem>();
    spacer->itemIdentifier = ZQCBaOrgItem::kTopEmptyKey;
    auto code = std::make_shared<ZQCFrsTopCode>();
    code->tcCodeLink = "https://www.example.com/code";
    auto news = std::make_shared<ZQCFrsNewsInfo>();
    news->niNewsLink = "https://www.example.com/news";
    auto activity = std::make_shared<ZQCStarActivityItem>();
    activity->url = "https://www.example.com/star";
    auto notice = std::make_shared<ZQCFrsTopItem>();
    notice->itemIdentifier = ZQCFrsTopItem::kNoticeKey;
    notice->notice = std::make_shared<ZQCFrsTopNotice>();
    // The notice's link carries the target: "pb:77" has to arrive as a thread command for id 77
    // with the notice flag set, hence "thread:77 notice" below.
    notice->notice->titleLink = "pb:77";
    // The prefix of an expected entry tells the route. Adverts open on the page's own navigation
    // ("page:"), gift codes and news on the tab bar's ("tabs:"), and a star activity goes through
    // the link opener ("link:"). An empty list means that the tap must do nothing, which includes
    // a null item.
    struct Case {
        const char* name;
        std::shared_ptr<base::Object> item;
        Seen seen;
    } const kCases[] = {
        {"advert", advert, {"page:" + ZQCWebNavigation::checkUrl("https://www.example.com/ad/9")}},
        {"star forum", std::make_shared<ZQCStarInfo>(), {"stat:ticket_ck"}},
        {"forum game", game, {"stat:frs_ourgame"}},
        {"other page row", spacer, {}},
        {"thread", forumtest::thread("t5"), {"thread:5"}},
        {"gift code", code, {"tabs:" + ZQCWebNavigation::checkUrl("https://www.example.com/code")}},
        {"news", news, {"tabs:" + ZQCWebNavigation::checkUrl("https://www.example.com/news")}},
        {"star activity", activity, {"link:https://www.example.com/star"}},
        {"notice", notice, {"thread:77 notice"}},
        {"anything else", std::make_shared<ZQCFrsBarInfo>(), {}},
        {"nothing", nullptr, {}},
    };
    // The table may ask whether an optional callback is answered, so the page has to claim this
    // one as well as implement it.
    EXPECT_TRUE(page_->answers(ZQCTableOperationDidSelectObject));
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // The index path is the same for every case, so only the item's class can make the
        // difference.
        page_->didSelectObject(c.item, ui::IndexPath(0, 2));
        // takeSeen() also pops what the tap pushed. Without that, the page would stay covered
        // after the advert case and ignore the taps that follow.
        EXPECT_EQ(takeSeen(), c.seen);
    }

    // Under another screen the page takes no taps.
    navigation_->pushViewController(ui::ViewController::create(), false);
    // All the cases are tapped before one takeSeen(), so a reaction to any of them would show. The
    // covering screen is not a web screen and adds no entry itself.
    for (const auto& c : kCases)
        page_->didSelectObject(c.item, ui::IndexPath(0, 2));
    EXPECT_EQ(takeSeen(), Seen{});
}

TEST_F(BaOrgRowsTest, OpeningAThreadMarksItReadAndTheDelayedReloadHoldsThePage) {
    const auto thread = (*page_->frsModel()->frsList())[0].objectAs<ZQCFrsDataItem>();
    ASSERT_TRUE(thread);
    // Calls the click handler directly, without going through row selection.
    page_->frsCellClick(*thread);
    EXPECT_TRUE(FrsReaderRecord::sharedFrsReaderRecord()->hasRead(thread->tID.value_or("")));
    EXPECT_EQ(takeSeen(), std::vector<std::string>({"thread:" + thread->tID.value_or("")}));

    // The delayed reload holds the page even once it has left its navigation.
    std::weak_ptr<ZQCBaOrgViewController> weak = page_;
    // After the pop and the reset neither the navigation nor the fixture holds the page. It must
    // still be alive at once, through the pending reload, and be released when that has run; a
    // page that never expired would mean an owner that does not let go.
    navigation_->popToRootViewController(false);
    page_.reset();
    EXPECT_FALSE(weak.expired());
    EXPECT_TRUE(zqtest::runUntil([&] { return weak.expired(); }));
}

TEST_F(BaOrgRowsTest, RowsAboutToShowGetThePageTheForumAndTheirTapBlocks) {
    auto& list = *page_->tableView();
    // The rows in this test are made by hand and passed to willDisplayCell() one by one, so each
    // check sees only what that call set up.
    auto thread = ZQCFrsCell::create();
    page_->willDisplayCell(list, *thread, ui::IndexPath(0, 3));
    EXPECT_EQ(thread->fromViewController(), page_);
    EXPECT_EQ(thread->barInfo(), page_->frsModel()->frsData()->barInfo);
    ASSERT_TRUE(thread->delegate());
    EXPECT_TRUE(thread->delegate()->answersOnBarManagerInBaOrg());

    auto tickets = rowCell<ZQCFrsTicketsCell>();
    page_->willDisplayCell(list, *tickets, ui::IndexPath(0, 1));
    EXPECT_EQ(page_->ticketsCell(), tickets);
    // Drops the only strong reference the test has, so the next check shows whether the page held
    // another.
    tickets.reset();
    EXPECT_FALSE(page_->ticketsCell()) << "the page does not keep the row alive";

    // A good-area advert opens the advert it showed when it was displayed,
    // as a tap on its own button.
    auto shown = forumtest::advert("31", "1");
    auto later = forumtest::advert("32", "1");
    auto goodArea = ZQCGoodAreaPromotionCell::create();
    goodArea->setObject(shown);
    page_->willDisplayCell(list, *goodArea, ui::IndexPath(0, 4));
    // The row is given advert 32 after it was displayed with 31. A block that read the row's
    // current object at tap time would open 32, so the expected URL of 31 proves that the advert
    // was captured at display time.
    goodArea->setObject(later);
    // Only the advert's own record counts here; the page logs its own views.
    ZQCNewStatisticLogService::sharedInstance()->resetForTesting();
    goodArea->openUrl();
    // Read before takeSeen() below, which resets the log service that owns these events.
    const auto& events = ZQCNewStatisticLogService::sharedInstance()->events();
    ASSERT_EQ(events.size(), 1u);
    const auto params = events[0].extraParams;
    EXPECT_NE(std::find(params.begin(), params.end(), std::pair<std::string, std::string>("da_type", "btn_click")),
              params.end());
    EXPECT_EQ(takeSeen(), std::vector<std::string>({"page:" + ZQCWebNavigation::checkUrl(*shown->url)}));

    // A web tab's row reports its page's loads to the page.
    auto web = rowCell<ZQCBaOrgExpandCell>();
    page_->willDisplayCell(list, *web, ui::IndexPath(0, 1));
    // The page is cast to the delegate type only to compare the two pointers; they must refer to
    // the same object.
    EXPECT_EQ(web->webDelegate(), std::static_pointer_cast<ui::WebViewDelegate>(page_));

    // The service row's entries run the page's lucky bag and service account:
    // a visitor is asked to log in for each.
    zqtest::NotificationRecorder logins({ZQCAccountSettings::kShowLoginNotification});
    auto service = rowCell<ZQCFrsBarServiceCell>();
    page_->willDisplayCell(list, *service, ui::IndexPath(0, 2));
    service->touchFortuneBag();
    service->touchGconAccount();
    // The account settings ask for the login page a moment later.
    ASSERT_TRUE(zqtest::runUntil([&] { return logins.posts().size() >= 2u; }));
    // The wait above ends at two or more posts, so this exact count rules out an entry that asked
    // twice.
    EXPECT_EQ(logins.posts().size(), 2u);
}

TEST_F(BaOrgRowsTest, PicturesArePrefetchedOnWiFiAndLoadedByTheVisibleRowsOtherwise) {
    // Thread pictures are shown, and every row after the visible ones has two.
    auto notice = std::make_shared<NoticeConfig>();
    notice->abstractOnStatus = 2;
    ZQCSyncSettings::getInstance()->noticeConfig = notice;
    // Every thread in the list gets new pictures whose addresses come from its id and an index:
    // thread "5" gets ".../5-0" and ".../5-1". The expected list can then be rebuilt from the rows
    // alone.
    for (const auto& row : *page_->frsModel()->frsList()) {
        if (auto thread = row.objectAs<ZQCFrsDataItem>()) {
            thread->pMediaArray = base::Array::create();
            for (int i = 0; i < 2; ++i) {
                auto picture = std::make_shared<Content>();
                picture->type = 3;
                picture->isNewCDNUrl = true;
                picture->src = "https://pic.example.com/" + thread->tID.value_or("") + "-" + std::to_string(i);
                thread->pMediaArray->add(base::Value(picture));
            }
        }
    }
    auto& list = *page_->tableView();
    ASSERT_FALSE(list.indexPathsForVisibleRows().empty());

    net::Reachability::setSimulatedStatus(net::NetworkStatus::ReachableViaWWAN);
    // The service reports the new status a little later. Without the wait the callbacks below
    // could still see WiFi and start a prefetch.
    ASSERT_TRUE(zqtest::runUntil([] { return ZQCReachabilityService::sharedInstance()->netStatus() == 2; }));
    page_->didEndDecelerating(list);
    // With false the drag ends without deceleration, so both ways for scrolling to stop are tried
    // on the mobile network.
    page_->didEndDragging(list, false);
    EXPECT_FALSE(page_->prefetch()) << "a mobile network loads only what is on screen";

    net::Reachability::setSimulatedStatus(net::NetworkStatus::ReachableViaWiFi);
    ASSERT_TRUE(zqtest::runUntil([] { return ZQCReachabilityService::sharedInstance()->netStatus() == 1; }));
    page_->didEndDragging(list, true);
    EXPECT_FALSE(page_->prefetch()) << "a drag that decelerates waits for the end of the deceleration";
    page_->didEndDecelerating(list);
    ASSERT_TRUE(page_->prefetch());
    // The pictures of the threads in the six rows after the last visible
    // one, as the table shows them (service rows come before the list).
    std::vector<std::string> expected;
    auto& rows = *page_->dataSource();
    // The window of rows starts after the last visible one. With row 4 last and six rows ahead,
    // rows 5 to 10 are looked at.
    const long last = list.indexPathsForVisibleRows().back().row();
    for (long row = last + 1; row <= last + ZQCFrsUtilty::kRowsAhead; ++row) {
        // The cast gives null for a row that is not a thread, and the expected list stops there
        // instead of skipping it.
        auto thread = std::dynamic_pointer_cast<ZQCFrsDataItem>(rows.objectForRowAtIndexPath(list, {0, row}));
        if (!thread)
            break;
        for (int i = 0; i < 2; ++i)
            expected.push_back("https://pic.example.com/" + thread->tID.value_or("") + "-" + std::to_string(i));
    }
    // Two empty lists would compare equal, so this makes sure that the comparison below has
    // pictures to check.
    ASSERT_FALSE(expected.empty());
    // Order counts as well as content: row by row, and picture 0 before picture 1 within a thread.
    EXPECT_EQ(page_->prefetch()->imageList(), expected);
}

TEST_F(BaOrgRowsTest, TheFirstScreensPictureTimingsAreLoggedAtTheFirstDragOnly) {
    ZQCPerformanceHelper::sharedInstance()->setIsSmallFlow(true);
    auto& list = *page_->tableView();
    // The visible rows' portraits have loaded.
    ASSERT_TRUE(zqtest::runUntil([&] {
        // Counts visible thread rows whose portrait view has timing data. One is enough, as the
        // first drag then has something to log.
        size_t timed = 0;
        for (const auto& cell : list.visibleCells()) {
            auto thread = std::dynamic_pointer_cast<ZQCFrsCell>(cell);
            timed += thread && thread->cellTopView()->portraitImageView()->perfResorceData() ? 1 : 0;
        }
        return timed > 0;
    }));
    // Clears what loading has logged so far, so that the count below comes from the drag.
    ZQCNewStatisticLogService::sharedInstance()->resetForTesting();
    EXPECT_FALSE(page_->performRecordItem()->isResourceLogRecorded);
    page_->willBeginDragging(list);
    EXPECT_TRUE(page_->performRecordItem()->isResourceLogRecorded);
    // The number depends on how many pictures were timed, so it is kept for comparison and not
    // fixed in the test.
    const size_t logged = resourceRecords();
    EXPECT_GT(logged, 0u);
    page_->willBeginDragging(list);
    page_.reset();
    navigation_->popToRootViewController(false);
    // The condition is never met, so this simply runs the main loop for 100 ms and gives an
    // unwanted late record time to appear.
    zqtest::runUntil([] { return false; }, false, std::chrono::milliseconds(100));
    EXPECT_EQ(resourceRecords(), logged) << "neither a later drag nor the page's end logs again";
}

TEST_F(BaOrgRowsTest, TheFirstAnswerWritesThePagesLoadRecordOnceUnderItsOwnLogId) {
    // `page_` finished its first load in SetUp, before this flag was set. A second page is pushed
    // so that a first answer arrives with the flag on.
    ZQCPerformanceHelper::sharedInstance()->setIsSmallFlow(true);
    auto page =
        ZQCBaOrgViewController::pushBaOrgViewController(navigation_, SampleForum::kForumName, std::nullopt, false);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->performRecordItem()->subType, 101);
    // Different ids keep the two pages' records apart in loadRecordsOf().
    EXPECT_NE(page->performRecordItem()->mId, page_->performRecordItem()->mId);
    ASSERT_TRUE(zqtest::runUntil([&] { return !page->firstLoading() && !page->frsModel()->isProcessData(); }));
    EXPECT_EQ(loadRecordsOf(*page), 1u);
    EXPECT_TRUE(page->performRecordItem()->isPerfLogRecorded);
    EXPECT_GE(page->performRecordItem()->whiteTime, page->performRecordItem()->drawTime);

    // Brings a second answer to the same page. The wait covers both the refresh flag and the
    // model, so the answer has been fully handled before the records are counted again.
    page->pullDownToRefreshAction();
    ASSERT_TRUE(zqtest::runUntil([&] { return !page->isPullDownRefresh() && !page->frsModel()->isProcessData(); }));
    EXPECT_EQ(loadRecordsOf(*page), 1u) << "a later answer writes no second record";
}

TEST_F(BaOrgRowsTest, FluencySamplesStopTheFrameRateMonitorOnceComplete) {
    ZQCPerformanceHelper::sharedInstance()->setIsSmallFlow(true);
    auto& monitor = *ZQCFPSMonitor::sharedInstance();
    // The page already appeared in SetUp without the flag, so its appearance is repeated by hand
    // to start the monitor.
    page_->viewWillAppear(false);
    EXPECT_TRUE(monitor.isEnabled());
    auto& list = *page_->tableView();
    page_->willBeginDragging(list);
    page_->willBeginDecelerating(list);
    // Two of the three scroll callbacks have come and the samples are still incomplete, so the
    // monitor has to keep running. The end of the drag below completes them and switches it off.
    EXPECT_TRUE(monitor.isEnabled());
    page_->didEndDragging(list, true);
    EXPECT_TRUE(page_->performRecordItem()->fluencyLogData().sampleEnded());
    EXPECT_FALSE(monitor.isEnabled());
}

TEST_F(BaOrgRowsTest, AGroupRowOpensTheGroupOneBeforeItsRow) {
    auto list = std::make_shared<ZQCGroupListIDL>();
    list->groupList = base::Array::create();
    // Three groups, the last without an id, so that row 3 finds a group but still must not open
    // it.
    for (const char* id : {"100", "101", ""}) {
        auto group = std::make_shared<ZQCIMGroupListItem>();
        group->groupID = id;
        group->groupName = std::string("group ") + id;
        list->groupList->add(base::Value(group));
    }
    page_->openForumGroup(list, 1);
    EXPECT_EQ(takeSeen(), std::vector<std::string>({"group:100 group 100 3/3"}));
    page_->openForumGroup(list, 2);
    EXPECT_EQ(takeSeen(), std::vector<std::string>({"group:101 group 101 3/3"}));
    // The group's index is the row minus one. Row 0 gives -1 and row -1 gives -2, both before the
    // list; row 4 gives 3, past its three groups; row 3 finds the group with the empty id.
    for (long row : {0L, 3L, 4L, -1L}) {
        SCOPED_TRACE(row);
        page_->openForumGroup(list, row);
        EXPECT_EQ(takeSeen(), std::vector<std::string>{}) << "no group there, or one without an id";
    }
    // A missing list must be ignored just like a row out of range.
    page_->openForumGroup(nullptr, 1);
    EXPECT_EQ(takeSeen(), std::vector<std::string>{});
}

TEST_F(BaOrgRowsTest, GroupsTabRowsNeedTheTabsListAndTheCreateRowOpensTheCreateFlow) {
    // Before the groups tab has a list there is no group to open.
    page_->didSelectObject(std::make_shared<ZQCIMGroupListItem>(), ui::IndexPath(0, 1));
    // Row 1 would be the first group by the numbering openForumGroup() uses, so the empty result
    // comes from the missing list and not from the row.
    EXPECT_EQ(takeSeen(), std::vector<std::string>{});
    page_->didSelectObject(std::make_shared<ZQCIMGroupPermItem>(), ui::IndexPath(0, 0));
    // The create row needs no list: its item's class alone leads to the create command.
    EXPECT_EQ(takeSeen(), std::vector<std::string>{"create group"});
}

} // namespace
