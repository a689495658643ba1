/*
 * Drives a complete forum page: its tabs and their menus, the side panel, likes that arrive by
 * notification, the composer, the group flow and the tab that shows a web page. A test pushes the
 * page, usually waits for its first rows from the peer, and then calls the handlers a tap would
 * call or posts what another screen would post. What the page does by itself is read at once; what
 * depends on an answer is awaited on the main loop in real time. The peer's record of requests
 * shows what was sent and also that nothing was sent.
 */
#include "app/forum/ZQCBaOrgViewController.h"

#include "app/forum/BaOrgPageTestSupport.h"

#include "mxp/message/MXPResponsedMessage.h"

#include "peer/ForumCommits.h"
#include "app/forum/ZQCBaOrgDataSource.h"
#include "app/forum/ZQCBaOrgExpandCell.h"
#include "app/forum/ZQCBaOrgExpandDataSource.h"
#include "app/forum/ZQCBaOrgTabButton.h"
#include "app/forum/ZQCBaOrgTabMenuView.h"
#include "app/forumheader/ZQCBarOrgMemberDataSource.h"
#include "app/forumheader/ZQCBarOrgMemberModel.h"
#include "app/forumheader/ZQCFRSForumSideItem.h"
#include "app/forumheader/ZQCFRSSideItem.h"
#include "app/forumheader/ZQCFRSSideViewController.h"
#include "app/forumheader/ZQCHotThreadDataSource.h"
#include "app/forumheader/ZQCHotThreadModel.h"
#include "app/groups/ZQCForumGroupListDataSource.h"
#include "app/groups/ZQCNOGroupListDataView.h"
#include "app/items/ZQCFrsBarInfo.h"
#include "app/items/ZQCFrsDataListItem.h"
#include "app/items/ZQCFrsRecommendForumItem.h"
#include "app/items/ZQCLikeForumItem.h"
#include "app/items/ZQCCreateGroupFlowStartItem.h"
#include "app/messageconfig/ZQCCreateGroupMessageDataConfig.h"
#include "app/messageconfig/ZQCSendThreadMessageDataConfig.h"
#include "app/items/ZQCRecommendItem.h"
#include "app/models/ZQCFrsCommitModule.h"
#include "app/database/UserAccountData.h"
#include "app/widgets/ZQCProgressHUD.h"
#include "app/settings/ZQCServerConfig.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"

#include "platform/ui/application/Application.h"
#include "app/uifoundation/WebTestSupport.h"
#include "app/uifoundation/ZQCEmotionPromptView.h"
#include "app/uifoundation/ZQCTableView.h"
#include "app/uifoundation/ZQCWebViewController.h"
#include "app/widgets/ZQCMenuListView.h"

#include "platform/base/Json.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Url.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/PanGestureRecognizer.h"
#include "platform/ui/view/TapGestureRecognizer.h"
#include "platform/ui/web/PageEngine.h"
#include "platform/ui/web/WebView.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace {

using peer::SampleForum;

class BaOrgNavigationTest : public zqtest::BaOrgPageFixture {
protected:
    void TearDown() override {
        // The shared web loader and the statistics outlive a test. They are put back here before
        // the base class takes its own parts down.
        ui::WebLoader::setShared(nullptr);
        ZQCNewStatisticLogService::sharedInstance()->resetForTesting();
        zqtest::BaOrgPageFixture::TearDown();
    }

    // After 30 rows the first answer has been handled, so what the page holds back until then is
    // available. EXPECT and not ASSERT, because a function that returns a value cannot use the
    // latter; the page comes back even if the wait failed.
    std::shared_ptr<ZQCBaOrgViewController> openLoaded() {
        auto page =
            ZQCBaOrgViewController::pushBaOrgViewController(navigation_, SampleForum::kForumName, std::nullopt, false);
        EXPECT_TRUE(waitForRows(*page, 30));
        return page;
    }

    // A tap on the tab at `index` of the page's floating menu.
    static void tapTab(ZQCBaOrgViewController& page, size_t index) {
        // The floating menu's buttons serve even while that menu is hidden. The ASSERT leaves only
        // this helper, so the caller goes on after a bad index.
        auto buttons = page.topTabMenu()->tabButtons();
        ASSERT_LT(index, buttons.size());
        page.topTabMenu()->didSelectTagAtScrollMenu(buttons[index]);
    }

