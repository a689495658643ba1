// The member list against the peer's 160 members of the sample group, which
// refuses removals by anyone but its managers.
#include "GroupMemberScreensFixture.h"

#include "app/groups/ZQCGroupUserListMainColView.h"
#include "app/groups/ZQCGroupUserListViewCell.h"
#include "app/groups/ZQCGroupUserListViewController.h"
#include "app/groups/ZQCIMGroupListLoadingRefreshView.h"
#include "app/groups/ZQCIMGroupListPullingRefreshTableView.h"
#include "app/items/ZQCIMGroupUserListItem.h"

#include "peer/im/ImGroups.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/controls/ActionSheet.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using List = ZQCGroupUserListViewController;
using peer::ImGroups;
using zqtest::runUntil;

// Each test pushes a real list screen onto the fixture's navigation controller and drives it
// through the same table methods a table would call. The static helpers hold no state: they read
// rows, members and cells from the screen passed in, so one test can work with two screens at
// once. Results are then checked on the screen and also in the requests the peer received.
class GroupUserListPeerTest : public zqtest::GroupMemberScreensFixture {
protected:
    // Waits for two things at once, the end of the push and the first rows, because the rows come
    // with the peer's answer and not with the push. A group that lists nobody would therefore fail
    // the expectation here. The manager flag is only what the screen is told; the peer judges
    // rights by itself.
    std::shared_ptr<List> open(int32_t groupId, bool manager) {
        auto screen = List::pushNavigationController(navigation_, std::to_string(groupId), manager);
        EXPECT_TRUE(runUntil([&] { return !navigation_->isTransitioning() && rows(*screen) > 0; }));
        return screen;
    }
    static long rows(List& screen) { return screen.numberOfRows(*screen.userListTableView(), 0); }
    // The row is used as an index without a check, so pass only rows from 0 up to rows(screen) -
    // 1, and never the -1 that rowOf gives for a missing member.
    static std::shared_ptr<ZQCIMGroupUserListItem> member(List& screen, long row) {
        return (*screen.userListModel()->currentData())[static_cast<size_t>(row)];
    }
    // The row of a member by id; -1 when not listed.
    static long rowOf(List& screen, int64_t uid) {
        for (long row = 0; row < rows(screen); ++row)
            if (member(screen, row)->userId == std::to_string(uid))
                return row;
        return -1;
    }
    // Asks the screen for the cell anew on each call, so the result reflects the screen's state at
    // that moment. It is null if the screen hands out another cell class.
    static std::shared_ptr<ZQCGroupUserListViewCell> cell(List& screen, long row) {
        return std::dynamic_pointer_cast<ZQCGroupUserListViewCell>(
            screen.cellForRow(*screen.userListTableView(), {0, row}));
    }
    static void tapRow(List& screen, long row) { screen.didSelectRow(*screen.userListTableView(), {0, row}); }
    // Shared by the batch and the swipe removal, since both must ask before anything is sent.
    // Button 1 is the one that goes ahead. A failed ASSERT here leaves only this helper, and the
    // calling test goes on.
    void confirm() {
        auto alert = topAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title(), "确认移除吗？");
        alert->tapButton(1);
    }
    // A plain member of the big group (neither owner nor manager).
    static int64_t plainMember(List& screen, size_t skip = 0) {
        for (long row = 0; row < rows(screen); ++row) {
            auto one = member(screen, row);
            // A member who came without a permission item counts as a plain one.
            const auto& rights = one->permission;
            const bool protectedOne = rights && (rights->isGroupOwner == "1" || rights->isGroupManager == "1");
            // The order of the conditions matters: skip is only counted down for members that
            // passed the other tests. With skip = 1 the first plain member turns it to 0 and is
            // passed over, and the second one is returned. Member 30001 is left out by id,
            // whatever its rights are.
            if (!protectedOne && one->userId != "30001" && skip-- == 0)
                return std::stoll(*one->userId);
        }
        // Fewer than skip + 1 plain members: 0 stands for nobody, and the callers' rowOf then
        // finds no such row.
        return 0;
    }
};

