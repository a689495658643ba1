/*
 * Checks the layout of a table cell with two half-width buttons, and that its taps reach a
 * delegate. The expected frames depend on the screen width, which is shared state: a test that
 * changes the screen profile resets Resolutions before it creates the cell.
 */
#include "app/thread/ZQCToLoadMoreCell.h"

#include "app/cells/CellTestSupport.h"
#include "app/utils/ZQCWindowSize.h"
#include "mxp/ui/Resolutions.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/view/Screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct LoadTaps : ZQCToLoadMoreCellDelegate {
    void loadToTop() override { log.push_back("top"); }
    void loadPre() override { log.push_back("pre"); }
    // Keeps the calls in order, so one comparison shows which button made which call and that
    // neither called twice.
    std::vector<std::string> log;
};

class ToLoadMoreCellTest : public zqtest::CellTest {
protected:
    // Runs after each test, so that a width set up by one does not reach the next through
    // Resolutions.
    ~ToLoadMoreCellTest() override { Resolutions::resetForTesting(); }
};

TEST_F(ToLoadMoreCellTest, TwoHalfWidthButtonsWithDividerAndBottomLine) {
    auto cell = ZQCToLoadMoreCell::createWithZQCStyle(0);
    const double w = static_cast<double>(getZQCScreenWidth());
    // Halved before the conversion to double, to match the cell's whole-point halves.
    const double half = static_cast<double>(getZQCScreenWidth() / 2);
    const double hairline = ui::Screen::main().hairline();
    EXPECT_EQ(cell->reuseIdentifier(), "DownloadMoreCell");
    EXPECT_EQ(cell->loadToTopBtn()->frame(), ui::Rect(0, 0, half, 50));
    EXPECT_EQ(cell->loadPreBtn()->frame(), ui::Rect(half, 0, half, 50));
    EXPECT_EQ(cell->loadToTopBtn()->titleForState(ui::ControlState::Normal), "返回顶部");
    EXPECT_EQ(cell->loadPreBtn()->titleForState(ui::ControlState::Normal), "载入之前的贴子");
    EXPECT_EQ(cell->dividerView()->frame(), ui::Rect(half, 14, hairline, 21));
    EXPECT_EQ(cell->bottomLineView()->frame(), ui::Rect(15, 50 - hairline, w, hairline));
}

TEST_F(ToLoadMoreCellTest, OddWidthLeavesOnePointUncovered) {
    ui::Screen::setMainProfile({"pad", {767, 1024}, 1, ui::UserInterfaceIdiom::Pad});
    Resolutions::resetForTesting();
    auto cell = ZQCToLoadMoreCell::createWithStyle(ui::TableViewCellStyle::Default);
    EXPECT_EQ(cell->loadToTopBtn()->frame().width(), 383);
    // Both halves are 383 points, so the second ends at 383 + 383 = 766, one short of 767.
    EXPECT_EQ(cell->loadPreBtn()->frame().maxX(), 766);
}

TEST_F(ToLoadMoreCellTest, TapsReachTheDelegateWhenThereIsOne) {
    auto cell = ZQCToLoadMoreCell::createWithZQCStyle(0);
    cell->loadToTopBtn()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside); // no delegate: nothing
    auto taps = std::make_shared<LoadTaps>();
    cell->setDelegate(taps);
    cell->loadToTopBtn()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    cell->loadPreBtn()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(taps->log, (std::vector<std::string>{"top", "pre"}));
    // The test gives up its own reference here. The last tap has no expectation beyond returning
    // normally.
    taps.reset();
    cell->loadPreBtn()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
}

} // namespace
