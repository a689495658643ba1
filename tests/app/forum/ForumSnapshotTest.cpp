/*
 * Draws forum screens into PNG files and checks a few facts about each picture. One fixture works
 * without the live page: it fills items by hand, binds each to its cell, stacks the cells in a
 * plain view and renders that view. The other opens the whole page on the sample forum, goes
 * through its tabs, side panel, search and good area, and waits for each load to end before it
 * takes the picture. Cells and pages read shared settings and records, so these are filled before
 * the cells that depend on them are bound.
 */
#include "app/cells/CellTestSupport.h"

#include "app/forum/BaOrgPageTestSupport.h"

#include "app/forum/ZQCBaOrgTabButton.h"
#include "app/forum/ZQCBaOrgTabMenuView.h"
#include "app/forumheader/ZQCBarOrgMemberModel.h"
#include "app/forumheader/ZQCFRSSideViewController.h"
#include "app/forum/ZQCFrsGoodAreaModelAdapter.h"
#include "app/forumheader/ZQCFRSGoodAreaViewController.h"
#include "app/forumheader/ZQCFrsSearchDataSource.h"
#include "app/forumheader/ZQCFrsSearchPage.h"
#include "app/request/ZQCBaseModel.h"
#include "app/search/ZQCCommonSearchView.h"
#include "app/search/ZQCSearchBar.h"
#include "app/search/ZQCSearchPostModel.h"
#include "app/widgets/ZQCScrollMenuView.h"
#include "platform/ui/controls/SearchBar.h"
#include "app/forumheader/ZQCHotThreadModel.h"
#include "app/groups/ZQCIMForumGroupModel.h"
#include "app/settings/ZQCConfigBridge.h"
#include "app/uifoundation/SnapshotTestSupport.h"
#include "app/uifoundation/ZQCEmotionPromptView.h"
#include "app/uifoundation/ZQCTableView.h"
#include "app/forum/ZQCFeedForumContentView.h"
#include "app/forum/ZQCForumGameCell.h"
#include "app/forum/ZQCFrsActivitiesCell.h"
#include "app/forum/ZQCFrsGameCell.h"
#include "app/forum/ZQCFrsFeedForumsCell.h"
#include "app/forum/ZQCFrsNewsCell.h"
#include "app/forumheader/ZQCFrsHeaderRows.h"
#include "app/forum/ZQCFrsTicketsCell.h"
#include "app/forum/ZQCFrsTopCell.h"
#include "app/forum/ZQCFrsTopCodeCell.h"
#include "app/cells/ZQCCellTopView.h"
#include "app/cells/ZQCFrsCell.h"
#include "app/forum/ZQCTopEmptyCell.h"
#include "app/forum/ZQCUserRecommendCell.h"

#include "app/games/ZQCGameCenterDoorCacheManager.h"
#include "app/items/ZQCBaOrgItem.h"
#include "app/items/ZQCFrsBarInfo.h"
#include "app/items/ZQCFrsRecommendUserBarInfo.h"
#include "app/items/ZQCFrsRecommendUserInfoItem.h"
#include "app/items/ZQCFrsRecommendUserPostInfo.h"
#include "app/items/ZQCFrsUserInfoItem.h"
#include "app/items/ZQCGameCenterGameInfoMessageItem.h"
#include "app/items/ZQCCommonTicketItem.h"
#include "app/items/ZQCFrsFeedInfo.h"
#include "app/items/ZQCFrsNewsInfo.h"
#include "app/items/ZQCFrsTabInfoItem.h"
#include "app/items/ZQCFrsTopCode.h"
#include "app/items/ZQCFrsTopItem.h"
#include "app/items/ZQCStarActivityItem.h"
#include "app/items/ZQCStarInfo.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/themes/ZQCResColor.h"
#include "app/utils/FrsReaderRecord.h"
#include "app/utils/ZQCScreenSize.h"