    // The forum names the page requests asked for, in order; a forum named
    // kFailingForum gets a failure.
    void recordForumNames() {
        // Takes over the page command's route, so call it before the page is opened, or the first
        // request goes unrecorded.
        server_.route(SampleForum::kPagePath, ZQCFrsModel::kPageCommand,
                      peer::ProtobufCommands::serve(kSignSuffix, [this](const peer::ProtobufCommands::Decoded& call) {
                          auto request = base::Json::parse(call.json);
                          // Each level can be null if the request has another shape; the name is
                          // then empty and is recorded as such.
                          const auto body = request.dictionary();
                          const auto data = body ? body->lookup("data").dictionary() : nullptr;
                          // The page sends the name escaped.
                          const auto kw =
                              base::Url::percentDecode(data ? data->get("kw").stringOr() : "").value_or(std::string());
                          {
                              // The handler may run on a thread of the server while the test reads
                              // lastForumName(), so both take the lock. The block ends the lock
                              // before the reply is built.
                              std::lock_guard lock(namesLock_);
                              names_.push_back(kw);
                          }
                          // The name is on record by now, so a request that fails counts as asked
                          // for too.
                          if (kw == kFailingForum)
                              return std::string(R"({"error": {"errorno": 4, "usermsg": "出错了"}, "data": {}})");
                          auto reply = base::Dictionary::create();
                          reply->set("error", base::Value(base::Dictionary::create({{"errorno", 0}})));
                          // Always the first page of the sample forum, whatever name came in; only
                          // the name in the reply changes.
                          auto page = forum_->pageData(1, SampleForum::kPageSize, server_.baseUrl() + "/pic/");
                          // Any other forum asked for answers under its own name.
                          if (auto forum =
                                  page.dictionary() ? page.dictionary()->lookup("forum").dictionary() : nullptr)
                              forum->set("name", kw);
                          // `forum` is a dictionary inside `page`, so the name set on it goes out
                          // with this data.
                          reply->set("data", page);
                          return base::Json::write(base::Value(reply)).value_or("");
                      }));
    }
    // Returns a copy made under the lock, empty as long as no request has come in.
    std::string lastForumName() {
        std::lock_guard lock(namesLock_);
        return names_.empty() ? std::string() : names_.back();
    }
    // An entry of the side panel for another forum. Its param turns up as stParam() of the page's
    // model once the switch has gone through.
    static std::shared_ptr<ZQCFRSForumSideItem> likedForum(const std::string& name) {
        auto item = std::make_shared<ZQCFRSForumSideItem>();
        item->sideType = ZQCFRSSideItem::kOtherForum;
        item->forumItem = std::make_shared<ZQCFrsRecommendForumItem>();
        item->forumItem->forumName = name;
        item->forumItem->param = "1";
        return item;
    }

    static constexpr const char* kFailingForum = "无此吧";
    std::mutex namesLock_;
    std::vector<std::string> names_;
};

TEST_F(BaOrgNavigationTest, TheFloatingMenuShowsPastTheHeaderButNotBeforeTheFirstAnswer) {
    // Pushed without openLoaded(), which would wait past the very state this test starts from.
    auto page =
        ZQCBaOrgViewController::pushBaOrgViewController(navigation_, SampleForum::kForumName, std::nullopt, false);
    auto& list = *page->tableView();
    // Makes sure the answer is not in yet; otherwise the hidden menu below would prove nothing.
    ASSERT_TRUE(page->firstLoading() && page->firstStartRefreshing());
    list.setContentOffset({0, 600}, false);
    EXPECT_TRUE(page->topTabMenu()->isHidden()) << "no floating menu before the first answer";

    ASSERT_TRUE(waitForRows(*page, 30));
    // The floating menu takes over where the last strip of the header, as high as the tab menu,
    // reaches the top of the list. With a header of 300 and a menu of 40 the threshold would be
    // 260: hidden at 260, shown at 261.
    const double threshold = page->tableViewHeaderHeight() - ZQCBaOrgViewController::kTabMenuHeight;
    ASSERT_GT(threshold, 0);
    struct Step {
        double offset;
        bool hidden;
    };
    // The steps cross the threshold in both directions, so the menu has to hide again as well as
    // appear. The threshold itself still counts as hidden.
    for (const Step& step :
         {Step{threshold + 1, false}, Step{threshold, true}, Step{threshold + 300, false}, Step{10, true}}) {
        list.setContentOffset({0, step.offset}, false);
        EXPECT_EQ(page->topTabMenu()->isHidden(), step.hidden) << step.offset;
    }
}