TEST_F(GroupUserListPeerTest, PagesAndOrdersComeFromTheServer) {
    auto screen = open(ImGroups::kBigGroupId, false);
    EXPECT_EQ(zqtest::barTitle(*screen), "群成员");
    EXPECT_EQ(zqtest::rightBarTitle(*screen), "排序");
    // The first page holds 100 of the 160 members. One loadMore below brings 50 more, which makes
    // the 150 waited for there.
    EXPECT_EQ(rows(*screen), 100);
    EXPECT_FALSE(screen->editButton());
    auto first = cell(*screen, 0);
    EXPECT_FALSE(first->colView()->labelName()->text().empty());
    EXPECT_FALSE(first->labelDate()->text().empty());

    // The load-more footer is the table's own size, its spinner 20 points in.
    auto footer =
        std::dynamic_pointer_cast<ZQCIMGroupListLoadingRefreshView>(screen->userListTableView()->footerView());
    ASSERT_TRUE(footer);
    // Made as tall as the table, not the 60 points of the base footer.
    EXPECT_GT(footer->frame().height(), LoadingRefreshView::kHeight);
    EXPECT_EQ(footer->frame().width(), screen->userListTableView()->frame().width());
    // The spinner's position is read only after a forced layout, so the check does not depend on
    // when the next layout pass would come.
    footer->layoutIfNeeded();
    EXPECT_EQ(footer->activityView()->frame().y(), ZQCIMGroupListLoadingRefreshView::kSpinnerTop);
    screen->loadMore();
    ASSERT_TRUE(runUntil([&] { return rows(*screen) == 150; }));

    screen->showSortSheet();
    auto sheets = ui::ActionSheet::visibleSheets();
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0]->title(), "排序");
    sheets[0]->tapButton(1);
    // Both conditions are needed: the sort type alone could change before the answer is in, while
    // the fall from 150 rows back to 100 shows that the list started again from its first page.
    ASSERT_TRUE(runUntil([&] { return screen->userListModel()->currentSortType == 1 && rows(*screen) == 100; }));
    // The first page, the load-more and the sorted reload all use this command, so the last
    // request is the one the sort sent.
    const auto pages = sentData(ZQCIMGroupUserListModel::kPageCommand);
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(pages.back()->lookup("orderType").int64Value(), 1);
    EXPECT_EQ(pages.back()->lookup("groupId").int64Value(), ImGroups::kBigGroupId);
}

TEST_F(GroupUserListPeerTest, BatchRemovalTakesExactlyTheMarkedMembers) {
    // Installed before the screen is opened, so that the text in the picture taken further down is
    // laid out by Pango.
    zqtest::TextEngineScope engine{std::make_shared<ui::PangoTextEngine>()};
    std::vector<int> posted;
    // The observer writes into posted by reference, so posted is declared first and outlives the
    // token.
    auto token = base::NotificationCenter::defaultCenter().addObserver(
        List::kMembersRemovedNotification, nullptr, [&](const base::Notification&) { posted.push_back(1); });
    auto screen = open(ImGroups::kBigGroupId, true);
    ASSERT_TRUE(screen->editButton());
    screen->editButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_TRUE(screen->isEditing());
    EXPECT_TRUE(screen->editButton()->isHidden());
    EXPECT_FALSE(screen->editPanel()->isHidden());
    EXPECT_FALSE(screen->editPanel()->rightButton()->isEnabled());

    // The owner (the viewer) and the manager cannot be ticked.
    for (int64_t uid : {ImGroups::kOwnerUid, ImGroups::kManagerUid}) {
        // The row is looked up by id because the order of the list is the server's. The lookup has
        // to succeed before the row is used as an index.
        const long row = rowOf(*screen, uid);
        ASSERT_GE(row, 0) << uid;
        EXPECT_FALSE(cell(*screen, row)->canBatchEdit());
        // A tap on a protected row must change nothing: the count of marked members stays 0 and
        // the remove button stays disabled.
        tapRow(*screen, row);
    }
    EXPECT_EQ(screen->userListModel()->getDelUserCount(), 0u);
    EXPECT_FALSE(screen->editPanel()->rightButton()->isEnabled());

    const int64_t one = plainMember(*screen, 0);
    const int64_t two = plainMember(*screen, 1);
    // A tap toggles the mark, and the remove button follows the count. The first member is ticked,
    // unticked and ticked again, then the second is ticked, so exactly two marks are left for the
    // removal.
    tapRow(*screen, rowOf(*screen, one));
    EXPECT_TRUE(screen->editPanel()->rightButton()->isEnabled());
    tapRow(*screen, rowOf(*screen, one));
    EXPECT_FALSE(screen->editPanel()->rightButton()->isEnabled());
    tapRow(*screen, rowOf(*screen, one));
    tapRow(*screen, rowOf(*screen, two));
    picture("group-members-edit");

    screen->editPanel()->rightButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    confirm();
    ASSERT_TRUE(runUntil([&] { return hudText() == "移除成功"; }));
    EXPECT_FALSE(screen->isEditing());
    // 100 loaded rows less the two removed. The page is not filled up again to 100, so the rows
    // were taken out of the loaded list.
    EXPECT_EQ(rows(*screen), 98);
    EXPECT_EQ(rowOf(*screen, one), -1);
    EXPECT_EQ(rowOf(*screen, two), -1);
    // One notification for the whole batch, not one for each member.
    EXPECT_EQ(posted.size(), 1u);
    const auto removals = sentData(ZQCIMGroupUserListModel::kRemoveCommand);
    ASSERT_EQ(removals.size(), 1u);
    // Both members travel in a single request, their ids joined by a comma without a space.
    EXPECT_EQ(removals[0]->lookup("userIds").stringOr(""), std::to_string(one) + "," + std::to_string(two));
    // Reads the peer's own membership, which shows that the removal took place there and not just
    // in the screen's list.
    const auto left = im_->groups().membersOf(ImGroups::kBigGroupId);
    EXPECT_EQ(left.size(), static_cast<size_t>(ImGroups::kBigGroupMembers - 2));
    EXPECT_EQ(std::count(left.begin(), left.end(), one), 0);
}

