/*
 * Checks the parts around the floors of a thread page: the navigation buttons, the foldable strip
 * under the title, the view mode behind the menu and the button images, the reading mark and the
 * failure page. The threads are opened by command, so the page's tasks are registered with the
 * message manager in SetUp() before any test runs. Tests then call the screen's methods or tap its
 * title, and advance the clock where a change is animated or delayed. Visitor mode is a shared
 * setting, and the test that turns it on also turns it off.
 */
#include "app/thread/ZQCPBViewController.h"

#include "app/thread/ThreadScreenFixture.h"

#include "app/items/ZQCPBCellItem.h"
#include "app/items/ZQCPBListItem.h"
#include "app/messageconfig/ZQCPbMessageDataConfig.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/thread/ZQCPBModel.h"
#include "app/thread/ZQCPBMoreController.h"
#include "app/thread/ZQCPBTopView.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using peer::SampleForum;

class ZQCPBViewControllerChromeTest : public zqtest::ThreadScreenFixture {
protected:
    // The fixture is set up first and the tasks are registered after it, so that the open command
    // finds them when a test sends it.
    void SetUp() override {
        zqtest::ThreadScreenFixture::SetUp();
        ZQCPBViewController::registerTasks(*MXPMessageManager::sharedInstance());
    }
    // The screen is released before the fixture is taken down, because the fixture's members are
    // what the screen was opened in.
    void TearDown() override {
        screen_.reset();
        zqtest::ThreadScreenFixture::TearDown();
    }

    // Opens a sample thread by its command, as a forum page does.
    void openThread() {
        screen_ = openFirstThreadByCommand();
        ASSERT_TRUE(screen_);
        // Layout is forced here because the tests read frames straight after opening.
        window_->layoutIfNeeded();
    }

    // Counts the marks over the whole list instead of looking at one floor, so a mark left behind
    // on an old floor shows up as 2. Entries that are not floors are skipped.
    size_t markedFloors() const {
        size_t marked = 0;
        for (const auto& entry : *screen_->pbModel()->pbListItem()->items) {
            if (auto floor = entry.objectAs<ZQCPBCellItem>(); floor && floor->isFavoriate)
                ++marked;
        }
        return marked;
    }

    std::shared_ptr<ZQCPBViewController> screen_;
};

// With both buttons the more button starts at 46 in a container 78 wide, which leaves 32 for it.
// Without it the container shrinks to 46, the place where the more button would have begun.
TEST_F(ZQCPBViewControllerChromeTest, TheBarOffersTheMoreButtonOnlyToALoggedInUser) {
    openThread();
    ASSERT_TRUE(screen_->floorButton());
    ASSERT_TRUE(screen_->pbMoreButton());
    EXPECT_EQ(screen_->floorButton()->frame().x(), 0);
    EXPECT_EQ(screen_->pbMoreButton()->frame().x(), 46);
    EXPECT_EQ(screen_->pbMoreButton()->superview()->frame().width(), 78);

    ZQCAccountSettings::sharedSettings()->setVisitorMode(true);
    // The bar is laid out again after the switch to visitor mode. The more button must then be
    // gone altogether, not just hidden, since the getter is expected to give null.
    screen_->layoutNavigationBar();
    EXPECT_FALSE(screen_->pbMoreButton());
    EXPECT_EQ(screen_->floorButton()->superview()->frame().width(), 46);
    ZQCAccountSettings::sharedSettings()->setVisitorMode(false);
}

// Folds the strip, unfolds it and folds it again. Each tap must change four things together: the
// flag, the strip's visibility, the table's place and the arrow image.
TEST_F(ZQCPBViewControllerChromeTest, TheStripOpensWithTheFirstHeaderAndTheTitleFoldsIt) {
    openThread();
    auto strip = screen_->getTopViewBG();
    ASSERT_TRUE(strip) << "opened by the first thread header of a page not opened from the forum page";
    EXPECT_TRUE(screen_->showTopViewBool());
    EXPECT_FALSE(strip->isHidden());
    EXPECT_EQ(strip->frame().height(), 44);
    // The label is found by its tag, so the tag has to stay the same wherever the strip is built.
    const auto label = std::dynamic_pointer_cast<ui::Label>(strip->viewWithTag(4002));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), std::string(SampleForum::kForumName) + "吧");
    // A copy of the table's frame while the strip is open, which the later positions are measured
    // against.
    const auto open = screen_->pbTableView()->frame();

    tap(*screen_->pbTitleView());
    time_.advance(1);
    EXPECT_FALSE(screen_->showTopViewBool());
    EXPECT_TRUE(strip->isHidden());
    // The table moves up by 44, exactly the height of the strip, so no gap is left where the strip
    // was.
    EXPECT_EQ(screen_->pbTableView()->frame().y(), open.y() - 44);
    EXPECT_EQ(screen_->pbTitleImageView()->image(), ZQCSkinImage::imageForKey("icon_nav_down"));

    tap(*screen_->pbTitleView());
    time_.advance(1);
    EXPECT_TRUE(screen_->showTopViewBool());
    EXPECT_FALSE(strip->isHidden());
    EXPECT_EQ(screen_->pbTableView()->frame(), open) << "the two moves cancel";
    EXPECT_EQ(screen_->pbTitleImageView()->image(), ZQCSkinImage::imageForKey("icon_nav_up"));

    // A later header never opens a strip the reader folded shut.
    tap(*screen_->pbTitleView());
    time_.advance(1);
    // Hands the page its header again, as a later load would, while the strip is folded.
    screen_->setPBThemeView(screen_->pbModel());
    time_.advance(1);
    EXPECT_TRUE(strip->isHidden());
}