TEST_F(BaOrgNavigationTest, EachTabKeepsItsOffsetAndOnlyTheThreadTabShowsRefreshAndSend) {
    auto page = openLoaded();
    auto& list = *page->tableView();
    // The offset that brings the page's own tab menu to the top of the list, the same difference
    // as the threshold in the test above.
    const double menuAtTop = page->tableViewHeaderHeight() - ZQCBaOrgViewController::kTabMenuHeight;
    // Well past menuAtTop, because a tab's offset is put back only when the list has been scrolled
    // beyond the header.
    list.setContentOffset({0, 900}, false);

    tapTab(*page, 1);
    // The tab, its data source and the buttons change within the tap; only the tab's content waits
    // for an answer.
    EXPECT_EQ(page->currentTab(), ZQCBaOrgViewController::kHotTab);
    EXPECT_EQ(page->dataSource(), page->hotThreadDataSource());
    EXPECT_TRUE(page->refreshButton()->isHidden());
    EXPECT_TRUE(page->sendButton()->isHidden());
    EXPECT_TRUE(page->tabIndicatorBGView()->isHidden()) << "no loading sheet on the hot tab beyond the menu";
    ASSERT_TRUE(
        zqtest::runUntil([&] { return page->hotModel()->hasHotThreadData() && !page->hotModel()->isLoading(); }));
    EXPECT_EQ(list.contentOffset().y, menuAtTop) << "a first visit opens with the tab menu at the top";
    EXPECT_EQ(page->topTabMenu()->selectedIndex(), 1);
    EXPECT_EQ(page->tabMenu()->selectedIndex(), 1) << "both menus show the choice";
    // Differs from both 900 and menuAtTop, so that the offset which comes back shows whose it is.
    list.setContentOffset({0, menuAtTop + 300}, false);

    tapTab(*page, 0);
    EXPECT_FALSE(page->refreshButton()->isHidden());
    EXPECT_FALSE(page->sendButton()->isHidden());
    EXPECT_EQ(list.contentOffset().y, 900) << "the thread tab's own offset comes back";
    tapTab(*page, 1);
    EXPECT_EQ(list.contentOffset().y, menuAtTop + 300);

    // While the header still shows, a tab switch keeps the list where it is.
    list.setContentOffset({0, 20}, false);
    // At 20 the header is in view, so neither a stored offset nor menuAtTop is applied, although
    // this is the first visit to tab 2.
    EXPECT_FALSE(page->isOverTop());
    tapTab(*page, 2);
    EXPECT_EQ(page->dataSource(), page->barOrgMemberDataSource());
    EXPECT_EQ(list.contentOffset().y, 20);
    ASSERT_TRUE(zqtest::runUntil([&] { return page->barOrgMemberModel()->orgMemberItem() != nullptr; }));
    // Read a second time because filling the table with the members could move the list as well.
    EXPECT_EQ(list.contentOffset().y, 20);
    EXPECT_TRUE(page->listEmotionView()->isHidden()) << "members were found";
}

TEST_F(BaOrgNavigationTest, GroupMenuRowsMapToListTypes) {
    struct Row {
        long index;
        bool wonderful;
        int64_t type;
    };
    // With the recommended entry the type is the index plus 1, without it the index plus 2, and a
    // result outside 1 to 3 becomes 0. Index 2 is therefore type 3 in the full menu and 0 in the
    // shorter one.
    const Row kRows[] = {{0, false, 1},  {1, false, 2}, {2, false, 3}, {3, false, 0},
                         {-1, false, 0}, {0, true, 2},  {1, true, 3},  {2, true, 0}};
    for (const Row& row : kRows)
        EXPECT_EQ(ZQCBaOrgViewController::groupTypeForMenuIndex(row.index, row.wonderful), row.type)
            << row.index << (row.wonderful ? " without the recommended entry" : "");

    auto page = openLoaded();
    // Needs a loaded page, since the rows depend on the forum's answer. Three rows mean that the
    // recommended entry is among them.
    page->addMenuListItems();
    const auto& rows = page->forumGroupMenuListView()->dataSource()->sections().at(0);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->menuTitle, "推荐加入");
    EXPECT_TRUE(rows[0]->isMark);
    EXPECT_EQ(rows[1]->menuTitle, "热门排行");
}

