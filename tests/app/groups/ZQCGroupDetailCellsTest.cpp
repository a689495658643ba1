// The group page's rows, filled from a detail as the page hands it over.
#include "app/groups/GroupDetailTestSupport.h"
#include "app/groups/ZQCGroupDetailCells.h"
#include "app/groups/ZQCGroupDetailCustomCell.h"
#include "app/groups/ZQCGroupDetailMemberCell.h"

#include "app/uifoundation/ScreenTestSupport.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/application/Pasteboard.h"
#include "platform/ui/controls/MenuController.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

namespace groupcellstest {

// One holder serves a whole test, so a second fill() lands on rows that already show something and
// must undo whatever the earlier detail left there.
class GroupDetailCellsTest : public zqtest::ScreenTest {
protected:
    // The holder filled as the page fills it.
    void fill(const std::shared_ptr<ZQCIMGroupDetailIDL>& detail) {
        // Membership and manager rights are read from the detail's own strings, and only "1"
        // counts as yes. A test therefore changes the detail first and fills afterwards.
        cells_.setGroupDetailIDL(detail, detail->member, detail->isJoin == "1", detail->isGroupManager == "1", {});
    }
    // A row laid in the window, so that fingers reach it.
    void show(const std::shared_ptr<ui::View>& cell, double height) {
        // The row sits 100 points down and spans the window. Pending work is run to idle before
        // the caller sends touches.
        cell->setFrame({0, 100, window_->bounds().width(), height});
        window_->addSubview(cell);
        time_.runUntilIdle();
    }