#include "platform/base/FileManager.h"
#include "platform/ui/TextEngineScope.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/image/Renderer.h"
#include "platform/ui/text/PangoTextEngine.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Marks a chosen tab in every menu, as the forum page does.
class SnapshotTabPage : public ZQCScrollMenuViewDelegate {
public:
    // Weak pointers, so that the delegate does not keep a menu alive; a menu already gone is
    // skipped.
    std::vector<std::weak_ptr<ZQCBaOrgTabMenuView>> menus;
    void didSelectTabMenuButton(ui::Button& button) override {
        for (const auto& weak : menus) {
            if (auto menu = weak.lock())
                menu->syncStatus(button);
        }
    }
};

// Pictures of the forum page's rows and tab menu with real fonts, written
// beside the test programs (build/<preset>/snapshots/forum) for people to
// look at; the checks guard only what the pictures must show.
class ForumSnapshotTest : public zqtest::CellTest {
protected:
    // The folder is found from the running program, not from the working directory: a program at
    // build/x/tests/prog writes to build/x/snapshots/forum. The read record is shared by the whole
    // process, so it is cleared here and again in the destructor; otherwise a thread marked as
    // read in one test would look read in the next.
    ForumSnapshotTest() {
        FrsReaderRecord::sharedFrsReaderRecord()->resetForTesting();
        folder_ = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "snapshots" / "forum";
        EXPECT_TRUE(base::FileManager::createDirectory(folder_).ok());
    }
    ~ForumSnapshotTest() override { FrsReaderRecord::sharedFrsReaderRecord()->resetForTesting(); }

    // Moves the clock on and lays out the window first, so that the picture shows settled frames.
    // The scale is 2: a place given in points has to be doubled to find its pixel in the bitmap
    // returned.
    ui::Bitmap shoot(const ui::View& view, const std::string& name) {
        time_.advance(1);
        window_->layoutIfNeeded();
        auto picture = ui::Renderer::snapshot(view, 2);
        EXPECT_TRUE(picture);
        EXPECT_TRUE(ui::Renderer::writePng(*picture, folder_ / (name + ".png")).ok());
        return *picture;
    }

    // Makes a row's cell, binds the object and stacks it under the rows
    // before.
    template <class Cell> std::shared_ptr<Cell> addRow(ui::View& page, const std::shared_ptr<base::Object>& object) {
        auto cell = std::static_pointer_cast<Cell>(
            Cell::cellClass().makeCell(ZQCCellInit::platform(ui::TableViewCellStyle::Default, "snapshot")));
        // The height comes from the cell class and the object alone, with no table given, and it
        // is needed before the cell gets its frame.
        const double height = Cell::tableViewRowHeightForObject(nullptr, object.get());
        cell->setFrame({0, top_, page.frame().width(), height});
        cell->contentView()->setFrame({0, 0, page.frame().width(), height});
        cell->setObject(object);
        page.addSubview(cell);
        // The next row starts where this one ends, and after the last row top_ holds the height of
        // the whole stack. With a first row 10 points high, the second begins at y = 10.
        top_ += height;
        return cell;
    }

    // Puts the Pango engine in place for as long as the fixture lives, so text is measured and
    // drawn with real fonts.
    zqtest::TextEngineScope engine_{std::make_shared<ui::PangoTextEngine>()};
    std::filesystem::path folder_;
    double top_ = 0;
};