TEST_F(BaOrgNavigationTest, ASideSwitchChangesTheRefreshedForumOnlyOnceItsAnswerIsHandled) {
    // Installed before the page opens, so its own first request goes through this route as well.
    recordForumNames();
    auto page = openLoaded();
    // Closed at the start: a side entry toggles the panel, so the toggle after the first tap has
    // to open it.
    EXPECT_FALSE(page->sideVC()->isSidebarShown());

    page->sideMenuClicked(likedForum(kFailingForum));
    EXPECT_TRUE(page->isRefreshSpinning());
    // Both conditions are needed. The peer records the name before it replies, so the name alone
    // does not mean that the failure has reached the page.
    ASSERT_TRUE(
        zqtest::runUntil([&] { return lastForumName() == kFailingForum && !page->frsModel()->isProcessData(); }));
    EXPECT_EQ(page->barNameRefreshed(), SampleForum::kForumName) << "a failed switch keeps the forum shown";
    ASSERT_TRUE(zqtest::runUntil([&] { return page->sideVC()->isSidebarShown(); }))
        << "the panel toggles a moment after the tap";
    // A pull asks again for the forum in barNameRefreshed(). The failed switch left that alone, so
    // the request has to name the sample forum and not the one just tapped.
    page->pullDownToRefreshAction();
    ASSERT_TRUE(zqtest::runUntil([&] { return !page->frsModel()->isProcessData() && !page->isPullDownRefresh(); }));
    EXPECT_EQ(lastForumName(), SampleForum::kForumName);

    // This name gets a good answer that carries the same name, so barNameRefreshed() moves on and
    // the pull below has to ask for the new forum.
    page->sideMenuClicked(likedForum("风景"));
    ASSERT_TRUE(zqtest::runUntil([&] { return page->barNameRefreshed() == "风景"; }));
    EXPECT_EQ(page->frsModel()->stParam(), std::optional<std::string>("1"));
    page->pullDownToRefreshAction();
    ASSERT_TRUE(zqtest::runUntil([&] { return !page->frsModel()->isProcessData() && !page->isPullDownRefresh(); }));
    EXPECT_EQ(lastForumName(), "风景");
}

TEST_F(BaOrgNavigationTest, AddingTheForumToTheHomeScreenOpensItsAddressWithTheForumsPicture) {
    auto page = openLoaded();
    // The address leaves the app through the shared Application, so its scheme has to be openable
    // first.
    ui::Application::shared().setOpenableSchemes({"http", "https"});
    auto item = std::make_shared<ZQCFRSSideItem>();
    item->sideType = ZQCFRSSideItem::kAddToDesktop;
    // Counted from here: tests before may have opened addresses.
    const auto& opened = ui::Application::shared().openedURLs();
    // A number taken now, while `opened` remains a reference to the live list and shows the entry
    // added by the tap.
    const size_t before = opened.size();
    page->sideMenuClicked(item);
    ASSERT_EQ(opened.size(), before + 1);
    const auto avatar = page->frsModel()->frsData()->barInfo->avatar.value_or("");
    // An empty avatar would let the comparison below pass with no picture at all.
    ASSERT_FALSE(avatar.empty());
    EXPECT_EQ(opened.back().queryItems(),
              (std::vector<std::pair<std::string, std::string>>{{"tname", SampleForum::kForumName}, {"icon", avatar}}));
    // Undoes the schemes set above, which would otherwise stay for later tests. The addresses are
    // not read after this point.
    ui::Application::shared().resetForTesting();
    // As after any side entry, the panel toggles a moment later.
    ASSERT_TRUE(zqtest::runUntil([&] { return page->sideVC()->isSidebarShown(); }));
}

