// A forum's groups page against the peer's IM service: its tabs, which
// taps and pulls ask the server, the once-a-day hot ranking, the empty
// list and the group rows, with a picture of the page.
#include "app/groups/GroupScreenPeerFixture.h"

#include "app/groups/GroupDetailTestSupport.h"
#include "app/groups/ZQCIMForumGroupViewController.h"
#include "app/groups/ZQCIMGroupListCell.h"

#include "app/cells/ZQCBaseCell.h"
#include "app/items/ZQCIMEnterForumGroupListItem.h"
#include "app/items/ZQCIMGroupListItem.h"
#include "app/themes/ZQCNavigationBarSkin.h"
#include "app/uifoundation/SnapshotTestSupport.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "peer/im/ImGroups.h"

#include "platform/net/Reachability.h"
#include "platform/ui/application/NavigationBar.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/PangoTextEngine.h"
#include "platform/ui/view/Window.h"
#include "platform/ui/view/WindowList.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace forumgroupscreentest {

using peer::ImGroups;

class ForumGroupScreenTest : public imtest::GroupScreenPeerFixture {
protected:
    void SetUp() override {
        net::Reachability::setSimulatedStatus(net::NetworkStatus::ReachableViaWiFi);
        GroupScreenPeerFixture::SetUp();
    }
    void TearDown() override {
        GroupScreenPeerFixture::TearDown();
        net::Reachability::setSimulatedStatus(net::NetworkStatus::ReachableViaWiFi);
    }

    std::shared_ptr<ZQCIMForumGroupViewController> open(int64_t forum, bool recommended) {
        auto item = std::make_shared<ZQCIMEnterForumGroupListItem>();
        item->forumID = std::to_string(forum);
        item->isNeedDisPlayGoodRec = recommended;
        auto screen = ZQCIMForumGroupViewController::create(item);
        navigation_->pushViewController(screen, false);
        return screen;
    }
    // Waits until `count` lists were asked for and the page settled.
    bool asked(size_t count) {
        return zqtest::runUntil(
            [&] { return requestsOf(ZQCIMForumGroupModel::kCommand) == count && !ZQCProgressHUD::isVisible(); });
    }
    // Lets the main loop run a while: what a tap would send has been sent.
    static void settle() {
        (void)zqtest::runUntil([] { return false; }, false, std::chrono::milliseconds(400));
    }
    static std::vector<std::string> tabTitles(ZQCIMForumGroupViewController& screen) {
        std::vector<std::string> titles;
        for (const auto& button : screen.segmentControl()->buttons())
            titles.push_back(button->currentTitle().value_or(""));
        return titles;
    }
};

TEST_F(ForumGroupScreenTest, TabsFollowTheForumAndATabWithGroupsAsksNothingAgain) {
    zqtest::TextEngineScope engine{std::make_shared<ui::PangoTextEngine>()};
    auto screen = open(ImGroups::kForumId, false);
    EXPECT_EQ(zqtest::barTitle(*screen), "本吧群组");
    EXPECT_EQ(tabTitles(*screen), (std::vector<std::string>{"热门排行", "官方群组"}));
    EXPECT_EQ(screen->groupListType(), 2);
    ASSERT_TRUE(asked(1));
    ASSERT_TRUE(zqtest::runUntil([&] { return screen->groupListTable()->numberOfRows(0) > 0; }));
    window_->layoutIfNeeded();
    zqtest::writeScreenPicture("groups", "forum-groups");

    screen->selectTab(1);
    EXPECT_EQ(screen->groupListType(), 3);
    ASSERT_TRUE(asked(2));
    // Back on the hot tab and on it again: both lists are held, nothing is sent.
    screen->selectTab(0);
    screen->selectTab(0);
    EXPECT_EQ(screen->groupListType(), 2);
    settle();
    EXPECT_EQ(requestsOf(ZQCIMForumGroupModel::kCommand), 2u);

    auto withRecommended = open(ImGroups::kForumId, true);
    EXPECT_EQ(tabTitles(*withRecommended), (std::vector<std::string>{"推荐加入", "热门排行", "官方群组"}));
    EXPECT_EQ(withRecommended->groupListType(), 1);
}

