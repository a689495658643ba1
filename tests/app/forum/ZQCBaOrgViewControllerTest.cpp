/*
 * Runs the whole forum page against a local test server and checks it through its public state. A
 * typical test opens the page by command or by a direct push, waits for the first thirty threads,
 * acts, and then runs the event loop until an expected state appears, because answers and
 * animations arrive later. Settings, caches, the voice player and the web loader are shared by the
 * whole process, so tests that change them put them back. The last part compares pictures of the
 * page, which needs its images loaded first.
 */
#include "app/forum/ZQCBaOrgViewController.h"

#include "app/forum/BaOrgPageTestSupport.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/cells/ZQCFrsCell.h"
#include "app/cells/ZQCFrsCellTopView.h"
#include "app/cells/ZQCMedalBannerView.h"
#include "app/forum/ZQCBaOrgDataSource.h"
#include "app/forum/ZQCBaOrgTabButton.h"
#include "app/forum/ZQCBaOrgTabMenuView.h"
#include "app/forumheader/ZQCFRSSideViewController.h"
#include "app/forumheader/ZQCFrsBannerView.h"
#include "app/items/ZQCFrsDataItem.h"
#include "app/items/ZQCFrsDataListItem.h"
#include "app/media/ZQCVoicePlayer.h"
#include "app/media/ZQCWebImageCache.h"
#include "app/settings/ZQCServerConfig.h"
#include "app/themes/ZQCResColor.h"
#include "app/uifoundation/WebTestSupport.h"
#include "app/messageconfig/ZQCFrsMessageDataConfig.h"
#include "app/services/ZQCForumManagerSettings.h"
#include "app/request/ModelTestSupport.h"
#include "app/services/ZQCNewMessageManager.h"
#include "app/settings/ZQCConfigBridge.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/uifoundation/SnapshotTestSupport.h"
#include "app/uifoundation/ZQCEmotionPromptView.h"
#include "app/uifoundation/ZQCPBCachedManager.h"
#include "app/uifoundation/ZQCRateGuideManager.h"
#include "app/utils/ZQCAppVersion.h"
#include "app/uifoundation/ZQCTableView.h"
#include "app/utils/ZQCScreenSize.h"
#include "app/widgets/ZQCLoadingView.h"
#include "app/widgets/ZQCProgressHUD.h"
#include "app/wire/ZQCIDLTransformFactory.h"
#include "mxp/message/MXPMessageManager.h"
#include "mxp/message/MXPRequestMessage.h"
#include "mxp/ui/controls/MXPActionSheet.h"
#include "mxp/ui/controls/MXPAlertView.h"

#include "platform/base/Json.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/base/UserDefaults.h"
#include "platform/media/AmrConversion.h"
#include "platform/media/AudioSession.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/controls/AlertViewBase.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/Screen.h"
#include "platform/ui/view/Window.h"
#include "platform/ui/view/WindowList.h"

#include "support/NotificationRecorder.h"
#include "support/TestFiles.h"
#include "support/VoiceSamples.h"

#include "peer/MediaUploads.h"
#include "peer/PictureHost.h"
#include "peer/ProtobufCommands.h"
#include "peer/SampleForum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <utility>
#include <vector>

namespace {

using peer::SampleForum;
using zqtest::BaOrgPageFixture;

// Threads come thirty at a time. Pulling up appends, giving 30, 60 and 90 rows, while pulling down
// starts over with 30, so the final count tells a replaced list from an appended one.
TEST_F(BaOrgPageFixture, OpenedByCommandLoadsOnceThenPagesUpAndRefreshesDown) {
    auto page = openByCommand();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->forumName(), SampleForum::kForumName);
    EXPECT_TRUE(page->firstLoading());
    EXPECT_FALSE(page->canShowSideVC()) << "no side panel before the first answer";
    EXPECT_FALSE(page->sendButton()->isEnabled());
    EXPECT_TRUE(page->refreshButton()->isHidden()) << "no cached page: the loading indicator instead";
    EXPECT_TRUE(page->loadingIndicator()->isAnimating());
    // The checks above describe the page as it stands before its first answer, so they have to
    // come ahead of any waiting.
    settle();

    ASSERT_TRUE(waitForRows(*page, 30));
    EXPECT_EQ(pageRequests(), 1u) << "the cache miss's refresh sends no second request";
    EXPECT_FALSE(page->firstLoading());
    EXPECT_TRUE(page->canShowSideVC());
    EXPECT_TRUE(page->sendButton()->isEnabled());
    EXPECT_FALSE(page->refreshButton()->isHidden());
    EXPECT_TRUE(page->isNeedPullUpToRefreshAction());
    EXPECT_EQ(page->navigationTitleView()->text(), std::string(SampleForum::kForumName) + "吧");

    page->pullUpToRefreshAction();
    ASSERT_TRUE(waitForRows(*page, 60));
    page->pullUpToRefreshAction();
    ASSERT_TRUE(waitForRows(*page, 90));

    page->pullDownToRefreshAction();
    EXPECT_FALSE(page->firstStartRefreshing());
    ASSERT_TRUE(waitForRows(*page, 30)) << "a refresh replaces the page";
    EXPECT_FALSE(page->isPullDownRefresh());
}