TEST_F(BaOrgNavigationTest, LikesFromOtherScreensReachTheHeaderAndAnUnlikeNeverOpensThePanel) {
    auto page = openLoaded();
    const auto forumId = std::make_shared<std::string>(std::to_string(SampleForum::kForumId));
    auto& center = base::NotificationCenter::defaultCenter();
    center.post(ZQCBaOrgViewController::kLikeDeletedNotification, forumId);
    // The panel moves a moment after a side action, so half a second gives a wrong opening time to
    // show.
    zqtest::runUntil([] { return false; }, false, std::chrono::milliseconds(500));
    EXPECT_FALSE(page->sideVC()->isSidebarShown());
    EXPECT_FALSE(page->headerView()->isLike());
    EXPECT_FALSE(page->headerView()->likeBtn()->isHidden());

    page->onMenu();
    ASSERT_TRUE(zqtest::runUntil([&] { return page->sideVC()->isSidebarShown(); }));
    // The same notification now finds the panel open and closes it. Together with the first post
    // this shows that an unlike closes and does not toggle.
    center.post(ZQCBaOrgViewController::kLikeDeletedNotification, forumId);
    ASSERT_TRUE(zqtest::runUntil([&] { return !page->sideVC()->isSidebarShown(); }));

    // A like made elsewhere: another forum's leaves the header alone, this
    // forum's gives it the liked state.
    auto liked = std::make_shared<ZQCLikeForumItem>();
    liked->forumId = "1";
    liked->forumName = "别的吧";
    center.post(ZQCFrsHeaderView::kLikeForumsInfoUpdateNotification, liked);
    EXPECT_FALSE(page->headerView()->isLike());
    // The same object is posted again, now with this forum's id and name. The first post left the
    // header alone, so the header tells its own forum from others.
    liked->forumId = *forumId;
    liked->forumName = SampleForum::kForumName;
    center.post(ZQCFrsHeaderView::kLikeForumsInfoUpdateNotification, liked);
    EXPECT_TRUE(page->headerView()->isLike());
    // Neither like made the page ask the service for one.
    zqtest::runUntil([] { return false; }, false, std::chrono::milliseconds(300));
    // The peer's record is read after a short wait, which gives a wrongly sent request time to
    // arrive.
    EXPECT_TRUE(server_.requestsTo("/c/c/forum/like").empty());
}

TEST_F(BaOrgNavigationTest, APanBeginsOnlyAfterTheFirstAnswerAndTowardsThePanelsOtherState) {
    // Pushed without waiting for rows, as the first check needs the time before the answer.
    auto page =
        ZQCBaOrgViewController::pushBaOrgViewController(navigation_, SampleForum::kForumName, std::nullopt, false);
    auto& pan = *page->panGesture();
    // A drag to negative x is what opens the closed panel, so this pan would begin on a loaded
    // page; only the missing answer can be the reason for refusing it.
    pan.setTranslation({-40, 0}, nullptr);
    EXPECT_FALSE(page->gestureRecognizerShouldBegin(pan)) << "no panel before the first answer";
    ASSERT_TRUE(waitForRows(*page, 30));
    auto tap = ui::TapGestureRecognizer::create();
    EXPECT_FALSE(page->gestureRecognizerShouldBegin(*tap)) << "only pans";
    struct Step {
        bool open;
        double towards;
        bool begins;
    };
    // A closed panel takes a drag to negative x, an open one a drag to positive x. Each state is
    // tried with both directions.
    for (const Step& step :
         {Step{false, -40, true}, Step{false, 40, false}, Step{true, 40, true}, Step{true, -40, false}}) {
        // onMenu() toggles, so it is called only when the state differs from the wanted one. With
        // this order of steps that happens once, before the third.
        if (page->sideVC()->isSidebarShown() != step.open) {
            page->onMenu();
            ASSERT_TRUE(zqtest::runUntil([&] { return page->sideVC()->isSidebarShown() == step.open; }));
        }
        pan.setTranslation({step.towards, 0}, nullptr);
        EXPECT_EQ(page->gestureRecognizerShouldBegin(pan), step.begins) << step.open << " " << step.towards;
    }
}