TEST_F(ForumSnapshotTest, ThreadTabRows) {
    const double width = double(ZQCScreenWidth());
    auto page = ui::View::create({0, 0, width, 400});
    page->setBackgroundColor(ZQCResColor::bgLineColorForKey("C"));
    window_->addSubview(page);

    auto spacer = std::make_shared<ZQCBaOrgItem>();
    spacer->itemIdentifier = ZQCBaOrgItem::kTopEmptyKey;
    addRow<ZQCTopEmptyCell>(*page, spacer);
    auto code = std::make_shared<ZQCFrsTopCode>();
    code->tcSummary = "新手礼包：金币 x100";
    code->tcGetType = "1";
    code->tcSurplusGift = "128";
    code->tcGiftWorth = "30元";
    addRow<ZQCFrsTopCodeCell>(*page, code);
    auto news = std::make_shared<ZQCFrsNewsInfo>();
    news->niSummary = "本周活动：摄影大赛开始报名";
    addRow<ZQCFrsNewsCell>(*page, news);
    auto game = std::make_shared<ZQCBaOrgItem>();
    game->itemIdentifier = ZQCBaOrgItem::kForumGameKey;
    game->gameName = "：2048";
    addRow<ZQCForumGameCell>(*page, game);
    auto star = std::make_shared<ZQCStarInfo>();
    star->baName = "星光";
    star->ticket = std::make_shared<ZQCCommonTicketItem>();
    star->ticket->ticketTime = "1500";
    auto tickets = addRow<ZQCFrsTicketsCell>(*page, star);
    auto activity = std::make_shared<ZQCStarActivityItem>();
    activity->title = "星光见面会报名";
    addRow<ZQCFrsActivitiesCell>(*page, activity);

    auto notice = std::make_shared<ZQCFrsTopItem>();
    notice->itemIdentifier = ZQCFrsTopItem::kNoticeKey;
    notice->notice = std::make_shared<ZQCFrsTopNotice>();
    notice->notice->title = "【吧规】发贴前请先阅读";
    notice->notice->reserveID = "n1";
    addRow<ZQCFrsTopCell>(*page, notice);
    auto pinned = std::make_shared<ZQCFrsTopItem>();
    pinned->itemIdentifier = ZQCFrsTopItem::kTopThreadKey;
    pinned->isLastTopItem = true;
    pinned->topItem = std::make_shared<ZQCFrsDataItem>();
    pinned->topItem->tID = "7001";
    pinned->topItem->tTitle = "本吧精华贴汇总（已读）";
    pinned->topItem->tIsTop = base::Number(1);
    // The thread has to be in the read record before addRow binds its row, so that the cell finds
    // the mark when it takes the object.
    FrsReaderRecord::sharedFrsReaderRecord()->addToHasRead("7001");
    addRow<ZQCFrsTopCell>(*page, pinned);
    // This item has neither a notice nor a thread; the last-in-section flag alone makes it the
    // spacer that closes the section.
    auto closing = std::make_shared<ZQCFrsTopItem>();
    closing->isLastItemInSection = true;
    addRow<ZQCFrsTopCell>(*page, closing);

    // The page was made 400 points high as a guess; cut to the height of the stack, it leaves no
    // empty band under the last row.
    auto frame = page->frame();
    frame.size.height = top_;
    page->setFrame(frame);
    auto picture = shoot(*page, "thread-tab-rows");
    // The heights follow the order of the rows: the spacer 10, the gift code 54, then news, game,
    // tickets and activity at 40 each, the notice and the pinned thread at 35 each, and the
    // closing spacer 10. That makes 304 points, so the colour check below looks at x = 5, y = 299,
    // which is pixel (10, 598).
    EXPECT_EQ(top_, 10 + 54 + 40 * 4 + 35 * 2 + 10);
    EXPECT_FALSE(tickets->ticketView()->redPointIcon()->isHidden());
    // The closing spacer is painted in the list background all across.
    EXPECT_EQ(picture.argb(2 * 5, 2 * int(top_ - 5)), ZQCResColor::bgLineColorForKey("C").argb32());
}

TEST_F(ForumSnapshotTest, FeedForumsRow) {
    const double width = double(ZQCScreenWidth());
    auto page = ui::View::create({0, 0, width, ZQCFrsFeedForumsCell::kTwoForumsHeight});
    page->setBackgroundColor(ZQCResColor::bgLineColorForKey("C"));
    window_->addSubview(page);
    auto info = std::make_shared<ZQCFrsFeedInfo>();
    info->forums = base::Array::create();
    // The columns are id, name, like flag, member count and reason. The counts run from one digit
    // to eight, so the picture shows both short and long numbers; only the second forum is already
    // liked.
    const char* names[][5] = {{"11", "摄影", "0", "123456", "你关注的人也在这里"},
                              {"12", "旅行", "1", "25000000", "和摄影吧的吧友一起逛"},
                              {"13", "美食", "0", "9", "热门"}};
    for (const auto& n : names) {
        auto forum = std::make_shared<ZQCFrsFeedForumItem>();
        forum->forumId = n[0];
        forum->forumName = n[1];
        forum->isLike = n[2];
        forum->memberCount = n[3];
        forum->postCount = "9999";
        forum->reason = n[4];
        info->forums->add(base::Value(forum));
    }
    auto strip = addRow<ZQCFrsFeedForumsCell>(*page, info);
    shoot(*page, "feed-forums-row");
    // Three forums are bound, and with that many the strip must offer its more button.
    EXPECT_FALSE(strip->moreButton()->isHidden());
    // The second view shows the second forum, whose like flag is "1", so its button must carry the
    // title for a followed forum.
    EXPECT_EQ(strip->feedForumView2()->likeButton()->currentTitle(), "已关注");
}