TEST_F(BaOrgPageFixture, ASecondOpeningShowsTheCachedPageAtOnceAndStillSendsOneRequest) {
    auto first = openByCommand();
    settle();
    ASSERT_TRUE(waitForRows(*first, 30));
    navigation_->popViewController(false);
    settle();
    // Drops the test's own reference too, so that the second opening has to get its rows from the
    // cache and not from the earlier page object.
    first.reset();

    // The first opening has already sent a request, so only the difference from this count belongs
    // to the second one.
    const size_t before = pageRequests();
    auto page = openByCommand();
    ASSERT_TRUE(page);
    // Nothing is waited for between opening and this check, so the rows cannot come from a new
    // answer. The refresh that follows is the one request counted at the end.
    EXPECT_EQ(rows(*page), 30u) << "the cached first page before any answer";
    EXPECT_TRUE(page->isNeedPullDownToRefreshAction());
    ASSERT_TRUE(zqtest::runUntil([&] { return !page->frsModel()->isProcessData() && !page->firstLoading(); }));
    EXPECT_EQ(pageRequests() - before, 1u);
}

// The refresh of a page opened from the cache closes its header again (no
// empty band stays above the rows) and the header's pictures load, also
// from the disk cache alone, as on a later launch.
TEST_F(BaOrgPageFixture, ARefreshOfTheCachedPageLeavesNoBandAndLoadsTheHeadersPictures) {
    auto first = openByCommand();
    settle();
    ASSERT_TRUE(waitForRows(*first, 30));
    // The picture has to be loaded once before the page goes, or the cache would have nothing to
    // offer the second page.
    ASSERT_TRUE(runUntil([&] { return first->headerView()->baHeadView()->currentURL().has_value(); }));
    navigation_->popViewController(false);
    settle();
    first.reset();
    // Empties only the memory part of the picture cache, so the next page meets the state a fresh
    // launch would find.
    ZQCWebImageCache::sharedInstance()->clearMemory();

    auto page = openByCommand();
    ASSERT_TRUE(page);
    ASSERT_TRUE(zqtest::runUntil([&] { return !page->frsModel()->isProcessData() && !page->firstLoading(); }));
    // The band closes over time, so the offset is waited for; the inset is read once the offset is
    // back at 0.
    EXPECT_TRUE(runUntil([&] { return page->tableView()->contentOffset().y == 0; })) << "the refresh band stayed";
    EXPECT_EQ(page->tableView()->contentInset().top, 0);
    const auto& header = page->headerView();
    ASSERT_TRUE(header);
    EXPECT_TRUE(runUntil([&] { return header->baHeadView()->currentURL().has_value(); }))
        << "the forum's picture never loaded";
}

TEST_F(BaOrgPageFixture, AppearingGivesTheRateGuideItsChanceAndClosingDropsTheKeptThreadPage) {
    auto& guide = *ZQCRateGuideManager::sharedInstance();
    // The guide is one object for the whole process. It is reset before the test so that this
    // opening counts as the first chance, and again at the end so that no schedule is left behind.
    guide.resetForTesting();
    auto page = openByCommand();
    settle();
    // The first chance of a version starts its schedule.
    EXPECT_EQ(guide.rateGuideConfig().stringForKey(ZQCRateGuideManager::kVersionKey),
              std::optional<std::string>(kZQCAppVersion));

    auto& kept = *ZQCPBCachedManager::sharedInstance();
    // Any view controller will do as the kept thread page, since the test only asks whether the
    // reference is dropped.
    kept.setCachedPB(ui::ViewController::create());
    navigation_->popViewController(false);
    settle();
    // The page is watched through a weak pointer, and the test's strong one is released before the
    // wait; otherwise the page could never expire and the wait would run out.
    std::weak_ptr<ZQCBaOrgViewController> closed = page;
    page.reset();
    ASSERT_TRUE(zqtest::runUntil([&] { return closed.expired(); }));
    EXPECT_FALSE(kept.cachedPB());
    guide.resetForTesting();
}

TEST_F(BaOrgPageFixture, ReturnCommandPopsBackToTheOpenPageOfThatForum) {
    auto page = openByCommand();
    settle();
    navigation_->pushViewController(ui::ViewController::create(), false);
    settle();
    // The three are the controller below the forum page, the page itself and the plain one just
    // pushed. Returning removes only the last, which leaves two with the page on top.
    ASSERT_EQ(navigation_->viewControllers().size(), 3u);
    auto data = base::Dictionary::create();
    data->set("forumName", SampleForum::kForumName);
    auto config = ZQCBaseMessageDataConfig::buildWithDataInfo(data);
    // The command receives the forum by name in the data and the stack to search through this
    // field.
    config->navigationController = navigation_;
    MXPMessageManager::sharedInstance()->runTask(
        std::make_shared<MXPCustomRequestMessage>(ZQCBaOrgViewController::kReturnCommand, base::Value(config)));
    settle();
    EXPECT_EQ(navigation_->viewControllers().size(), 2u);
    EXPECT_EQ(navigation_->topViewController(), page);
}

