/*
 * Checks which sections and rows the forum side bar builds for a forum, how it reacts to taps and
 * unfollowing, and how it enters and leaves a screen. Most tests fill a hand-made forum item, pass
 * it to updateDataSource and compare the resulting rows as short text lines. A recording delegate
 * collects what the controller reports, with row taps kept apart from the other events. The
 * controller also listens for the follow model's notification, which changes its rows without
 * another update.
 */
#include "app/forumheader/ZQCFrsSideBarViewController.h"

#include "app/forumheader/ZQCFrsSideBarBottomView.h"
#include "app/forumheader/ZQCFrsSideBarCell.h"
#include "app/forumheader/ZQCFrsSideBarDataSource.h"
#include "app/forumheader/ZQCFrsSideBarDelegate.h"
#include "app/forumheader/ZQCFrsSideBarItem.h"

#include "app/items/ZQCFrsDataListItem.h"
#include "app/models/ZQCFollowModel.h"
#include "app/uifoundation/ScreenTestSupport.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/view/TouchInjector.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using DS = ZQCFrsSideBarDataSource;

// "section: id id* ..." (a star marks the selected row).
std::vector<std::string> sideBarRows(const ZQCTableViewDataSource& dataSource) {
    std::vector<std::string> rows;
    for (const auto& section : dataSource.sections()) {
        std::string line = section->identifier.value_or("") + ":";
        for (const auto& row : section->items()) {
            // The cast is used without a check, so every row in the side bar must be a
            // ZQCFrsSideBarItem.
            auto item = std::dynamic_pointer_cast<ZQCFrsSideBarItem>(row);
            line += " " + item->itemIdentifier.value_or("") + (item->selected ? "*" : "");
        }
        rows.push_back(line);
    }
    return rows;
}

// The flags decide just the follow state and the group item; the level fields and the recommended
// forum are set in every case. A reader therefore still gets the recommendation section, and the
// level row must depend on islike and not on the level fields being there.
std::shared_ptr<ZQCFrsDataListItem> sideBarForum(bool liked, bool withGroup) {
    auto forum = std::make_shared<ZQCFrsDataListItem>();
    forum->barInfo = std::make_shared<ZQCFrsBarInfo>();
    // The unfollow test posts this same id, so the two have to stay equal.
    forum->barInfo->barId = "81570";
    forum->barInfo->islike = base::Number(liked ? 1 : 0);
    forum->barInfo->level_name = "常来常往";
    forum->barInfo->cur_score = "40";
    forum->barInfo->levelup_score = "50";
    forum->barInfo->recommend_forum =
        base::Array::create({base::Value(base::Dictionary::create({{"name", "雨天"}, {"avatar", "a"}}))});
    // Without groups the item stays null, which is a different input from a group item whose count
    // is zero.
    if (withGroup) {
        forum->group = std::make_shared<ZQCCommonGroupItem>();
        forum->group->groupCount = "3";
    }
    return forum;
}

// Keeps two lists because the controller reports in two ways: selecting a row fills taps with the
// item's identifier, while events takes the showing steps and identifiers sent as plain strings,
// such as that of the bottom bar's message button.
class TapRecorder : public ZQCFrsSideBarDelegate {
public:
    void sidebarWillShowOnScreenAnimated(ZQCFrsSideBarViewController&, bool) override { events.push_back("will show"); }
    void sidebarDidShowOnScreenAnimated(ZQCFrsSideBarViewController&, bool) override { events.push_back("did show"); }
    void sidebarDidTapItemIdentifier(ZQCFrsSideBarViewController&, const std::string& identifier) override {
        events.push_back(identifier);
    }
    std::vector<std::string> events;
    void sidebarDidTapItem(ZQCFrsSideBarViewController&, const std::shared_ptr<ZQCFrsSideBarItem>& item) override {
        taps.push_back(item->itemIdentifier.value_or(""));
    }
    std::vector<std::string> taps;
};

class ZQCFrsSideBarViewControllerTest : public zqtest::ScreenTest {};