TEST_F(ForumGroupScreenTest, TheHotRankingIsAskedForOnceADay) {
    auto screen = open(ImGroups::kForumId, false);
    ASSERT_TRUE(asked(1));
    ASSERT_TRUE(zqtest::runUntil([&] { return screen->groupListTable()->numberOfRows(0) > 0; }));
    // The first showing asked and showed no tip; a pull-down later the same
    // day asks nothing and says when the ranking changes.
    EXPECT_FALSE(screen->hotTip());
    screen->pullingTableViewDidStartRefreshing(*screen->groupListTable());
    settle();
    EXPECT_EQ(requestsOf(ZQCIMForumGroupModel::kCommand), 1u);
    ASSERT_TRUE(screen->hotTip());
    EXPECT_EQ(screen->hotTip()->text(), ZQCIMForumGroupViewController::kHotTipText);
    // The official tab has no such rule.
    screen->selectTab(1);
    ASSERT_TRUE(asked(2));
    screen->pullingTableViewDidStartRefreshing(*screen->groupListTable());
    ASSERT_TRUE(asked(3));
}

TEST_F(ForumGroupScreenTest, AForumWithoutGroupsShowsTheNoGroupViewAndCreatingWaitsForAList) {
    auto screen = open(2000000099, false);
    // Nothing loaded yet: the create button does nothing.
    screen->createGroupAction();
    EXPECT_FALSE(screen->isCreateGroupStatus());
    ASSERT_TRUE(asked(1));
    ASSERT_TRUE(zqtest::runUntil([&] { return screen->nodataView() != nullptr; }));
    EXPECT_FALSE(screen->nodataView()->isHidden());
    EXPECT_FALSE(screen->groupListTable()->isScrollEnabled());
    // A failed load while creating clears the state, so no flow starts later.
    net::Reachability::setSimulatedStatus(net::NetworkStatus::NotReachable);
    screen->createGroupAction();
    EXPECT_TRUE(screen->isCreateGroupStatus());
    screen->dataReturnFailtureWithError(std::nullopt);
    EXPECT_FALSE(screen->isCreateGroupStatus());
}

TEST(ForumGroupListCell, LongNamesKeepTenWholeCharactersAndOfficialGroupsNoStars) {
    struct Case {
        std::string name;
        std::string shown;
    };
    const Case kCases[] = {
        {"一二三四五六七八九十甲", "一二三四五六七八九十甲"},
        {"一二三四五六七八九十甲乙", "一二三四五六七八九十..."},
        {"一二三四五六七八九😀甲乙", "一二三四五六七八九😀..."},
        {"abc", "abc"},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(ZQCIMGroupListCell::displayedName(c.name), c.shown) << c.name;

    auto cell = std::dynamic_pointer_cast<ZQCIMGroupListCell>(ZQCIMGroupListCell::cellClass().makeCell(
        ZQCCellInit::platform(ui::TableViewCellStyle::Default, ZQCIMGroupListCell::kReuseIdentifier)));
    ASSERT_TRUE(cell);
    auto visibleStars = [&] {
        int shown = 0;
        for (const auto& star : cell->groupGrade()->subviews())
            shown += star->isHidden() ? 0 : 1;
        return shown;
    };
    auto group = std::make_shared<ZQCIMGroupListItem>();
    group->groupID = "810001";
    group->groupName = "风光交流群";
    group->memberNum = "160";
    group->maxMemberNum = "200";
    group->groupType = "3";
    group->groupGrade = "2";
    cell->blindDataWithGroupListItem(group, false);
    EXPECT_EQ(visibleStars(), 2);
    EXPECT_EQ(cell->groupMemberNumLable()->text(), "160/200");
    group->groupGrade = "5";
    cell->blindDataWithGroupListItem(group, false);
    EXPECT_EQ(visibleStars(), 2) << "a grade past three leaves the stars as they were";
    group->groupType = "4";
    group->groupGrade = "3";
    cell->blindDataWithGroupListItem(group, false);
    EXPECT_EQ(visibleStars(), 0);
    // The manager badge only in the user's own list.
    group->isGroupManager = "1";
    cell->blindDataWithGroupListItem(group, false);
    EXPECT_TRUE(cell->hostBadge()->isHidden());
    cell->setUpMyGroupList();
    cell->blindDataWithGroupListItem(group, false);
    EXPECT_FALSE(cell->hostBadge()->isHidden());
}

} // namespace forumgroupscreentest