TEST_F(BaOrgPageFixture, LeavingVisitorModeLaysTheBarAgainWithoutTheEarlierOne) {
    // Visitor mode is switched on before the page opens, so the first layout is the narrow bar of
    // 46 points without a side button. Leaving the mode must then widen it to 76.
    ZQCAccountSettings::sharedSettings()->setVisitorMode(true);
    auto page = openByCommand();
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->sideButton()) << "visitors get no side button";
    EXPECT_EQ(page->navigationView()->frame().size.width, 46);
    ASSERT_TRUE(zqtest::runUntil([&] { return !page->firstLoading(); }));
    // These strong references keep the first layout's views alive after the page replaces them, so
    // that their missing superview can be checked below.
    const auto earlierBar = page->navigationBgView();
    const auto earlierMenu = page->tabMenu();
    const auto earlierTopMenu = page->topTabMenu();
    ASSERT_TRUE(earlierMenu->superview()) << "the header holds the tab menu";

    ZQCAccountSettings::sharedSettings()->setVisitorMode(false);
    page->onVisitorModeChanged();
    EXPECT_TRUE(page->sideButton());
    EXPECT_EQ(page->navigationView()->frame().size.width, 76);
    for (const auto& earlier : std::vector<std::shared_ptr<ui::View>>{earlierBar, earlierMenu, earlierTopMenu})
        EXPECT_FALSE(earlier->superview()) << "the earlier pass's views are taken away";
    // Only direct subviews of the page are counted. The tab menu inside the table's header is not
    // one of them, so a correct page has one floating menu here, and a second would be a leftover
    // from the earlier layout.
    size_t bars = 0;
    size_t floating = 0;
    for (const auto& view : page->view()->subviews()) {
        bars += view == page->navigationBgView() ? 1 : 0;
        floating += std::dynamic_pointer_cast<ZQCBaOrgTabMenuView>(view) ? 1 : 0;
    }
    EXPECT_EQ(bars, 1u);
    EXPECT_EQ(floating, 1u);
    EXPECT_EQ(page->view()->subviews().back(), page->sideVC()->view()) << "the side panel stays on top";
    // Lets the running request finish before the test ends.
    ASSERT_TRUE(zqtest::runUntil([&] { return !page->frsModel()->isProcessData(); }));
}

TEST_F(BaOrgPageFixture, AFailureKeepsThePageAliveUntilItsDelayedStepHasRun) {
    serveMissingForum();
    std::weak_ptr<ZQCBaOrgViewController> weak;
    {
        auto page =
            ZQCBaOrgViewController::pushBaOrgViewController(navigation_, SampleForum::kForumName, std::nullopt, false);
        // When this block ends, the test's strong reference is gone and the page has left the
        // navigation stack. What still holds it is the delayed step, so the weak pointer must be
        // alive right after the block and expire later.
        weak = page;
        ASSERT_TRUE(zqtest::runUntil([&] { return !page->frsModel()->isProcessData(); }));
        navigation_->popViewController(false);
        settle();
    }
    EXPECT_FALSE(weak.expired()) << "the delayed stop still holds the page";
    ASSERT_TRUE(zqtest::runUntil([&] { return weak.expired(); }));
}

TEST_F(BaOrgPageFixture, AMissingForumOffersCreationAndHidesTheBarButtonsUntilALaterAnswer) {
    serveMissingForum();
    auto page =
        ZQCBaOrgViewController::pushBaOrgViewController(navigation_, SampleForum::kForumName, std::nullopt, false);
    // Waits for a serverApi as well as an idle model, so that idleness alone is not taken for an
    // answer.
    ASSERT_TRUE(zqtest::runUntil([&] { return page->frsModel()->serverApi() && !page->frsModel()->isProcessData(); }));
    EXPECT_TRUE(page->navigationView()->isHidden());
    EXPECT_EQ(page->emotionPromptStyle(), 1u);
    EXPECT_EQ(page->hintButtonTitleText(), std::string(ZQCBaOrgViewController::kCreateForumButton));
    EXPECT_EQ(page->hintTitleText(), std::string("本吧不存在"));

    // The recorder has to exist before the button is pressed, as it can only note posts made after
    // it starts listening.
    zqtest::NotificationRecorder recorder({ZQCBaOrgViewController::kCreateForumNotification});
    page->handleHintButtonClicked();
    ASSERT_EQ(recorder.posts().size(), 1u);
    EXPECT_EQ(recorder.posts()[0].userInfoValue("kz"), base::Value(SampleForum::kForumName));

    // From here the server knows the forum again. The successful answer must undo all traces of
    // the failure: the bar buttons return, the hint changes to the empty-forum text and the
    // creation button loses its title.
    missing_ = false;
    page->pullDownToRefreshAction();
    ASSERT_TRUE(waitForRows(*page, 30));
    EXPECT_FALSE(page->navigationView()->isHidden()) << "a later answer brings the buttons back";
    EXPECT_EQ(page->hintTitleText(), std::string(ZQCBaOrgViewController::kEmptyForumText));
    EXPECT_EQ(page->hintButtonTitleText(), std::string());
}