TEST_F(GroupUserListPeerTest, SwipingOffersRemovalOnlyForRemovableMembers) {
    auto screen = open(ImGroups::kBigGroupId, true);
    auto& table = *screen->userListTableView();
    EXPECT_FALSE(screen->canEditRow(table, {0, rowOf(*screen, ImGroups::kOwnerUid)}));
    EXPECT_FALSE(screen->canEditRow(table, {0, rowOf(*screen, ImGroups::kManagerUid)}));
    const int64_t one = plainMember(*screen);
    const long row = rowOf(*screen, one);
    ASSERT_TRUE(screen->canEditRow(table, {0, row}));
    // The swipe path removes one member without entering batch editing, but it goes through the
    // same confirmation and the same remove command, here with a single id and no comma.
    screen->commitEditingStyle(table, ui::TableViewCellEditingStyle::Delete, {0, row});
    confirm();
    ASSERT_TRUE(runUntil([&] { return rowOf(*screen, one) == -1; }));
    EXPECT_EQ(sentData(ZQCIMGroupUserListModel::kRemoveCommand)[0]->lookup("userIds").stringOr(""),
              std::to_string(one));
}

TEST_F(GroupUserListPeerTest, ARefusedRemovalLeavesNoMarksBehind) {
    // In 810002 the sample account is a plain member: the peer refuses.
    auto screen = open(ImGroups::kOtherGroupId, true);
    const long row = rowOf(*screen, plainMember(*screen));
    ASSERT_GE(row, 0);
    screen->commitEditingStyle(*screen->userListTableView(), ui::TableViewCellEditingStyle::Delete, {0, row});
    confirm();
    ASSERT_TRUE(runUntil([&] { return hudText() == ImGroups::kNotManagerText; }));
    // The swiped member must not stay marked after the refusal, or it would still be counted in
    // the next batch.
    EXPECT_EQ(screen->userListModel()->getDelUserCount(), 0u);
}

TEST_F(GroupUserListPeerTest, EachScreenKeepsItsOwnList) {
    auto first = open(ImGroups::kBigGroupId, true);
    auto second = open(ImGroups::kManagedGroupId, true);
    // Compares the model pointers: two screens sharing one model would have the second group
    // overwrite the first one's list.
    EXPECT_NE(first->userListModel(), second->userListModel());
    navigation_->popViewController(false);
    ASSERT_TRUE(runUntil([&] { return !navigation_->isTransitioning(); }));
    // After the pop the test still holds a reference. Dropping it lets the second screen go before
    // the first one is checked.
    second.reset();
    EXPECT_EQ(rows(*first), 100);
    EXPECT_EQ(first->userListModel()->currentReqData->groupId, std::to_string(ImGroups::kBigGroupId));
    // Both screens have already sent page requests, so the refresh is recognised by the count
    // going up by exactly one.
    const size_t before = sentData(ZQCIMGroupUserListModel::kPageCommand).size();
    first->pullingTableViewDidStartRefreshing(*first->userListTableView());
    ASSERT_TRUE(runUntil([&] { return sentData(ZQCIMGroupUserListModel::kPageCommand).size() == before + 1; }));
    EXPECT_EQ(sentData(ZQCIMGroupUserListModel::kPageCommand).back()->lookup("groupId").int64Value(),
              ImGroups::kBigGroupId);
}

} // namespace
