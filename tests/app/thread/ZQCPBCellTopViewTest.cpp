/*
 * These tests drive the strip above a floor through its public calls and read the result back from
 * frames, images, titles and a delegate log. A floor item is built first, then bound into a view,
 * and binding again replaces what the previous floor left behind. The panel animations run on the
 * fixture's clock, so a test must advance time before it checks a finished state. Image checks
 * compare against the same skin keys the view is expected to use.
 */
#include "app/thread/ZQCPBCellTopView.h"

#include "app/cells/CellTestSupport.h"
#include "app/cells/ZQCLevelIconView.h"
#include "app/cells/ZQCMedalBannerView.h"
#include "app/items/ZQCPBTopViewItem.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCWindowSize.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes one word per delegate call into a single list, so a comparison with the whole list proves
// the order of the calls and also that no extra call was made.
struct PanelLog : ZQCPBCellTopViewDelegate {
    void favorPost() override { log.push_back("favor"); }
    void commentPost() override { log.push_back("comment"); }
    void reportPost() override { log.push_back("report"); }
    void managerPost() override { log.push_back("manage"); }
    void favoriteAndCommentBtnClicked() override { log.push_back("opening"); }
    void updateFavoriteAndCommentBtnStatus(bool expanded) override { log.push_back(expanded ? "open" : "closed"); }
    std::vector<std::string> log;
};

class PBCellTopViewTest : public zqtest::CellTest {
protected:
    // The settings are shared by the whole process, so they are reset before and after each test
    // to keep one test's values out of the next.
    PBCellTopViewTest() { ZQCSyncSettings::resetForTesting(); }
    ~PBCellTopViewTest() override { ZQCSyncSettings::resetForTesting(); }

    // The item carries only a name, a time and a floor number. Rights, level and marks keep their
    // defaults, and each test sets just the ones it is about.
    static std::shared_ptr<ZQCPBTopViewItem> floor(const std::string& number) {
        auto item = std::make_shared<ZQCPBTopViewItem>();
        item->nameShow = "作者";
        item->time = "3分钟前";
        item->iFloorNum = number;
        return item;
    }
    // The delegate is set before the bind, and the view is shown only once it has content, so the
    // frames that tests read belong to the bound floor.
    std::shared_ptr<ZQCPBCellTopView> bar(const std::shared_ptr<ZQCPBTopViewItem>& item) {
        auto view = ZQCPBCellTopView::create({0, 0, static_cast<double>(getZQCScreenWidth()), 45}, true);
        view->setDelegate(delegate_);
        view->bindData(item, 30);
        show(view);
        return view;
    }
    std::shared_ptr<PanelLog> delegate_ = std::make_shared<PanelLog>();
};

TEST_F(PBCellTopViewTest, FirstFloorHasNoNumberNorExpandButton) {
    auto first = bar(floor("1"));
    EXPECT_TRUE(first->floorNumLable()->isHidden());
    EXPECT_TRUE(first->favoriteAndCommentBtn()->isHidden());
    // With the number hidden, the time moves to the number's own x, so no gap is left in front of
    // it.
    EXPECT_EQ(first->timeLable()->frame().x(), first->floorNumLable()->frame().x());

    auto third = bar(floor("3"));
    EXPECT_FALSE(third->floorNumLable()->isHidden());
    EXPECT_EQ(third->floorNumLable()->text(), "第3楼");
    EXPECT_FALSE(third->favoriteAndCommentBtn()->isHidden());
    // With the number visible, the time starts 10 points after the number's right edge.
    EXPECT_EQ(third->timeLable()->frame().x(), third->floorNumLable()->frame().maxX() + 10);
    EXPECT_EQ(third->favoriteAndCommentBtn()->frame().maxX(), static_cast<double>(getZQCScreenWidth()) - 15);

    // The flag overrides the floor rule: floor 3 showed its button a moment ago and loses it at
    // the next layout, without a new bind.
    third->setShouldHideFavoriteAndCommentBtn(true);
    window_->layoutIfNeeded();
    EXPECT_TRUE(third->favoriteAndCommentBtn()->isHidden());
}