TEST_F(BaOrgPageFixture, HidingThePromotionTwiceKeepsOneEntryForTheForum) {
    auto page = openByCommand();
    ASSERT_TRUE(waitForRows(*page, 30));
    // The list lives in the user defaults, which outlast a single test. It is removed first so
    // that the count starts from nothing, and again at the end.
    base::UserDefaults::standard().removeObject(ZQCBaOrgViewController::kPromotionListKey);
    page->hidePromotion();
    page->hidePromotion();
    auto list = base::UserDefaults::standard().array(ZQCBaOrgViewController::kPromotionListKey);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->count(), 1u);
    // The flag is stored as the string "0", not as a number, so a comparison with a numeric zero
    // would not match.
    EXPECT_EQ((*list)[0].dictionary()->get("showPromotion"), base::Value("0"));
    base::UserDefaults::standard().removeObject(ZQCBaOrgViewController::kPromotionListKey);
}

// Writes a frame as "x,y widthxheight" in its superview's coordinates. Fractions are cut off, so
// 44.5 reads as 44; positions that need finer checks are compared separately.
std::string frsFrame(const ui::View& view) {
    const auto f = view.frame();
    return std::to_string(static_cast<int>(f.origin.x)) + "," + std::to_string(static_cast<int>(f.origin.y)) + " " +
           std::to_string(static_cast<int>(f.size.width)) + "x" + std::to_string(static_cast<int>(f.size.height));
}

TEST_F(BaOrgPageFixture, ViewsSitWhereTheLayoutPutsThem) {
    auto page =
        ZQCBaOrgViewController::pushBaOrgViewController(navigation_, SampleForum::kForumName, std::nullopt, false);
    ASSERT_TRUE(waitForRows(*page, 30));
    const int w = static_cast<int>(page->view()->bounds().size.width);
    const int h = static_cast<int>(page->view()->bounds().size.height);
    const int screenH = static_cast<int>(ui::Screen::main().bounds().size.height);
    const int bar = static_cast<int>(page->navigationBarBottom());
    ASSERT_TRUE(bar == 44 || bar == 64);
    // The shift is 0 or 20, depending on whether the bar ends at 44 or 64. Views placed against
    // the bar's lower part or the screen's bottom move down by this amount.
    const int shift = bar - 44;
    // Banner, forum header and tab menu, one under the other.
    const int header = static_cast<int>(page->tableViewHeaderHeight());
    ASSERT_TRUE(page->bannerView() && page->headerView());
    // The parts are added before the fraction is cut off, as cutting each one first could lose a
    // point. The closing 45 is the height of the tab menu.
    EXPECT_EQ(header, static_cast<int>(page->bannerViewHeight() +
                                       ZQCBaOrgViewController::forumHeaderViewHeight(*page->headerView()) + 45));
    EXPECT_NEAR(page->headerView()->frame().origin.y, page->bannerView()->frame().maxY(), 0.001);
    const auto str = [](int x, int y, int width, int height) {
        return std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(width) + "x" + std::to_string(height);
    };
    // Each pair holds the actual and the expected frame. With a width of 320, a bar of 64 and a
    // screen height of 480, the button group starts at 235,20 and the refresh button at 255,415.
    // The header's tab menu takes the last 45 points of the header, while the floating one sits
    // directly under the bar.
    const std::vector<std::pair<std::string, std::string>> rows = {
        {frsFrame(*page->navigationBgView()), str(0, 0, w, bar)},
        {frsFrame(*page->navigationView()), str(w - 85, shift, 76, 44)},
        {frsFrame(*page->sendButton()), str(0, 0, 46, 44)},
        {frsFrame(*page->sideButton()), str(38, 0, 46, 44)},
        {frsFrame(*page->tableView()), str(0, bar, w, h - bar)},
        {frsFrame(*page->refreshButton()), str(w - 65, screenH - 85 + shift, 58, 58)},
        {frsFrame(*page->tableView()->tableHeaderView()), str(0, 0, w, header)},
        {frsFrame(*page->tabMenu()), str(0, header - 45, static_cast<int>(ZQCScreenWidth()), 45)},
        {frsFrame(*page->topTabMenu()), str(0, bar, static_cast<int>(ZQCScreenWidth()), 45)},
    };
    // The printed row number counts from 0 in the list above.
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].first, rows[i].second) << "row " << i;
    EXPECT_EQ(page->listEmotionView()->frame().origin.y, page->tableViewHeaderHeight())
        << "the in-list empty view starts under the header";
}

TEST_F(BaOrgPageFixture, TheUnreadBadgeCountsUpTo99ThenShows99Plus) {
    auto page =
        ZQCBaOrgViewController::pushBaOrgViewController(navigation_, SampleForum::kForumName, std::nullopt, false);
    // One case of the badge: the unread chats and the look expected for them. The text, left edge
    // and width are not read when the badge should be hidden.
    struct Row {
        int64_t chats;
        bool hidden;
        const char* text;
        int left;
        int width;
    };
    // 99 is the last count shown as a number and 100 the first shown as "99+". The longer text
    // widens the badge from 18 to 24 and moves its left edge from 60 to 58.
    for (const Row& row : {Row{0, true, "", 0, 0}, Row{99, false, "99", 60, 18}, Row{100, false, "99+", 58, 24}}) {
        // The new count is stored first and the page told second, since onNewMessage is given no
        // number and has to look it up.
        ZQCNewMessageManager::getInstance()->updateChatNumNotice(row.chats, 0, row.chats, 0, 0, 0);
        page->onNewMessage();
        const auto& badge = *page->noticeImageView();
        EXPECT_EQ(badge.isHidden(), row.hidden) << row.chats;
        if (row.hidden)
            continue;
        auto label = std::dynamic_pointer_cast<ui::Label>(page->noticeImageView()->viewWithTag(100));
        EXPECT_EQ(label->text(), row.text);
        EXPECT_EQ(badge.frame().origin.x, row.left) << row.chats;
        EXPECT_EQ(badge.frame().size.width, row.width) << row.chats;
        EXPECT_EQ(label->frame().size.width, row.width) << row.chats;
    }
    // The message manager is shared, so its count of 100 would otherwise carry over into later
    // tests.
    ZQCNewMessageManager::resetForTesting();
}