TEST_F(BaOrgNavigationTest, TheGroupsTabShowsItsEmptyViewAndVisitorsAskForNothing) {
    struct Case {
        bool visitor;
        const char* button;
    };
    for (const Case& c : {Case{true, "登录查看更多"}, Case{false, "创建群组"}}) {
        SCOPED_TRACE(c.visitor ? "visitor" : "reader");
        // A process-wide setting that the page goes by, so it is set before the page opens. The
        // visitor's case runs first, which leaves the mode off after the loop.
        ZQCAccountSettings::sharedSettings()->setVisitorMode(c.visitor);
        auto page = openLoaded();
        tapTab(*page, 3);
        EXPECT_EQ(page->currentTab(), ZQCBaOrgViewController::kGroupsTab);
        EXPECT_EQ(page->dataSource(), page->groupListDataSource());
        ASSERT_TRUE(page->forumGroupModel());
        ASSERT_TRUE(zqtest::runUntil([&] { return !page->forumGroupModel()->isLoading(); }));
        // A type of 0 stands for no list. A reader starts with the recommended groups without
        // touching the menu.
        EXPECT_EQ(page->forumGroupModel()->currentType(), c.visitor ? 0 : ZQCBaOrgViewController::kRecommendGroups)
            << "a visitor's tab asks for no list";
        EXPECT_FALSE(page->noGroupListDataView()->isHidden());
        EXPECT_TRUE(page->tabIndicatorBGView()->isHidden()) << "no loading sheet once the request has ended";
        EXPECT_FALSE(page->isNeedPullUpToRefreshAction());
        // Both kinds of user see the same empty view; the button's title is what differs between
        // them.
        EXPECT_EQ(page->noGroupListDataView()->createButton()->currentTitle(), std::optional<std::string>(c.button));
        // The group menu names its rows by the forum's recommendation.
        EXPECT_EQ(page->forumGroupMenuListView()->dataSource()->sections().at(0).size(), 3u);

        if (!c.visitor) {
            // A second tap on the chosen groups tab drops the group menu
            // under the menu on screen; a row asks for its list type.
            page->tableView()->setContentOffset({0, 0}, false);
            // Taken from tabMenu() and not from the floating menu that tapTab() uses: at offset 0
            // the header is in view and the page's own menu is the one on screen.
            page->tabMenu()->didSelectTagAtScrollMenu(page->tabMenu()->tabButtons()[3]);
            EXPECT_TRUE(page->tabMenu()->isShowMenuList());
            EXPECT_EQ(page->forumGroupMenuListView()->superview(), page->tableView());
            // The list is a subview of the table and starts at the lower edge of the tab menu, in
            // the table's own coordinates.
            EXPECT_EQ(page->forumGroupMenuListView()->frame().y(), page->tabMenu()->frame().maxY());
            // Index 1 is the second row, 热门排行.
            page->subMenuDidSelected(1);
            EXPECT_EQ(page->forumGroupModel()->currentType(), ZQCBaOrgViewController::kHotGroups);
            page->menuListHide();
            EXPECT_FALSE(page->tabMenu()->isShowMenuList());
        }
        // Leaving the tab hides the view again.
        tapTab(*page, 0);
        EXPECT_TRUE(page->noGroupListDataView()->isHidden());
        // Takes this case's page off the stack and lets the loop settle, so the next case does not
        // start on top of it.
        navigation_->popViewController(false);
        settle();
    }
}

TEST_F(BaOrgNavigationTest, TheSendButtonOpensTheComposerOrSaysWhyNot) {
    std::vector<std::shared_ptr<ZQCSendThreadMessageDataConfig>> opened;
    // Stands in for the composer: the handler keeps the config it is sent and returns no reply.
    auto task = std::make_shared<MXPCustomMessageTaskConfig>(
        ZQCSendThreadMessageDataConfig::kOpenCommand,
        [&](const std::shared_ptr<MXPRequestMessage>& message) -> std::shared_ptr<MXPResponsedMessage> {
            opened.push_back(message->dataConfig.objectAs<ZQCSendThreadMessageDataConfig>());
            return nullptr;
        });
    // Run synchronously, the handler has finished when the tap returns, so `opened` can be read
    // without a wait.
    task->isSynchronized = true;
    MXPMessageManager::sharedInstance()->registerTaskConfig(task);
    // Signed in before the page opens. This account's uZqs is the token that the composer must
    // receive as ZQSStr.
    auto account = std::make_shared<UserAccountData>();
    account->uID = "1001";
    account->uZqs = "reader-token";
    account->uName = "reader";
    ASSERT_TRUE(ZQCAccountSettings::sharedSettings()->addUserLogin(account));
    auto page = openLoaded();

    page->sendButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_EQ(opened.size(), 1u);
    ASSERT_TRUE(opened[0]);
    EXPECT_EQ(opened[0]->fID, std::optional<std::string>(std::to_string(SampleForum::kForumId)));
    EXPECT_EQ(opened[0]->fName, std::optional<std::string>(SampleForum::kForumName));
    EXPECT_EQ(opened[0]->ZQSStr, std::optional<std::string>("reader-token"));
    // A weak reference, hence lock(): the config does not keep the page alive.
    EXPECT_EQ(opened[0]->fatherViewController.lock(), page);

    // A forum the reader may not post in: the service's reason.
    page->frsModel()->frsData()->ifpost = "0";
    page->frsModel()->frsData()->forbid_info = "本吧暂时不能发贴";
    page->onSendThread();
    // Still the one from the first tap: the refusal comes before the open command is sent.
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(ZQCProgressHUD::sharedView()->stringLabel()->text(), "本吧暂时不能发贴");
}

