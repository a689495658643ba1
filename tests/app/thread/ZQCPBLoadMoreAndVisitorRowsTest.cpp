/*
 * These tests cover two button rows of the thread list, one for loading more and one asking a
 * visitor to log in. Each row is created on its own, without a table, and checked through its
 * button's title, frame and images. Taps are sent straight to the button and counted by a delegate
 * that serves both rows.
 */
#include "app/thread/ZQCPBLoadMoreCell.h"
#include "app/thread/ZQCPBVisitorCell.h"

#include "app/cells/CellTestSupport.h"
#include "app/utils/ZQCWindowSize.h"
#include "mxp/ui/Resolutions.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/view/Screen.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// One object listens to both rows but keeps separate counts, so a tap that reached the wrong
// callback would show up.
struct RowTaps : ZQCPBLoadMoreCellDelegate, ZQCPBVisitorCellDelegate {
    void pbLoadMoreCellTouched() override { ++loadMore; }
    void pbVisitorCellTouched() override { ++visitor; }
    int loadMore = 0;
    int visitor = 0;
};

class PBLoadMoreAndVisitorRowsTest : public zqtest::CellTest {
protected:
    // Screen measurements are kept between tests, so they are reset here in case a test changed
    // the screen profile.
    ~PBLoadMoreAndVisitorRowsTest() override { Resolutions::resetForTesting(); }

    static void tap(ui::Button& button) { button.sendActionsForControlEvents(ui::ControlEvent::TouchUpInside); }
};

TEST_F(PBLoadMoreAndVisitorRowsTest, TheLoadMoreRowStartsLoadingAndSwitchesBetweenItsTwoStates) {
    auto cell = ZQCPBLoadMoreCell::createWithStyle(ui::TableViewCellStyle::Default);
    EXPECT_EQ(cell->reuseIdentifier(), "LoadingPageCell");
    EXPECT_TRUE(cell->isLoading()) << "a new row reads as loading before any request";
    EXPECT_EQ(cell->loadNextPageBtn()->titleForState(ui::ControlState::Normal), "正在加载...");
    EXPECT_EQ(cell->loadNextPageBtn()->frame(), ui::Rect(0, 0, static_cast<double>(getZQCScreenWidth()), 44));
    // The height does not depend on the object or the table, so null is accepted for both, and it
    // equals the height of the button.
    EXPECT_EQ(ZQCPBLoadMoreCell::tableViewRowHeightForObject(nullptr, nullptr), 44);

    cell->setNoMoreStatus();
    EXPECT_FALSE(cell->isLoading());
    EXPECT_EQ(cell->loadNextPageBtn()->titleForState(ui::ControlState::Normal), "暂无更多");
    cell->setLoadingStatus();
    EXPECT_TRUE(cell->isLoading());
    EXPECT_EQ(cell->loadNextPageBtn()->titleForState(ui::ControlState::Normal), "正在加载...");
}

TEST_F(PBLoadMoreAndVisitorRowsTest, TapsReachOnlyALiveDelegate) {
    auto more = ZQCPBLoadMoreCell::createWithStyle(ui::TableViewCellStyle::Default);
    auto visitor = ZQCPBVisitorCell::createWithStyle(ui::TableViewCellStyle::Default);
    tap(*more->loadNextPageBtn()); // no delegate: nothing
    tap(*visitor->loginButton());
    auto taps = std::make_shared<RowTaps>();
    more->setDelegate(taps);
    visitor->setDelegate(taps);
    tap(*more->loadNextPageBtn());
    tap(*visitor->loginButton());
    EXPECT_EQ(taps->loadMore, 1);
    EXPECT_EQ(taps->visitor, 1);
    // This drops the only reference the test holds, so the counts can no longer be read. The last
    // two taps pass simply by not crashing.
    taps.reset();
    tap(*more->loadNextPageBtn()); // the delegate has gone: nothing
    tap(*visitor->loginButton());
}

TEST_F(PBLoadMoreAndVisitorRowsTest, TheLoginButtonKeepsFortyPointsEachSideOfTheScreen) {
    // The order matters: first the new profile, then the reset that makes the measurements follow
    // it, and then the cell, whose button frame is taken from them.
    ui::Screen::setMainProfile({"pad", {768, 1024}, 2, ui::UserInterfaceIdiom::Pad});
    Resolutions::resetForTesting();
    auto cell = ZQCPBVisitorCell::createWithStyle(ui::TableViewCellStyle::Default);
    EXPECT_EQ(cell->reuseIdentifier(), "VisitorCell");
    // On a screen 768 wide, 40 points on each side leave 768 - 80 = 688 for the button, which ends
    // at 728.
    EXPECT_EQ(cell->loginButton()->frame(), ui::Rect(40, 15, 688, 40));
    EXPECT_EQ(cell->loginButton()->titleForState(ui::ControlState::Normal), "登录查看更多");
    EXPECT_TRUE(cell->loginButton()->backgroundImageForState(ui::ControlState::Normal));
    EXPECT_TRUE(cell->loginButton()->backgroundImageForState(ui::ControlState::Highlighted));
}

} // namespace