TEST_F(BaOrgPageFixture, TheThreadTabRemembersItsOffsetBeyondTheTabMenuAndTheRefreshButtonForgetsIt) {
    auto page =
        ZQCBaOrgViewController::pushBaOrgViewController(navigation_, SampleForum::kForumName, std::nullopt, false);
    ASSERT_TRUE(waitForRows(*page, 30));
    auto& list = *page->tableView();
    list.setContentOffset({0, 0}, false);
    EXPECT_EQ(page->baOrgDataSource()->recordContentOffset().y, 0) << "offset 0 records nothing";

    // The record follows the latest position: after 700 and then 900 it holds 900. Both lie beyond
    // the tab menu's offset, which is the header's height less the menu's own height.
    list.setContentOffset({0, 700}, false);
    list.setContentOffset({0, 900}, false);
    EXPECT_TRUE(page->isOverTop());
    EXPECT_EQ(page->tabMenuOffset(), page->tableViewHeaderHeight() - ZQCBaOrgViewController::kTabMenuHeight);
    EXPECT_EQ(page->baOrgDataSource()->recordContentOffset().y, 900);

    page->handleFrsThreadClicked();
    EXPECT_EQ(list.contentOffset().y, 900) << "coming back to the tab restores its offset";

    // The refresh button starts a pull-down refresh and clears the record. While that refresh
    // runs, the scroll to 950 must not be recorded, or the cleared offset would come back.
    page->onRefresh();
    EXPECT_EQ(page->baOrgDataSource()->recordContentOffset().y, 0);
    EXPECT_TRUE(page->isPullDownRefresh());
    list.setContentOffset({0, 950}, false);
    EXPECT_EQ(page->baOrgDataSource()->recordContentOffset().y, 0) << "nothing recorded during a pull-down refresh";
    ASSERT_TRUE(zqtest::runUntil([&] { return !page->isPullDownRefresh() && !page->frsModel()->isProcessData(); }));
}

TEST_F(BaOrgPageFixture, AnUnlikeChangesOnlyItsOwnForumAndASentThreadIsNotInsertedPastTheFirstPage) {
    auto page =
        ZQCBaOrgViewController::pushBaOrgViewController(navigation_, SampleForum::kForumName, std::nullopt, false);
    ASSERT_TRUE(waitForRows(*page, 30));
    auto& forum = *page->frsModel()->frsData()->barInfo;
    // Marks the forum as liked by hand, so that both outcomes can be told apart: another forum's
    // notice must leave the 1, and this forum's must turn it into 0.
    forum.islike = base::Number(1);
    auto& center = base::NotificationCenter::defaultCenter();
    // The notice carries the forum's id as a string. "1" stands for some other forum here; the
    // second post uses the sample forum's own id.
    center.post(ZQCBaOrgViewController::kLikeDeletedNotification, std::make_shared<std::string>("1"));
    EXPECT_EQ(forum.islike, base::Number(1)) << "another forum's unlike";
    center.post(ZQCBaOrgViewController::kLikeDeletedNotification,
                std::make_shared<std::string>(std::to_string(SampleForum::kForumId)));
    EXPECT_EQ(forum.islike, base::Number(0));

    page->pullUpToRefreshAction();
    ASSERT_TRUE(waitForRows(*page, 60));
    // The condition this test is about: with only the first page loaded, the notice below would be
    // a different case.
    ASSERT_GT(page->frsModel()->current_page(), 1);
    center.post(ZQCBaOrgViewController::kSendThreadSucceedNotification,
                base::Dictionary::create({{"tid", "1"}, {"pid", "2"}, {"fid", "3"}}));
    EXPECT_FALSE(page->frsMyPostModel()) << "a thread sent while a later page shows is not asked for";
}

// Gives the thread at a position in the model's current list. The position is only good until rows
// are added or removed, so tests that delete keep the returned thread or its id. Changes to the
// returned item reach the page's own data.
std::shared_ptr<ZQCFrsDataItem> frsRow(const ZQCBaOrgViewController& page, size_t row) {
    return (*page.frsModel()->frsList())[row].objectAs<ZQCFrsDataItem>();
}