// The status is either a whole mode or a switch on the current one, so each case sets the mode
// before it as well as the status.
TEST_F(ZQCPBViewControllerChromeTest, TheViewModeFollowsTheStatusBits) {
    openThread();
    struct Case {
        int64_t before;
        int64_t status;
        int64_t mode;
        bool descending;
        const char* floorImage;
    };
    // Statuses 1, 3 and 4 become the mode directly. Status 2 adds the starter bit and keeps the
    // order: from 4 it gives 6, still descending, and from 1 it gives 3. The floor button shows
    // its selected image when the bit with value 2 is in the new mode.
    const Case kCases[] = {
        {4, 1, 1, false, "icon_host_pb_bar"},   {1, 4, 4, true, "icon_host_pb_bar"},
        {4, 3, 3, false, "icon_host_pb_bar_s"}, {4, 2, 6, true, "icon_host_pb_bar_s"},
        {1, 2, 3, false, "icon_host_pb_bar_s"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.status);
        screen_->setPbViewMode(c.before);
        // The menu starts with the order that belongs to the earlier mode, so a change of
        // direction has to be made by setPBStatus().
        screen_->pbMoreController()->setIsDescendScan((c.before & 4) != 0);
        screen_->setPBStatus(c.status);
        EXPECT_EQ(screen_->pbViewMode(), c.mode);
        // The page and its model keep separate copies of the mode, and both have to change
        // together.
        EXPECT_EQ(screen_->pbModel()->pbViewMode(), c.mode);
        EXPECT_EQ(screen_->pbMoreController()->isDescendScan(), c.descending);
        EXPECT_EQ(screen_->floorButton()->currentImage(), ZQCSkinImage::imageForKey(c.floorImage));
    }
}

// Plays the mark's moves in the order the page makes them: take the old mark off, put the new one
// on, and undo both when the change is refused. One mark must remain after each full move.
TEST_F(ZQCPBViewControllerChromeTest, OneFloorCarriesTheReadingMark) {
    openThread();
    const auto& items = *screen_->pbModel()->pbListItem()->items;
    std::vector<std::string> floors;
    for (const auto& entry : items)
        if (auto floor = entry.objectAs<ZQCPBCellItem>())
            floors.push_back(floor->iPostID.value_or(""));
    // Three floors are needed because the test moves the mark from the second to the third.
    ASSERT_GE(floors.size(), 3u);
    // What a floor's mark button does: the marked floor gives the mark up,
    // the tapped one takes it.
    for (const auto& postID : {floors[1], floors[2]}) {
        screen_->showTheUnStarredFloor(nullptr, false);
        screen_->setTheFloorStarred(postID);
        EXPECT_EQ(markedFloors(), 1u);
        EXPECT_TRUE(screen_->pbCellItemWithPostId(postID)->isFavoriate);
        // The floor keeps the flag a second time in its top view item, and the two must agree.
        EXPECT_TRUE(screen_->pbCellItemWithPostId(postID)->topViewItem->isFavoriate);
    }
    // A refused store puts the mark back where it was.
    screen_->setPreviousStarredFloorId(floors[1]);
    // After the loop the mark is on the third floor. This call takes it off there, and the next
    // one gives it to the floor remembered as the previous one, which is why that id is set first.
    screen_->restoreTheUnstarredFloor(floors[2], true);
    screen_->restoreThePreviousStarredFloorAnimated(true);
    EXPECT_EQ(markedFloors(), 1u);
    EXPECT_TRUE(screen_->pbCellItemWithPostId(floors[1])->isFavoriate);
    // A post id that names no floor leaves the list alone.
    screen_->setTheFloorStarred("no-such-post");
    EXPECT_EQ(markedFloors(), 1u);
}

TEST_F(ZQCPBViewControllerChromeTest, TheFailurePageShowsTheMessageOrOffersARefresh) {
    // A thread the sample forum does not have.
    ZQCPbMessageDataConfig::openThread(navigation_, "1");
    time_.advance(1);
    screen_ = std::dynamic_pointer_cast<ZQCPBViewController>(navigation_->topViewController());
    ASSERT_TRUE(screen_);
    // The test waits for the failed load to end, so that its own result cannot overwrite the
    // messages set by hand below.
    ASSERT_TRUE(waitFor([&] { return !screen_->pbModel()->isLoadingData(); }));
    time_.advance(1);
    struct Case {
        std::optional<std::string> message;
        std::string shown;
        bool button;
    };
    // A missing message and an empty one are treated alike: the general text appears with the
    // refresh button. A message from the server replaces that text and hides the button, as
    // loading again would not bring the thread back.
    const Case kCases[] = {
        {std::nullopt, "网络出错了！请点击按钮重新刷新", true},
        {"", "网络出错了！请点击按钮重新刷新", true},
        {"该贴已被删除", "该贴已被删除", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.shown);
        screen_->updateNodatahintViewStatus(c.message);
        const auto& page = screen_->nodataHintView();
        ASSERT_TRUE(page);
        EXPECT_FALSE(page->isHidden());
        EXPECT_EQ(page->hintSubLabel()->text(), c.shown);
        EXPECT_EQ(!page->hintButton()->isHidden(), c.button);
    }
}

} // namespace