TEST_F(ForumSnapshotTest, TabMenu) {
    const double width = double(ZQCScreenWidth());
    auto page = ui::View::create({0, 0, width, 100});
    page->setBackgroundColor(ZQCResColor::bgLineColorForKey("C"));
    window_->addSubview(page);
    // Two pages' menus: the native tabs, and a forum with web tabs whose
    // groups menu is open.
    auto nativePage = std::make_shared<SnapshotTabPage>();
    auto native = ZQCBaOrgTabMenuView::create({0, 0, width, 40}, 120);
    native->setBackgroundColor(ZQCResColor::bgLineColorForKey("F"));
    native->setSmDeleagte(nativePage);
    nativePage->menus.push_back(native);
    // With no tab list the menu falls back on the native tabs.
    native->bindTabItem(nullptr);
    page->addSubview(native);

    auto tabs = base::Array::create();
    // The columns are type, id, name and address. The first four rows are native tabs of type "0"
    // without an address, the last four web tabs of type "1" with one.
    const char* list[][4] = {{"0", "1", "看贴", ""},
                             {"0", "2", "热门", ""},
                             {"0", "3", "成员", ""},
                             {"0", "4", "群组", ""},
                             {"1", "31", "视频", "https://www.example.com/v"},
                             {"1", "32", "专题", "https://www.example.com/t"},
                             {"1", "33", "活动", "https://www.example.com/a"},
                             {"1", "34", "图片", "https://www.example.com/p"}};
    for (const auto& t : list) {
        auto tab = std::make_shared<ZQCFrsTabInfoItem>();
        tab->tabType = t[0];
        tab->tabId = t[1];
        tab->tabName = t[2];
        // An empty address is not stored, so tabUrl stays unset on native tabs.
        if (*t[3])
            tab->tabUrl = t[3];
        tabs->add(base::Value(tab));
    }
    auto scrolling = ZQCBaOrgTabMenuView::create({0, 50, width, 40}, 120);
    scrolling->setBackgroundColor(ZQCResColor::bgLineColorForKey("F"));
    auto pageDelegate = std::make_shared<SnapshotTabPage>();
    // The delegate must know the menu before the taps below, or it would have no menu to mark the
    // chosen tab in.
    pageDelegate->menus.push_back(scrolling);
    scrolling->setSmDeleagte(pageDelegate);
    scrolling->bindTabItem(tabs);
    page->addSubview(scrolling);
    // The groups tab, at index 3, is tapped twice in a row, and its list must be open after the
    // second tap.
    scrolling->tagButtonArray()[3]->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    scrolling->tagButtonArray()[3]->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    shoot(*page, "tab-menu");
    EXPECT_TRUE(scrolling->isShowMenuList());
    // Each of the eight tabs takes the 120 points given at creation, so the content is 960 points
    // wide, web tabs included.
    EXPECT_EQ(scrolling->contentSize().width, 8 * 120);
}