// The first panel button has one slot for several actions, and its image shows which one won. The
// rows combine rights to fix their precedence: starting the thread beats managing the forum, and a
// floor page takes away the manager's button but not the starter's.
TEST_F(PBCellTopViewTest, PanelFirstButtonFollowsTheUsersRights) {
    struct Case {
        const char* name;
        const char* floorNumber;
        const char* forumOwnerType;
        bool startedThread;
        bool wroteFloor;
        bool floorPage;
        const char* image;
    };
    const Case kCases[] = {
        {"starter on another's floor, even as manager", "4", "1", true, false, false, "icon_more_gag"},
        {"manager", "4", "2", false, false, false, "icon_floor_more_manage_n"},
        {"own floor, not a manager", "4", "", false, true, false, "icon_floor_more_delete_n"},
        {"anyone else", "4", "", false, false, false, "icon_floor_report"},
        {"manager on a floor page keeps report", "4", "1", false, false, true, "icon_floor_report"},
        {"starter on a floor page", "4", "", true, false, true, "icon_more_gag"},
        {"floor 1 never moderates here", "1", "1", false, false, false, "icon_floor_report"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto item = floor(c.floorNumber);
        item->forumOwnerType = c.forumOwnerType;
        item->currentUsrIsFloorOwner = c.startedThread;
        item->isCurrentUserAuthor = c.wroteFloor;
        // Each case gets a fresh view, so no image can be left over from the row before.
        auto view = ZQCPBCellTopView::create({0, 0, 768, 45}, true);
        // The floor page flag and the item are both in place before the panel is built, because
        // the button is chosen from them.
        view->setIsFloorPbCell(c.floorPage);
        view->bindData(item, 30);
        // Building the panel directly avoids the click and its animation, so the image can be read
        // without advancing the clock.
        view->setupFavoriteAndCommentView();
        EXPECT_EQ(view->firstPanelButton()->imageForState(ui::ControlState::Normal),
                  ZQCSkinImage::imageForKey(c.image));
    }
}

TEST_F(PBCellTopViewTest, ExpandButtonOpensAndClosesThePanelOnce) {
    auto item = floor("2");
    item->isFavoriate = true;
    auto view = bar(item);
    view->clickFavoriateAndCommentBtn();
    view->clickFavoriateAndCommentBtn(); // during the animation: ignored
    EXPECT_TRUE(view->isAnimate());
    // The extra 0.01 puts the clock just past the end of the animation.
    time_.advance(ZQCPBCellTopView::kAnimationDuration + 0.01);
    EXPECT_TRUE(view->btnExpanded());
    EXPECT_EQ(view->clickNum(), 1);
    const auto& button = view->favoriteAndCommentBtn()->frame();
    // The open panel is 225 wide and ends 4 points left of the button. With the button at x 700,
    // it would run from 471 to 696.
    EXPECT_EQ(view->favoriteAndCommentView()->frame(), ui::Rect(button.x() - 4 - 225, button.y(), 225, 40));
    EXPECT_EQ(view->favorBtn()->imageForState(ui::ControlState::Normal),
              ZQCSkinImage::imageForKey("icon_floor_more_mark_s"));
    // The title is the same for a floor already marked as favourite; only the icon tells the two
    // states apart.
    EXPECT_EQ(view->favorBtn()->titleForState(ui::ControlState::Normal), "收藏");

    // "收藏" asks the owner first, then closes the panel.
    view->addFavor();
    time_.advance(ZQCPBCellTopView::kAnimationDuration + 0.01);
    EXPECT_FALSE(view->btnExpanded());
    EXPECT_EQ(view->favoriteAndCommentView()->frame().width(), 0);
    // Two clicks gave a single "opening", since the second was ignored. Closing through the
    // favourite button adds "closed" but no further "opening".
    EXPECT_EQ(delegate_->log, (std::vector<std::string>{"opening", "open", "favor", "closed"}));

    // A new bind rebuilds the panel with the new floor's state.
    auto other = floor("3");
    view->bindData(other, 30);
    // The click count starts again at zero with the new floor, so the next click opens the panel
    // instead of being taken as a second one.
    EXPECT_EQ(view->clickNum(), 0);
    view->clickFavoriateAndCommentBtn();
    EXPECT_EQ(view->favorBtn()->imageForState(ui::ControlState::Normal),
              ZQCSkinImage::imageForKey("icon_floor_more_mark_n"));
    // This changes the icon of the panel already built, with no new bind.
    view->starredAnimated(true);
    EXPECT_EQ(view->favorBtn()->imageForState(ui::ControlState::Normal),
              ZQCSkinImage::imageForKey("icon_floor_more_mark_s"));
}

TEST_F(PBCellTopViewTest, DismissClosesAtOnceOrAfterTheRunningAnimation) {
    auto view = bar(floor("2"));
    view->clickFavoriateAndCommentBtn();
    time_.advance(1);
    // Clearing the log drops the entries from opening, so the later comparison sees only what the
    // dismissal reports.
    delegate_->log.clear();
    view->dismissFavoriteAndCommentView(true);
    // The expanded flag falls at once, while the width is checked as zero only after the clock has
    // moved on.
    EXPECT_FALSE(view->btnExpanded());
    time_.advance(1);
    EXPECT_EQ(view->favoriteAndCommentView()->frame().width(), 0);
    EXPECT_EQ(delegate_->log, (std::vector<std::string>{"closed"}));

    view->clickFavoriateAndCommentBtn();
    view->dismissFavoriteAndCommentView(false); // while opening: only the status is told
    time_.advance(1);
    // A dismissal during the opening does not turn the animation round: the panel still ends up
    // expanded.
    EXPECT_TRUE(view->btnExpanded());
}

TEST_F(PBCellTopViewTest, StarterMarkSitsAfterTheLastBadge) {
    auto item = floor("2");
    item->isFloorOwner = true;
    auto view = bar(item);
    ASSERT_TRUE(view->floorOwnerImageView());
    EXPECT_FALSE(view->floorOwnerImageView()->isHidden());
    EXPECT_EQ(view->floorOwnerImageView()->image(), ZQCSkinImage::imageForKey("icon_floor_host"));
    // No level, manager, sex or medal: right after the name.
    EXPECT_EQ(view->floorOwnerImageView()->frame().x(), view->nameLable()->frame().maxX() + 5);

    // Binding the same view again with a level adds a badge after the name, and the mark has to
    // move behind it.
    item->iUserLevel = "5";
    view->bindData(item, 30);
    EXPECT_EQ(view->floorOwnerImageView()->frame().x(), view->levelIconView()->frame().maxX() + 5);
    EXPECT_EQ(view->floorOwnerImageView()->frame().y(), view->levelIconView()->frame().y());

    auto other = floor("3");
    view->bindData(other, 30);
    // The view keeps the mark from the earlier floor, so binding a floor without one must hide it.
    EXPECT_TRUE(view->floorOwnerImageView()->isHidden());
}

} // namespace