    ZQCGroupDetailCells cells_;
    ui::TouchInjector touches_;
};

TEST_F(GroupDetailCellsTest, PlaceRowShowsAddHiddenOrThePlaceFollowedByTheArea) {
    struct Case {
        const char* name;
        const char* position;
        const char* business;
        const char* hidden;
        bool manager;
        const char* shown;
        bool arrow;
    };
    // The arrow follows the manager flag in these cases, not the presence of a place. The hidden
    // case has both a place and an area, yet neither may show through.
    const Case kCases[] = {
        {"nothing to show", "", "", "0", false, "点此添加", false},
        {"nothing, a manager adds", "", "", "0", true, "点此添加", true},
        {"a hidden place to its manager", "北京市朝阳区望京", "望京", "1", true, "已隐藏", true},
        {"a place and its area", "北京市朝阳区", "望京", "0", false, "北京市朝阳区望京", false},
        {"an area alone", "", "望京", "0", false, "望京", false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        auto detail = zqtest::groupDetail("810001", true, c.manager);
        detail->group->position = c.position;
        detail->group->business = c.business;
        detail->group->isHidePosition = c.hidden;
        fill(detail);
        const auto& row = cells_.groupLocationCell();
        EXPECT_EQ(row->titleLabel()->text(), "地点");
        EXPECT_EQ(row->detailLabel()->text(), c.shown);
        // A row may have no access view at all or a hidden one; both count as no arrow.
        EXPECT_EQ(row->accessView() && !row->accessView()->isHidden(), c.arrow);
        EXPECT_EQ(row->tableViewCellSeparatorLocation(), ZQCCellSeparatorBottom);
    }
}

TEST_F(GroupDetailCellsTest, AnOfficialGroupShowsItsMarkAndTheForumOwnerWithoutPortrait) {
    auto detail = zqtest::groupDetail("810009", false, false);
    // Type "4" brings the mark and a fixed owner text, which replaces the owner's name, portrait
    // and arrow.
    detail->group->groupType = "4";
    fill(detail);
    auto mark = std::dynamic_pointer_cast<ui::ImageView>(cells_.groupIdCell()->detailView());
    ASSERT_TRUE(mark);
    EXPECT_TRUE(mark->image());
    EXPECT_EQ(cells_.groupIdCell()->detailLabel()->text(), "810009");
    const auto& owner = cells_.groupManagerCell();
    EXPECT_EQ(owner->detailLabel()->text(), "本吧吧主");
    EXPECT_FALSE(owner->detailView());
    EXPECT_FALSE(owner->accessView() && !owner->accessView()->isHidden());

    // Refilling the same rows with type "3" shows that the official look is undone: the image view
    // stays but loses its image, and the owner's name, portrait and arrow come back.
    detail->group->groupType = "3";
    fill(detail);
    mark = std::dynamic_pointer_cast<ui::ImageView>(cells_.groupIdCell()->detailView());
    ASSERT_TRUE(mark);
    EXPECT_FALSE(mark->image());
    EXPECT_EQ(owner->detailLabel()->text(), "山野30001");
    EXPECT_TRUE(owner->detailView());
    EXPECT_EQ(owner->cellHeight(), 56);
    EXPECT_FALSE(owner->accessView()->isHidden());
}

TEST_F(GroupDetailCellsTest, GradeStarsAreTwentyOnePointsEachAndOneGreyStarForNone) {
    struct Case {
        long grade;
        double width;
        size_t stars;
    };
    // Grade 3 gives 3 x 21 = 63 points. Grade 0 still has one star, but the view is 18 points wide
    // instead of 21.
    for (const Case& c : {Case{0, 18, 1}, Case{1, 21, 1}, Case{3, 63, 3}}) {
        SCOPED_TRACE(c.grade);
        auto stars = ZQCGroupDetailCells::gradeStars(c.grade);
        EXPECT_EQ(stars->frame().width(), c.width);
        EXPECT_EQ(stars->frame().height(), 21);
        // Stops the test on a wrong count, so back() below is never called on an empty list.
        ASSERT_EQ(stars->subviews().size(), c.stars);
        // The last star starts after all the others: at 21 x 2 = 42 for three stars, at 0 for a
        // single one.
        EXPECT_EQ(stars->subviews().back()->frame().minX(), 21.0 * static_cast<double>(c.stars - 1));
    }
}

TEST_F(GroupDetailCellsTest, MembersRowShowsSixPortraitsAndTheGroupsOwnCounts) {
    auto detail = zqtest::groupDetail("810001", true, false, 3, 10);
    fill(detail);
    const auto& row = cells_.groupMemberCell();
    EXPECT_EQ(row->titleLabel()->text(), "群成员");
    // The text comes from the group's memberNum and maxMemberNum, as clearing them below shows,
    // and not from the number of portraits laid out.
    EXPECT_EQ(row->memberLabel()->text(), "(160/200)");
    ASSERT_EQ(row->memberView()->subviews().size(), ZQCGroupDetailMemberCell::kTabletPortraits);
    for (size_t i = 0; i < ZQCGroupDetailMemberCell::kTabletPortraits; ++i) {
        const auto& portrait = row->memberView()->subviews()[i];
        // Tags count up from 100 and portraits stand 42 points apart, so the sixth has tag 105 and
        // starts at 210.
        EXPECT_EQ(portrait->tag(), 100 + static_cast<long>(i));
        EXPECT_EQ(portrait->frame().minX(), 42.0 * static_cast<double>(i));
    }
    // One count is absent and the other is empty; both must read as 0 rather than leave a gap in
    // the label.
    detail->group->memberNum.reset();
    detail->group->maxMemberNum = "";
    fill(detail);
    EXPECT_EQ(row->memberLabel()->text(), "(0/0)");
}

TEST_F(GroupDetailCellsTest, ALongIntroductionIsCutAt301PointsUntilItsLinkIsFollowed) {
    auto detail = zqtest::groupDetail("810001", true, false);
    std::string intro;
    // The character takes several bytes in UTF-8, so it is appended as a string; the repeating
    // std::string constructor takes a single char.
    for (int i = 0; i < 1500; ++i)
        intro += "字";
    detail->group->intro = intro;
    fill(detail);
    auto row = cells_.groupIntroCell();
    EXPECT_EQ(row->detailLabel()->frame().height(), ZQCGroupDetailCustomCell::kCutHeight);
    ASSERT_TRUE(row->moreLabel());
    EXPECT_EQ(row->moreLabel()->text(), "展开全部");
    // Kept from the cut state, to compare with the height after expanding and again after the
    // refill.
    const double cut = row->cellHeight();

    // Declared before the token, so it is destroyed after it and the handler's reference stays
    // valid for as long as the token lives.
    int changed = 0;
    auto token = base::NotificationCenter::defaultCenter().addObserver(
        ZQCGroupDetailCustomCell::kChangedNotification, nullptr, [&](const base::Notification&) { ++changed; });
    show(row, cut);
    // Following the link removes the link itself, so moreLabel() must be null afterwards. The
    // single notification is how the row tells others that its height changed.
    zqtest::tapView(touches_, *row->moreLabel());
    EXPECT_EQ(changed, 1);
    EXPECT_FALSE(row->moreLabel());
    EXPECT_EQ(row->detailLabel()->frame().height(), row->detailTextHeight());
    // Expanded, the row is as high as its whole text plus 35 points, and the fixed cut height no
    // longer plays a part.
    EXPECT_EQ(row->cellHeight(), row->detailTextHeight() + 35);
    EXPECT_GT(row->cellHeight(), cut);

    // The next detail cuts it again.
    fill(detail);
    // Being expanded belongs to the row and not to the detail: the very same detail object brings
    // back both the link and the earlier height.
    EXPECT_TRUE(row->moreLabel());
    EXPECT_EQ(row->cellHeight(), cut);
}

TEST_F(GroupDetailCellsTest, LongPressesOfferToCopyTheIdAndTheIntroduction) {
    fill(zqtest::groupDetail("810001", true, false));
    struct Case {
        std::shared_ptr<ZQCGroupDetailCustomCell> row;
        const char* item;
        const char* copied;
    };
    const Case kCases[] = {{cells_.groupIdCell(), "复制群号", "810001"},
                           {cells_.groupIntroCell(), "复制群简介", "一起拍照，一起出游，分享每一张好片"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.item);
        show(c.row, c.row->cellHeight());
        // The press point is the row's centre taken out of the row's own coordinates, since the
        // row does not start at the window's origin.
        const auto frame = c.row->convertRectToView(c.row->bounds(), nullptr);
        touches_.longPress({frame.midX(), frame.midY()}, 0.5);
        auto& menu = ui::MenuController::shared();
        ASSERT_TRUE(menu.isMenuVisible());
        // Exactly one item is expected, and the assertion also protects the access to item 0
        // below.
        ASSERT_EQ(menu.menuItems().size(), 1u);
        EXPECT_EQ(menu.menuItems()[0].title, c.item);
        EXPECT_TRUE(menu.tapItem(0));
        EXPECT_EQ(ui::Pasteboard::general().string(), c.copied);
        // The menu is shared and both rows are shown at the same place. Closing the menu and
        // removing the row keeps the second case from finding the first one's menu or lying over
        // its row.
        menu.setMenuVisible(false, false);
        c.row->removeFromSuperview();
    }
    // The name row offers nothing.
    EXPECT_EQ(cells_.groupNameCell()->customMenuCmdType(), ZQCGroupDetailCustomCell::kMenuNone);
}

TEST_F(GroupDetailCellsTest, ActivityRowFollowsMembershipAndTheActivitysEnd) {
    struct Case {
        const char* name;
        bool member;
        bool manager;
        const char* isEnd; // null: no activity
        const char* detail;
        const char* status; // null: hidden
        bool arrow;
    };
    // The visitor's group does have a running activity, but membership is decided first, so its
    // title stays unseen. Without an activity, the manager flag chooses between the offer to
    // create one and the plain hint.
    const Case kCases[] = {
        {"a visitor", false, false, "0", "活动进行中,加入可见", nullptr, false},
        {"a manager without activity", true, true, nullptr, "创建活动", nullptr, true},
        {"a member without activity", true, false, nullptr, "快叫群主组织活动吧", nullptr, false},
        {"a running activity", true, false, "0", "奥森晨拍", "(进行中)", true},
        {"an ended activity", true, false, "1", "奥森晨拍", "(已结束)", true},
    };
    // The cases share the same row, so their order matters: the arrow shown for the manager must
    // be gone again for the member after it, and the status must appear once an activity runs.
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        auto detail = zqtest::groupDetail("810001", c.member, c.manager);
        if (c.isEnd) {
            detail->groupActivities = std::make_shared<ZQCIMGroupActivitiesItem>();
            detail->groupActivities->activityId = "5001";
            detail->groupActivities->activityTitle = "奥森晨拍";
            detail->groupActivities->isEnd = c.isEnd;
        }
        fill(detail);
        const auto& row = cells_.groupActivitiesCell();
        EXPECT_EQ(row->detailLabel()->text(), c.detail);
        const auto& status = row->groupActivitiesStatusLable();
        // The status label exists even when it has nothing to say; such cases check only that it
        // is hidden and skip its text.
        ASSERT_TRUE(status);
        EXPECT_EQ(!status->isHidden(), c.status != nullptr);
        if (c.status) {
            EXPECT_EQ(status->text(), c.status);
        }
        EXPECT_EQ(row->accessView() && !row->accessView()->isHidden(), c.arrow);
        EXPECT_EQ(row->cellHeight(), 51);
    }
}

} // namespace groupcellstest