TEST_F(ForumSnapshotTest, RecommendedUserAndGameCards) {
    const double width = double(ZQCScreenWidth());
    // Room for two cards, 375 points in all. The page is not resized to the stack later, so a
    // change to either card's height needs a change here too.
    auto page = ui::View::create({0, 0, width, 240 + 135});
    page->setBackgroundColor(ZQCResColor::bgLineColorForKey("C"));
    window_->addSubview(page);

    auto notices = std::make_shared<NoticeConfig>();
    notices->abstractOnStatus = 2;
    // Set before the user card is bound, because the settings are shared and a cell may read them
    // while it takes its object.
    ZQCSyncSettings::getInstance()->noticeConfig = notices;
    auto user = std::make_shared<ZQCFrsRecommendUserInfoItem>();
    user->userInfoItem = std::make_shared<ZQCFrsUserInfoItem>();
    user->userInfoItem->userName = "阿青";
    user->userInfoItem->intro = "喜欢拍照和旅行";
    // The gender decides the wording over the posts: with "2" the label checked below speaks of
    // her posts.
    user->userInfoItem->gender = "2";
    user->forumInfo = base::Array::create();
    for (const char* name : {"摄影", "旅行"}) {
        auto forum = std::make_shared<ZQCFrsRecommendUserBarInfo>();
        forum->commonForum = name;
        user->forumInfo->add(base::Value(forum));
    }
    user->postInfo = base::Array::create();
    // Two posts with no field filled in are enough here, as no check looks at their content.
    for (int i = 0; i < 2; ++i)
        user->postInfo->add(base::Value(std::make_shared<ZQCFrsRecommendUserPostInfo>()));
    auto card = addRow<ZQCUserRecommendCell>(*page, user);

    // The cache has to say that there is a game centre before the game row is bound; the check at
    // the end expects that row's content to be visible.
    ZQCGameCenterDoorCacheManager::sharedInstance()->saveConfiguration(
        base::Dictionary::create({{ZQCGameCenterDoorCacheManager::kHasGameCenterKey, true}}));
    auto forum = std::make_shared<ZQCFrsBarInfo>();
    forum->gameCardArray = base::Array::create();
    for (const char* name : {"消消乐", "2048"}) {
        // Name and id are the same string, which keeps the two games apart without a second list.
        auto game = std::make_shared<ZQCGameCenterGameInfoMessageItem>();
        game->gameId = name;
        game->gameName = name;
        game->gameType = "2";
        game->gameLink = "https://game.example.com/play";
        game->abstract = "和吧友一起玩";
        forum->gameCardArray->add(base::Value(game));
    }
    auto games = addRow<ZQCFrsGameCell>(*page, forum);
    shoot(*page, "user-and-game-cards");
    EXPECT_EQ(card->taNameLabel()->text(), "她的贴子");
    EXPECT_FALSE(games->contentView()->isHidden());
}

// The live forum page on the sample forum: the hot and member tabs and the
// side panel open.
class BaOrgTabsSnapshotTest : public zqtest::SnapshotTest<zqtest::BaOrgPageFixture> {
protected:
    // The constructor runs before SetUp, so the settings are fresh when the base fixture starts,
    // and what SetUp then stores in them is kept. A reset after SetUp would throw that away.
    BaOrgTabsSnapshotTest() : SnapshotTest("forum") {
        ZQCSyncSettings::resetForTesting();
        ZQCSyncSettings::getInstance()->noticeConfig = std::make_shared<NoticeConfig>();
        ZQCSyncSettings::getInstance()->noticeConfig->abstractOnStatus = 2;
    }
    // Runs after TearDown, so the base fixture still finds the settings in place while it closes
    // its screens.
    ~BaOrgTabsSnapshotTest() override {
        ZQCSyncSettings::resetForTesting();
        ZQCConfigBridge::resetForTesting();
    }
    // Chooses a tab through the menu's own selection method, without a control event on the
    // button. The tests use index 0 for threads, 1 for hot, 2 for members and 3 for groups. A
    // failed index check leaves only this helper; the test that called it goes on.
    static void tapTab(ZQCBaOrgViewController& page, size_t index) {
        auto buttons = page.tabMenu()->tabButtons();
        ASSERT_LT(index, buttons.size());
        page.tabMenu()->didSelectTagAtScrollMenu(buttons[index]);
    }
};