// A web tab whose page cannot be shown (its address refused, or its load
// failed) ends its loading sheet and shows the tab's failure view; one whose
// page loads ends the sheet too.
TEST_F(BaOrgPageFixture, AWebTabEndsItsLoadingSheetWhenItsPageFailsOrLoads) {
    // Put in place before the page opens, this loader leaves requests pending until the test
    // answers or fails them, so the loading state can be looked at in between.
    auto loader = std::make_shared<zqtest::PendingWebLoader>();
    ui::WebLoader::setShared(loader);
    auto page = openByCommand();
    ASSERT_TRUE(waitForRows(*page, 30));
    std::shared_ptr<ZQCBaOrgTabButton> webTab;
    // Looks for a tab whose type is not "0"; a tab without a type counts as native. The last match
    // wins, and the assertion below stops the test if the sample forum has none.
    for (const auto& button : page->tabMenu()->tabButtons()) {
        if (button->tabType.value_or("0") != "0")
            webTab = button;
    }
    ASSERT_TRUE(webTab);
    enum class Outcome { Refused, Fails, Loads };
    struct Case {
        const char* name;
        Outcome outcome;
    };
    for (const auto& c : {Case{"an address the tab may not show", Outcome::Refused},
                          Case{"a page that fails", Outcome::Fails}, Case{"a page that loads", Outcome::Loads}}) {
        SCOPED_TRACE(c.name);
        // The sample tab's address is on example.com: a service page only when
        // the service's cookie domain says so.
        auto settings = base::Dictionary::create(
            {{ZQCServerConfig::kForumServerKey, server_.baseUrl()}, {ZQCServerConfig::kSignSuffixKey, kSignSuffix}});
        // The refused case leaves the cookie domain out, so the tab's address does not count as a
        // service page. The configuration is built afresh for each case, which keeps the previous
        // case's domain from carrying over.
        if (c.outcome != Outcome::Refused)
            settings->set(ZQCServerConfig::kCookieDomainKey, "example.com");
        ZQCServerConfig::setCurrent(base::Value(settings));
        // Goes back to the first tab, so that choosing the web tab afterwards is a real change.
        // Touching a tab that is already chosen would not start a new load.
        page->tabMenu()->didSelectTagAtScrollMenu(page->tabMenu()->tabButtons().front());
        // The loader collects the requests of all three cases, so a new one shows as growth beyond
        // this count. The refused case is not waited for here, as no load is expected.
        const size_t before = loader->requests.size();
        page->tabMenu()->didSelectTagAtScrollMenu(webTab);
        if (c.outcome != Outcome::Refused) {
            ASSERT_TRUE(runUntil([&] { return loader->requests.size() > before; }));
            EXPECT_FALSE(page->tabIndicatorBGView()->isHidden()) << "loading";
            if (c.outcome == Outcome::Loads)
                loader->answer("<html><body>month</body></html>");
            else
                loader->fail(-1009);
        }
        EXPECT_TRUE(runUntil([&] { return page->tabIndicatorBGView()->isHidden(); })) << "the sheet outlasted the load";
        // The failure view is hidden only when the page loaded; a refused address and a failed
        // load both show it.
        EXPECT_EQ(page->listEmotionView()->isHidden(), c.outcome == Outcome::Loads);
    }
    ui::WebLoader::setShared(nullptr);
}

TEST_F(BaOrgPageFixture, ManagerSheetRowsFollowTheManagerAndTheAuthor) {
    auto page =
        ZQCBaOrgViewController::pushBaOrgViewController(navigation_, SampleForum::kForumName, std::nullopt, false);
    ASSERT_TRUE(waitForRows(*page, 30));
    auto thread = frsRow(*page, 3);
    // The thread is neither pinned nor plain: top is 0 and good is 1. A chief manager is therefore
    // offered "置顶" to pin it but "取消加精" to undo the mark, while other managers see just the first
    // two rows.
    thread->tIsTop = base::Number(0);
    thread->tIsGood = base::Number(1);
    auto& settings = *page->frsModel()->managerSetting();
    struct Row {
        bool chief;
        std::vector<std::string> titles;
    };
    for (const Row& row : {Row{true, {"删贴", "封禁", "置顶", "取消加精"}}, Row{false, {"删贴", "封禁"}}}) {
        settings.isBigManager = row.chief;
        EXPECT_EQ(page->managerSheetTitles(*thread), row.titles) << row.chief;
    }
    settings.isBigManager = false;
}

TEST_F(BaOrgPageFixture, ADeleteRemovesTheThreadItWasAskedForEvenWhenTheRowsMovedMeanwhile) {
    auto page =
        ZQCBaOrgViewController::pushBaOrgViewController(navigation_, SampleForum::kForumName, std::nullopt, false);
    ASSERT_TRUE(waitForRows(*page, 30));
    // Counts the delete requests. The handler holds its own copy of the shared pointer, so the
    // counter lives as long as the route does, and it is atomic because the server may answer on
    // another thread.
    auto gate = std::make_shared<std::atomic<int>>(0);
    server_.route("/c/c/bawu/delthread", [gate](const peer::Request&) {
        ++*gate;
        return peer::Response::json(R"({"error_code": 0})");
    });
    auto target = frsRow(*page, 5);
    // The id is copied now because the thread is about to leave the list, and it is what the later
    // lookups go by.
    const std::string targetId = *target->tID;
    page->onBarManagerInBaOrg(target);
    ASSERT_TRUE(page->managerSheet());
    // The list changes while the sheet is open: two rows above go.
    page->frsModel()->removeThread(frsRow(*page, 0));
    // Position 0 is removed again because the former row 1 has moved up into it. The target
    // thereby moves from row 5 to row 3, and the thread that was at row 7 now stands at row 5.
    page->frsModel()->removeThread(frsRow(*page, 0));
    const auto nowAtOldRow = frsRow(*page, 5);

    // Button 0 of the sheet is the delete row, the first of the manager titles. It only opens a
    // confirmation, where button 1 confirms and button 0 cancels.
    page->managerSheet()->tapButton(0);
    ASSERT_TRUE(zqtest::runUntil([&] { return page->deleteAlert() != nullptr; }));
    page->deleteAlert()->tapButton(1);
    ASSERT_TRUE(zqtest::runUntil([&] { return !page->threadWithId(targetId).first; }));
    // Exactly one request went out. Together with the next check it shows that the delete followed
    // the thread chosen at the start and not whatever now stands at its old row.
    EXPECT_EQ(*gate, 1);
    EXPECT_EQ(page->threadWithId(*nowAtOldRow->tID).first, nowAtOldRow) << "the row's new thread stays";
    EXPECT_TRUE(page->refreshAfterManage());

    // Builds the rows again from the model's data. A thread removed only from the visible rows
    // would reappear here.
    page->frsModel()->refreshDataAfterManager();
    EXPECT_FALSE(page->threadWithId(targetId).first) << "a rebuild does not bring it back";
    // The success note comes a moment later.
    zqtest::runUntil([] { return false; }, false, std::chrono::milliseconds(300));
}