TEST_F(BaOrgNavigationTest, TheManagerCentreEscapesEachValue) {
    struct Row {
        const char* server;
        const char* name;
        const char* id;
        const char* address;
    };
    // Each value is escaped by itself, as UTF-8 bytes. The id "1 2&x=y" becomes 1%202%26x%3Dy and
    // stays one value, where a raw & would begin a parameter of its own. A slash at the end of the
    // server's address is not doubled. A name of blanks or an empty id drops the whole query, not
    // just the missing part.
    const Row kRows[] = {
        {"https://c.example.com", "摄影", "3000000017",
         "https://c.example.com/mo/q/bawuindex?fn=%E6%91%84%E5%BD%B1&fid=3000000017"},
        {"https://c.example.com/", "a&fid=1#x", "12", "https://c.example.com/mo/q/bawuindex?fn=a%26fid%3D1%23x&fid=12"},
        {"https://c.example.com", "摄影", "1 2&x=y",
         "https://c.example.com/mo/q/bawuindex?fn=%E6%91%84%E5%BD%B1&fid=1%202%26x%3Dy"},
        {"https://c.example.com", "  ", "12", "https://c.example.com/mo/q/bawuindex"},
        {"https://c.example.com", "摄影", "", "https://c.example.com/mo/q/bawuindex"},
    };
    for (const Row& row : kRows)
        EXPECT_EQ(ZQCBaOrgViewController::managerCenterAddress(row.server, row.name, row.id), row.address) << row.name;
}

TEST_F(BaOrgNavigationTest, AWebTabLoadsItsPageOnceAndSendsLaterLinksToAPageOfTheirOwn) {
    auto settings = base::Dictionary::create();
    settings->set(ZQCServerConfig::kForumServerKey, server_.baseUrl());
    settings->set(ZQCServerConfig::kSignSuffixKey, kSignSuffix);
    settings->set(ZQCServerConfig::kCookieDomainKey, "example.com");
    ZQCServerConfig::setCurrent(base::Value(settings));
    // Holds requests until the test answers them, which leaves time to look at the loading sheet.
    auto loader = std::make_shared<zqtest::PendingWebLoader>();
    ui::WebLoader::setShared(loader);
    auto page = openLoaded();

    tapTab(*page, 4);
    EXPECT_EQ(page->dataSource(), page->expandDataSource());
    // The tab's address already has a query, ?tab=month, so the forum id is joined on with & and
    // not with a second question mark.
    EXPECT_EQ(page->expandUrl(),
              "https://www.example.com/mo/q/photo/contest?tab=month&fid=" + std::to_string(SampleForum::kForumId));
    EXPECT_FALSE(page->tabIndicatorBGView()->isHidden()) << "the loading sheet until the page has loaded";
    std::shared_ptr<ZQCBaOrgExpandCell> cell;
    // The table makes the cell itself, so the test has to look for it among the visible ones, by
    // type.
    for (const auto& visible : page->tableView()->visibleCells())
        if (auto web = std::dynamic_pointer_cast<ZQCBaOrgExpandCell>(visible))
            cell = web;
    ASSERT_TRUE(cell);
    auto engine = std::make_shared<ui::ScriptedPageEngine>();
    engine->answer("document.body.offsetHeight", "2000");
    // The request is already waiting by now. The engine still comes in time, because the height is
    // asked for only after the loader's answer.
    cell->webView()->setPageEngine(engine);
    ASSERT_EQ(loader->urls(), std::vector<std::string>{page->expandUrl()});
    loader->answer("<html><body>月赛</body></html>");
    ASSERT_TRUE(zqtest::runUntil([&] { return page->isLoadedSucceed(); }));
    EXPECT_TRUE(page->tabIndicatorBGView()->isHidden());
    EXPECT_EQ(cell->webView()->frame().height(), 2000);

    cell->webView()->navigateFromPage({"https://example.org/news", {}});
    ASSERT_TRUE(zqtest::runUntil(
        [&] { return std::dynamic_pointer_cast<ZQCWebViewController>(navigation_->topViewController()) != nullptr; }));
    EXPECT_EQ(cell->webView()->page().url, page->expandUrl()) << "the tab keeps its page";
    // One request for the tab and one for the pushed page.
    EXPECT_EQ(loader->urls().size(), 1u + 1u) << "only the separate page loads the link";
    navigation_->popViewController(false);
    settle();

    // Pulling down loads the tab anew; a page shorter than its row still
    // takes the loading sheet away.
    page->pullDownToRefreshAction();
    // Both the loaded mark and the sheet go back to their first state within the pull, before any
    // answer.
    EXPECT_FALSE(page->isLoadedSucceed());
    EXPECT_FALSE(page->tabIndicatorBGView()->isHidden());
    // The tab, the pushed page, and the tab again. The address is the same as the first time, yet
    // it is fetched anew.
    ASSERT_EQ(loader->urls().size(), 3u);
    // Replaces the earlier answer of 2000 before the loader delivers the page, so the second
    // measuring gets 100.
    engine->answer("document.body.offsetHeight", "100");
    loader->answer("<html><body>短</body></html>");
    ASSERT_TRUE(zqtest::runUntil([&] { return page->isLoadedSucceed(); }));
    EXPECT_TRUE(page->tabIndicatorBGView()->isHidden());
}