TEST_F(BaOrgTabsSnapshotTest, HotAndMemberTabsAndTheSidePanel) {
    auto page = openByCommand();
    ASSERT_TRUE(waitForRows(*page, 30));
    tapTab(*page, 1);
    // Both conditions are needed: data alone could be there while a load is still running, and an
    // ended load alone could have brought nothing.
    ASSERT_TRUE(
        zqtest::runUntil([&] { return page->hotModel()->hasHotThreadData() && !page->hotModel()->isLoading(); }));
    shoot("forum_page_hot_tab");
    // The rows begin under the tab menu after the lists' 10-point spacer, as
    // on the thread tab: no wider band.
    const auto spacerRow = page->tableView()->rectForRow({0, 0});
    // The first row must start exactly where the table header ends; any gap between them would
    // show up as a wider band under the menu.
    EXPECT_EQ(spacerRow.y(), page->tableViewHeaderHeight());
    EXPECT_EQ(spacerRow.height(), ZQCTopEmptyCell::kHeight);
    tapTab(*page, 2);
    // The member item is null until the answer has come, so this wait ends only once there are
    // members to draw.
    ASSERT_TRUE(zqtest::runUntil([&] { return page->barOrgMemberModel()->orgMemberItem() != nullptr; }));
    shoot("forum_page_member_tab");
    EXPECT_EQ(page->tableView()->rectForRow({0, 0}).height(), ZQCTopEmptyCell::kHeight);
    EXPECT_TRUE(page->listEmotionView()->isHidden());
    tapTab(*page, 3);
    // The wait asks only that the load has ended, not that it brought groups, so the picture shows
    // whatever the tab holds by then.
    ASSERT_TRUE(zqtest::runUntil([&] { return !page->forumGroupModel()->isLoading(); }));
    shoot("forum_page_groups_tab");
    // Back to the thread tab first, so that the side panel is pictured over the threads and not
    // over the groups.
    tapTab(*page, 0);
    page->onMenu();
    ASSERT_TRUE(zqtest::runUntil([&] { return page->sideVC()->isSidebarShown(); }));
    shoot("forum_page_side_panel");
}