TEST_F(BaOrgPageFixture, CancellingTheDeleteConfirmationSendsNothing) {
    auto page =
        ZQCBaOrgViewController::pushBaOrgViewController(navigation_, SampleForum::kForumName, std::nullopt, false);
    ASSERT_TRUE(waitForRows(*page, 30));
    auto sent = std::make_shared<std::atomic<int>>(0);
    server_.route("/c/c/bawu/delthread", [sent](const peer::Request&) {
        ++*sent;
        return peer::Response::json(R"({"error_code": 0})");
    });
    page->onBarManagerInBaOrg(frsRow(*page, 2));
    page->managerSheet()->tapButton(0);
    ASSERT_TRUE(zqtest::runUntil([&] { return page->deleteAlert() != nullptr; }));
    page->deleteAlert()->tapButton(0);
    // The condition is never true, so this simply runs the loop for 200 milliseconds. A request
    // sent by mistake gets time to reach the server before the count is read.
    zqtest::runUntil([] { return false; }, false, std::chrono::milliseconds(200));
    EXPECT_EQ(*sent, 0);
    EXPECT_EQ(rows(*page), 30u);
}

// A voice clip playing on the page: a pull-down refresh after the first
// stops it, a page of more threads does not unless a manager action came
// before, and leaving the page stops it.
TEST_F(BaOrgPageFixture, APlayingVoiceClipStopsOnALaterRefreshAfterAManagerActionAndWhenThePageGoes) {
    // Resets the player and the audio session from a destructor, because a failed ASSERT returns
    // from the test early and would skip a reset written at the end.
    struct VoiceState {
        ~VoiceState() {
            ZQCVoicePlayer::resetForTesting();
            media::AudioSession::resetForTesting();
        }
    } voiceState;
    zqtest::TempFolder folder("page-voice");
    // Long enough to outlast the test on a loaded machine.
    const auto caf = folder.path() / "tone.caf";
    const auto clip = folder.path() / "tone.amr";
    // 8000 * 90 samples make ninety seconds of sound at 8000 samples a second, the rate of
    // narrowband AMR.
    zqtest::writeFile(caf, zqtest::cafFile(zqtest::toneSamples(8000 * 90)));
    ASSERT_TRUE(media::getAmrFileWithSrc(caf.c_str(), clip.c_str()));
    auto& voice = *ZQCVoicePlayer::sharedInstance();
    // Starts the clip and waits until it really plays. The result is false if that does not happen
    // in time, so callers assert it before checking what stops the clip.
    const auto play = [&] {
        ZQCVoicePlayer::playerWithLocalFilePath(clip.string(), "row");
        return zqtest::runUntil([&] { return voice.playerStatus() == ZQCVoicePlayer::kPlaying; });
    };

    auto page = openByCommand();
    settle();
    ASSERT_TRUE(waitForRows(*page, 30));
    ASSERT_TRUE(play());
    page->pullUpToRefreshAction();
    ASSERT_TRUE(waitForRows(*page, 60));
    EXPECT_EQ(voice.playerStatus(), ZQCVoicePlayer::kPlaying) << "more threads leave the clip playing";

    // The thread tab's first pull-down leaves it playing; a later one stops it.
    page->pullDownToRefreshAction();
    // Read straight after the call, before the answer can arrive, so this is the effect of the
    // pull-down itself. The next pull-down is checked in the same way and must have stopped the
    // clip by then.
    EXPECT_EQ(voice.playerStatus(), ZQCVoicePlayer::kPlaying);
    ASSERT_TRUE(waitForRows(*page, 30));
    page->pullDownToRefreshAction();
    EXPECT_EQ(voice.playerStatus(), ZQCVoicePlayer::kStopped);
    EXPECT_FALSE(voice.voicePath());
    ASSERT_TRUE(waitForRows(*page, 30));

    // A deleted thread: the next answer stops the clip.
    server_.route("/c/c/bawu/delthread",
                  [](const peer::Request&) { return peer::Response::json(R"({"error_code": 0})"); });
    // The id is taken before the delete so that the wait below can tell when this thread has left
    // the list.
    const std::string targetId = *frsRow(*page, 5)->tID;
    page->onBarManagerInBaOrg(frsRow(*page, 5));
    page->managerSheet()->tapButton(0);
    ASSERT_TRUE(zqtest::runUntil([&] { return page->deleteAlert() != nullptr; }));
    page->deleteAlert()->tapButton(1);
    ASSERT_TRUE(zqtest::runUntil([&] { return !page->threadWithId(targetId).first; }));
    ASSERT_TRUE(play());
    page->pullUpToRefreshAction();
    // The delete leaves 29 rows, so a count above 29 means that the next page of threads has been
    // added. An idle model alone would not prove this.
    ASSERT_TRUE(zqtest::runUntil([&] { return !page->frsModel()->isProcessData() && rows(*page) > 29; }));
    ASSERT_TRUE(zqtest::runUntil([&] { return voice.playerStatus() == ZQCVoicePlayer::kStopped; }));
    // The delete had set this flag, which is why loading more threads stopped the clip this time.
    // The answer clears it again, so later pages leave a clip alone.
    EXPECT_FALSE(page->refreshAfterManage());

    ASSERT_TRUE(play());
    navigation_->popViewController(false);
    settle();
    // The test still holds the page here, so the clip was stopped by leaving the page and not by
    // its destruction.
    EXPECT_EQ(voice.playerStatus(), ZQCVoicePlayer::kStopped);
    // The success note comes a moment later.
    zqtest::runUntil([] { return false; }, false, std::chrono::milliseconds(300));
}