TEST_F(ZQCFrsSideBarViewControllerTest, SectionsFollowFollowingAndManagerFlags) {
    struct Case {
        const char* name;
        bool liked, manager, group;
        std::vector<std::string> rows;
    };
    // The two cases sit at opposite ends. For the reader, sections 1 and 6 are gone altogether,
    // while section 2 stays as an empty section, and section 4 loses only its manager row. The
    // feeds row starts out selected in both.
    const Case kCases[] = {
        {"follower and manager with groups",
         true,
         true,
         true,
         {"SideBarSection1: kSideBarExp", "SideBarSection2: kSideBarGroup",
          "SideBarSection3: kSideBarFeeds* kSideBarGoods",
          "SideBarSection4: kSideBarHistory kSideBarForumDetails kSideBarForumManager kSideBarAbstract",
          "SideBarSection5: kSideBarRecommend", "SideBarSection6: kSideBarFollowing"}},
        {"reader",
         false,
         false,
         false,
         {"SideBarSection2:", "SideBarSection3: kSideBarFeeds* kSideBarGoods",
          "SideBarSection4: kSideBarHistory kSideBarForumDetails kSideBarAbstract",
          "SideBarSection5: kSideBarRecommend"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new controller, since a selection made on one survives its later
        // updates.
        auto bar = ZQCFrsSideBarViewController::create();
        bar->updateDataSource(*sideBarForum(c.liked, c.group), "天气", c.manager);
        EXPECT_EQ(sideBarRows(*bar->sideBarDataSource()), c.rows);
    }
}

TEST_F(ZQCFrsSideBarViewControllerTest, ChoosingGoodThreadsSticksAndUnfollowingDropsTheLevel) {
    auto bar = ZQCFrsSideBarViewController::create();
    auto recorder = std::make_shared<TapRecorder>();
    bar->setDelegate(recorder);
    bar->updateDataSource(*sideBarForum(true, false), "天气", false);
    // Section 3 lists feeds first and goods second, so index 1 is the goods row. It matches the
    // index path given below, whose section 2 is the third section counted from zero.
    auto goods = bar->sideBarDataSource()->sectionForIdentifier("SideBarSection3")->items()[1];
    bar->didSelectObject(goods, ui::IndexPath(2, 1));
    EXPECT_TRUE(bar->leftWithSideBarOpen());
    EXPECT_EQ(recorder->taps, std::vector<std::string>{"kSideBarGoods"});
    bar->updateDataSource(*sideBarForum(true, false), "天气", false);
    // The rows were built anew from an equal forum, so the star on goods can only come from a
    // choice the controller remembered. Index 2 is section 3 here because a followed forum begins
    // with section 1.
    EXPECT_EQ(sideBarRows(*bar->sideBarDataSource())[2], "SideBarSection3: kSideBarFeeds kSideBarGoods*");

    auto& center = base::NotificationCenter::defaultCenter();
    // The notification carries a forum id as its object. One for a different forum must leave this
    // side bar as it is.
    center.post(ZQCFollowModel::kLikeForumsInfoDeletedNotification, std::make_shared<std::string>("999"));
    EXPECT_EQ(sideBarRows(*bar->sideBarDataSource()).front(), "SideBarSection1: kSideBarExp");
    center.post(ZQCFollowModel::kLikeForumsInfoDeletedNotification, std::make_shared<std::string>("81570"));
    const auto rows = sideBarRows(*bar->sideBarDataSource());
    // After its own id arrives, the side bar drops section 1 at the front and ends with section 5,
    // so the following section is gone too. No call to updateDataSource was needed.
    EXPECT_EQ(rows.front(), "SideBarSection2:");
    EXPECT_EQ(rows.back(), "SideBarSection5: kSideBarRecommend");
}

TEST_F(ZQCFrsSideBarViewControllerTest, TheGameRowKeepsTheForumsGameText) {
    // Longer than a short string's inline room: a copy that dies early
    // frees it, as the sanitizer sees.
    const std::string game = "1000000000000000000000000000000042";
    auto forum = sideBarForum(false, false);
    forum->barInfo->hasGame = game;
    auto bar = ZQCFrsSideBarViewController::create();
    bar->updateDataSource(*forum, "天气", false);
    const auto& rows = bar->sideBarDataSource()->sectionForIdentifier("SideBarSection2")->items();
    // Section 2 is empty for a reader without groups, so the one row found here is owed to the
    // game text.
    ASSERT_EQ(rows.size(), 1u);
    auto row = std::dynamic_pointer_cast<ZQCFrsSideBarItem>(rows[0]);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->itemIdentifier, DS::kGame);
    EXPECT_EQ(row->hasGame, game);
}

TEST_F(ZQCFrsSideBarViewControllerTest, TheGroupsRowShowsItsCountAfterItsTitle) {
    auto bar = ZQCFrsSideBarViewController::create();
    bar->updateDataSource(*sideBarForum(false, true), "天气", false);
    auto row = bar->sideBarDataSource()->sectionForIdentifier("SideBarSection2")->items()[0];
    auto cell = std::static_pointer_cast<ZQCFrsSideBarCell>(
        ZQCFrsSideBarCell::cellClass().makeCell(ZQCCellInit::listStyle(3, "side")));
    cell->setObject(row);
    ASSERT_TRUE(cell->cellTitle());
    // The count comes from the forum's group item, where it is the string "3", and is put in
    // full-width brackets after the title.
    EXPECT_EQ(cell->cellTitle()->text(), "本吧群组 （3）");
    EXPECT_EQ(ZQCFrsSideBarCell::tableViewRowHeightForObject(nullptr, row.get()), 45);

    auto groupless = std::make_shared<ZQCFrsSideBarItem>();
    groupless->itemIdentifier = DS::kGroup;
    groupless->itemTitle = "本吧群组";
    groupless->groupDic = base::Dictionary::create();
    // The same cell is filled again, so the 3 from before must not remain. A dictionary without a
    // count reads as 0.
    cell->setObject(groupless);
    EXPECT_EQ(cell->cellTitle()->text(), "本吧群组 （0）");
}

TEST_F(ZQCFrsSideBarViewControllerTest, ShowsOverAFrostedPictureAndLeavesOnATapBesideIt) {
    auto bar = ZQCFrsSideBarViewController::create();
    auto recorder = std::make_shared<TapRecorder>();
    bar->setDelegate(recorder);
    bar->updateDataSource(*sideBarForum(true, false), "天气", false);
    // A full-window screen on top of the window.
    auto page = ui::ViewController::create();
    page->view()->setFrame(window_->bounds());
    window_->addSubview(page->view());
    bar->showInViewController(page, true);
    // One second of test time is enough for the animated entry to end, after which the did show
    // event is expected.
    time_.advance(1);
    EXPECT_EQ(bar->parentViewController(), page);
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"will show", "did show"}));
    ASSERT_TRUE(bar->blurView());
    EXPECT_TRUE(bar->blurView()->image()) << "the page behind, blurred";
    EXPECT_EQ(bar->blurView()->frame(), bar->view()->bounds());
    ASSERT_TRUE(bar->bottomView());
    // The bottom bar must touch the lower edge of the view and be exactly as wide as the side bar,
    // not as wide as the screen.
    EXPECT_DOUBLE_EQ(bar->bottomView()->frame().maxY(), bar->view()->bounds().height());
    EXPECT_DOUBLE_EQ(bar->bottomView()->frame().width(), ZQCFrsSideBarViewController::kWidth);

    // The bottom bar's buttons leave with the side bar open.
    bar->bottomView()->messageButtonPressed();
    EXPECT_TRUE(bar->leftWithSideBarOpen());
    EXPECT_EQ(recorder->events.back(), "kSideBarMessage");

    // A tap on the picture beside the bar slides it off to the right; a
    // second show brings it back as the page's only side bar.
    ui::TouchInjector touches;
    touches.tap({40, 300});
    time_.advance(1);
    // The message button set this flag to true a moment ago, so false proves that the tap beside
    // the bar resets it.
    EXPECT_FALSE(bar->leftWithSideBarOpen());
    // The view has to be wholly past the page's right edge; a smaller x would leave a strip of it
    // on the screen.
    EXPECT_GE(bar->view()->frame().x(), page->view()->bounds().width());
    bar->showInViewController(page, false);
    // Shown without animation, the view must be in place as soon as the call returns, so the clock
    // isn't moved.
    EXPECT_DOUBLE_EQ(bar->view()->frame().x(), 0);
    size_t children = 0;
    // Counts how often this very controller is among the children. Adding it again on the second
    // show would give 2.
    for (const auto& child : page->childViewControllers())
        children += child == bar ? 1 : 0;
    EXPECT_EQ(children, 1u);
    bar->removeFromParentViewControllerCallingAppearanceMethods(true);
    EXPECT_FALSE(bar->parentViewController());
}

} // namespace