// The in-forum search over the live page with the sample forum's hits, and
// the good area on its portraits.
TEST_F(BaOrgTabsSnapshotTest, SearchHitsAndTheGoodArea) {
    // Installed before the good area is pushed further down, so that its model can be made; the
    // last line of the test clears the model's maker again, since it outlives the test.
    ZQCFrsGoodAreaModelAdapter::install();
    auto page = openByCommand();
    ASSERT_TRUE(waitForRows(*page, 30));
    page->onMenu();
    // The search is reached from the side panel, so the panel must be open before gotoSearch is
    // called on it.
    ASSERT_TRUE(zqtest::runUntil([&] { return page->sideVC()->isSidebarShown(); }));
    page->sideVC()->gotoSearch();
    auto search = page->sideVC()->frsSearchPage();
    ASSERT_TRUE(search);
    auto& bar = *search->commonSearchView()->searchBar();
    // The text goes in before the button call, because the search takes its words from the bar
    // passed to it.
    bar.setText("湖");
    search->searchButtonClicked(bar);
    ASSERT_TRUE(zqtest::runUntil([&] { return !search->frsSearchModel()->isLoading(); }));
    time_.advance(1);
    const ui::Bitmap hits = shoot("forum_search_results");
    ASSERT_FALSE(search->frsSearchDataSource()->sections().empty());
    // The bar's field shows on its white input picture with the text typed.
    const auto& field = *bar.searchField();
    // A null target converts to window coordinates. The loops below use these points directly as
    // pixel positions, without the doubling that ForumSnapshotTest's pictures need.
    const ui::Rect onScreen = field.convertRectToView(field.bounds(), nullptr);
    int white = 0;
    int dark = 0;
    // Two points are left out on each side, so that the field's border and rounded corners do not
    // count.
    for (int y = int(onScreen.minY()) + 2; y < int(onScreen.maxY()) - 2; ++y) {
        for (int x = int(onScreen.minX()) + 2; x < int(onScreen.maxX()) - 2; ++x) {
            const ui::Color c = hits.pixel(x, y);
            // A pixel counts only if all three channels agree: 0.98 in each is white, 0.3 in each
            // is dark, and a mid grey of 0.7 is neither. The soft edges of letters therefore
            // largely drop out of both counts.
            white += (c.red > 0.97 && c.green > 0.97 && c.blue > 0.97) ? 1 : 0;
            dark += (c.red < 0.5 && c.green < 0.5 && c.blue < 0.5) ? 1 : 0;
        }
    }
    // More than half of the whole field has to be white, though its rim is not scanned. A field of
    // 200 by 30 points has 5096 scanned pixels and needs more than 3000 white ones.
    EXPECT_GT(white, int(onScreen.width() * onScreen.height()) / 2);
    EXPECT_GT(dark, 20) << "the typed text";
    // The search is closed and given time to go before the next page is pushed on the same
    // navigation stack.
    search->cancelSearch();
    time_.advance(1);

    ZQCFRSGoodAreaViewController::pushFRSGoodAreaViewController(navigation_, peer::SampleForum::kForumName);
    auto good = std::dynamic_pointer_cast<ZQCFRSGoodAreaViewController>(navigation_->topViewController());
    ASSERT_TRUE(good);
    // The menu is awaited along with the load because the next step picks a tab from it; at(2)
    // throws if there are fewer than three tabs.
    ASSERT_TRUE(
        zqtest::runUntil([&] { return good->scrollMenu() && !good->frsGoodModel()->requestModel().isLoading(); }));
    // The portraits' tab, chosen as a tap chooses it; then the pictures come.
    good->scrollMenu()->didSelectTagAtScrollMenu(good->scrollMenu()->tagButtonArray().at(2));
    ASSERT_TRUE(zqtest::runUntil([&] { return !good->frsGoodModel()->requestModel().isLoading(); }));
    // There is no single condition for all the pictures, so the clock is simply moved on five
    // times before the shot.
    for (int turn = 0; turn < 5; ++turn)
        time_.advance(1);
    shoot("forum_good_area");
    // Each row's author shows a portrait from the service, and only titles
    // holding a holiday word carry the holiday picture.
    size_t portraits = 0;
    size_t rows = 0;
    // Walks a row's whole view tree, however deep the top view sits. It is a std::function because
    // the lambda has to call itself through a named variable.
    std::function<void(const ui::View&)> visit = [&](const ui::View& view) {
        if (auto top = dynamic_cast<const ZQCCellTopView*>(&view)) {
            EXPECT_TRUE(top->portraitImageView()->currentURL());
            ++portraits;
        }
        for (const auto& sub : view.subviews())
            visit(*sub);
    };
    // Only cells on screen are checked; rows further down the list have no cell to look into.
    for (const auto& cell : good->tableView()->visibleCells()) {
        auto row = std::dynamic_pointer_cast<ZQCFrsCell>(cell);
        // Cells of another type, such as spacers, and cells without data are passed over and do
        // not count as rows.
        if (!row || !row->contentData())
            continue;
        ++rows;
        visit(*row);
        const std::string title = row->contentData()->tTitle.value_or("");
        // Either word is enough: a title with "日落" or "星空" anywhere in it must have the flag set,
        // and a title with neither must have it clear.
        const bool holiday = title.find("日落") != std::string::npos || title.find("星空") != std::string::npos;
        EXPECT_EQ(row->contentData()->needShowColorEgg, holiday) << title;
    }
    // Keeps the loop from passing on an empty or nearly empty list, where no check inside it would
    // have run.
    EXPECT_GT(rows, 3u);
    // Equal totals stand for one top view, and so one portrait, to a row.
    EXPECT_EQ(portraits, rows);
    // Confirms that the list checked above belongs to the tab chosen, not to the one the page
    // opened with.
    EXPECT_EQ(good->goodClassify()->className, "人像");
    EXPECT_FALSE(good->tableView()->isHidden());
    ZQCFrsGoodAreaModel::setMaker(nullptr);
}

} // namespace