class BaOrgPageSnapshotTest : public zqtest::SnapshotTest<BaOrgPageFixture> {
protected:
    // The settings are prepared in the constructor, before any test body opens a page, so the rows
    // are laid out with them from the start.
    BaOrgPageSnapshotTest() : SnapshotTest("forum") {
        // Rows with their abstracts and pictures.
        ZQCSyncSettings::resetForTesting();
        ZQCSyncSettings::getInstance()->noticeConfig = std::make_shared<NoticeConfig>();
        ZQCSyncSettings::getInstance()->noticeConfig->abstractOnStatus = 2;
    }
    // Both objects are shared by the process, so they are reset here to keep this class's row
    // layout out of other tests.
    ~BaOrgPageSnapshotTest() override {
        ZQCSyncSettings::resetForTesting();
        ZQCConfigBridge::resetForTesting();
    }
};

TEST_F(BaOrgPageSnapshotTest, FirstScreenAndScrolled) {
    auto page = openByCommand();
    ASSERT_TRUE(waitForRows(*page, 30));
    // Every author on the first screen shows a badge the peer served, not
    // the placeholder.
    std::vector<std::shared_ptr<ZQCImageView>> badges;
    // Visible cells of other kinds are passed over by the cast. The check for an empty list is an
    // ASSERT because taking the front of an empty one is undefined.
    for (const auto& cell : page->tableView()->visibleCells()) {
        if (auto row = std::dynamic_pointer_cast<ZQCFrsCell>(cell)) {
            const auto& banner = *row->cellTopView()->medalBanner();
            EXPECT_FALSE(banner.isHidden());
            ASSERT_FALSE(banner.multiViews().empty());
            badges.push_back(banner.multiViews().front());
        }
    }
    // Without a badge the wait below would succeed at once, since all_of is true for an empty
    // range.
    ASSERT_FALSE(badges.empty());
    // The picture is taken only when each badge is visible, has an address and shows something
    // other than its placeholder; a shot taken earlier would depend on how fast the images came.
    EXPECT_TRUE(zqtest::runUntil([&] {
        return std::all_of(badges.begin(), badges.end(), [](const auto& badge) {
            return !badge->isHidden() && badge->currentURL() && badge->image() != badge->getPlaceHolder();
        });
    }));
    shoot("forum_page_first_screen");
    // Scrolls beyond the header so that the tab menu in it has gone and the floating one under the
    // bar takes its place.
    page->tableView()->setContentOffset({0, 900}, false);
    auto scrolled = shoot("forum_page_scrolled");
    // The floating tab menu hides the rows under it: its margin left of the
    // first title is the menu's own colour throughout.
    const auto& menu = page->topTabMenu();
    ASSERT_FALSE(menu->isHidden());
    // Converting to a null view gives window coordinates, which are used below to look up pixels
    // in the picture.
    const auto area = menu->convertRectToView(menu->bounds(), nullptr);
    // The two outermost rows at the top and bottom are left out, so the menu's edges do not count.
    // The 40 columns from the left lie before the first title, where any other colour would be a
    // row showing through.
    for (int y = static_cast<int>(area.y()) + 2; y < static_cast<int>(area.maxY()) - 2; ++y) {
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(scrolled.argb(x, y), ZQCResColor::bgLineColorForKey("F").argb32()) << x << ", " << y;
    }
    // Set before the sheet opens, because its rows depend on this flag: a chief manager gets the
    // pin and mark rows as well.
    page->frsModel()->managerSetting()->isBigManager = true;
    page->onBarManagerInBaOrg((*page->frsModel()->frsList())[1].objectAs<ZQCFrsDataItem>());
    shoot("forum_page_manager_sheet");
    page->frsModel()->managerSetting()->isBigManager = false;
}

} // namespace