TEST_F(BaOrgNavigationTest, ARecommendedForumIsLikedWithTheTokenOfTheAccountSignedInNow) {
    peer::ForumCommits::install(server_, kSignSuffix);
    // Signs in the same uid each time with a different token, so a second call changes the token
    // under a page that is already open.
    const auto login = [](const char* token) {
        auto account = std::make_shared<UserAccountData>();
        account->uID = "1001";
        account->uZqs = token;
        account->uName = "reader";
        ASSERT_TRUE(ZQCAccountSettings::sharedSettings()->addUserLogin(account));
    };
    login("first-token");
    auto page = openLoaded();
    // Comes after the page has opened: a page that had kept the token it found at the start would
    // send first-token below.
    login("second-token");
    auto item = std::make_shared<ZQCRecommendItem>();
    item->forumId = "77";
    item->forumName = "风景";
    // Asks the peer anew on each call, so the waits below notice requests that come in meanwhile.
    const auto likes = [&] {
        return server_.requestsTo("/c/c/forum/like");
    };

    page->attentionFRSWithItem(item);
    // The request is on record before its answer has been handled. Waiting for the module as well
    // lets the second like start from an idle one.
    ASSERT_TRUE(zqtest::runUntil([&] { return likes().size() == 1 && !page->recommentBarModule()->isLoading(); }));
    const auto sent = likes()[0];
    EXPECT_EQ(sent.formValue("zqs"), std::optional<std::string>("second-token"));
    EXPECT_EQ(sent.formValue("fid"), std::optional<std::string>("77"));
    EXPECT_EQ(sent.formValue("st_type"), std::optional<std::string>(ZQCFrsHeaderView::kLikeSourceType));

    // The service refuses a second like: its message is shown.
    page->attentionFRSWithItem(item);
    // The count reaches 2, so the page does not hold the repeat back; the refusal is the peer's.
    ASSERT_TRUE(zqtest::runUntil([&] { return likes().size() == 2 && !page->recommentBarModule()->isLoading(); }));
    EXPECT_EQ(ZQCProgressHUD::sharedView()->stringLabel()->text(), "你已经关注了本吧");
    zqtest::runUntil([] { return false; }, false, std::chrono::milliseconds(1200));
}

TEST_F(BaOrgNavigationTest, CreatingAGroupOpensTheCreateFlowForThisForum) {
    std::shared_ptr<ZQCCreateGroupMessageDataConfig> opened;
    auto task = std::make_shared<MXPCustomMessageTaskConfig>(
        ZQCCreateGroupMessageDataConfig::kOpenCommand,
        [&](const std::shared_ptr<MXPRequestMessage>& message) -> std::shared_ptr<MXPResponsedMessage> {
            opened = message->dataConfig.objectAs<ZQCCreateGroupMessageDataConfig>();
            return nullptr;
        });
    // Run synchronously, so `opened` is filled by the time delegateCreateGroup() returns.
    task->isSynchronized = true;
    MXPMessageManager::sharedInstance()->registerTaskConfig(task);
    auto page = openLoaded();
    page->delegateCreateGroup();
    // Stops here if the command was not sent or has no start item, as the lines below read through
    // both pointers.
    ASSERT_TRUE(opened && opened->startItem);
    EXPECT_EQ(opened->startItem->forumID, std::optional<std::string>(std::to_string(SampleForum::kForumId)));
    EXPECT_EQ(opened->startItem->fromEntrance, std::optional<std::string>("mygp"));
}

} // namespace
