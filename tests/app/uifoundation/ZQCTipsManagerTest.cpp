/*
 * Checks the manager of one-time hints, which can appear over the screen, in a window of their own
 * or next to a list cell. A shown hint is remembered by name, and that mark survives a restart.
 * The tests count the layers in the window and move the clock on after hiding, because a layer
 * leaves with a delay. A cell hint goes through fixed steps: it is prepared with a priority, told
 * where its cell lies, and only then shown.
 */
#include "app/uifoundation/ZQCTipsManager.h"

#include "app/uifoundation/ScreenTestSupport.h"

#include <gtest/gtest.h>

namespace {

class TipsTest : public zqtest::ScreenTest {
protected:
    // The manager is shared by all tests, so a hint left showing or pending would reach into the
    // next one.
    TipsTest() { tips().resetForTesting(); }
    ~TipsTest() override { tips().resetForTesting(); }

    static ZQCTipsManager& tips() { return *ZQCTipsManager::sharedInstance(); }

    static std::shared_ptr<ui::View> tipView() { return ui::View::create({0, 0, 100, 40}); }

    // The views at the top of the window, above the screen.
    size_t layersInWindow() const { return window_->subviews().size(); }
};

TEST_F(TipsTest, ATipShowsOnceAndStaysShownAcrossARestart) {
    // The window already holds the screen's views, so layers are counted against this number.
    size_t before = layersInWindow();
    tips().showTip("signCalendarTips", ui::Point{10, 20});
    EXPECT_TRUE(tips().isTipShowing());
    EXPECT_EQ(layersInWindow(), before + 1);
    tips().hideTip();
    time_.advance(1);
    EXPECT_EQ(layersInWindow(), before);

    zqtest::AppTestHome::restart();
    // Clears what the manager holds in memory, so the mark checked next has to come from what was
    // stored.
    tips().resetForTesting();
    EXPECT_TRUE(tips().isTipShown("signCalendarTips"));
    tips().showTip("signCalendarTips", ui::Point{10, 20});
    EXPECT_FALSE(tips().isTipShowing());

    // Without a point or a view the call only marks the name as shown.
    tips().showTip("markedOnly");
    EXPECT_TRUE(tips().isTipShown("markedOnly"));
    EXPECT_EQ(layersInWindow(), before) << "marking shows nothing";
}

TEST_F(TipsTest, AShownScreenTipBlocksAnotherWithoutMarkingIt) {
    tips().showTip("first", tipView(), {5, 5});
    // The second hint is refused while the first is up. It stays unmarked, so it is not lost and
    // can still be shown later.
    tips().showTip("second", tipView(), {5, 5});
    EXPECT_FALSE(tips().isTipShown("second"));
    tips().hideTip();
    // Nothing was queued: hiding the first hint does not bring up the second.
    EXPECT_FALSE(tips().isTipShowing());
}

TEST_F(TipsTest, TopWindowTipsLieAboveOrBelowAlerts) {
    // The last argument picks the window's level: 2 puts it 10 above the alert level, and 1,
    // further down, puts it 10 below.
    tips().showTip("above", ui::Point{0, 0}, 2);
    ASSERT_NE(tips().topWindow(), nullptr);
    EXPECT_EQ(tips().topWindow()->windowLevel(), ui::Window::LevelAlert + 10);
    tips().hideTipInMainWindow();
    time_.advance(1);
    EXPECT_EQ(tips().topWindow(), nullptr);
    // The main window must be key again once the extra window is gone.
    EXPECT_TRUE(window_->isKeyWindow());

    tips().showTip("below", ui::Point{0, 0}, 1);
    EXPECT_EQ(tips().topWindow()->windowLevel(), ui::Window::LevelAlert - 10);
    tips().hideTip();
}

TEST_F(TipsTest, CellTipsCompeteByPriorityAndShowOnlyWellInsideTheScreen) {
    tips().prepareCellTip("tail", 2, "cell-a");
    tips().prepareCellTip("font", 3, "cell-b");
    // "font" with 3 beats "tail" with 2, and "bubble" with an equal 3 does not push it out, so at
    // the same priority the earlier one stays.
    tips().prepareCellTip("bubble", 3, "cell-c");
    EXPECT_TRUE(tips().isShowingTheCellTip("font"));

    // The pending hint is "font" for cell-b. This call has the wrong cell and the next one the
    // wrong name, so neither sets the point.
    tips().updateCellTip("font", {0, 300}, "cell-a");
    tips().updateCellTip("bubble", {0, 300}, "cell-b");
    tips().showCellTip(tipView(), {0, 0});
    EXPECT_FALSE(tips().isCellTipShowing()) << "other cell or name: the point stayed zero, too near the top";
    EXPECT_TRUE(tips().isShowingTheCellTip("font")) << "still pending";

    tips().updateCellTip("font", {0, 300}, "cell-b");
    tips().updatePointInCell("font", {4, 6}, "cell-b");
    auto view = tipView();
    tips().showCellTip(view, {0, 100});
    ASSERT_TRUE(tips().isCellTipShowing());
    // The cell's point and the point inside it are added and the offset is taken off: x is 0 + 4 -
    // 0 = 4, y is 300 + 6 - 100 = 206.
    EXPECT_EQ(view->frame().origin, (ui::Point{4, 206}));
    EXPECT_TRUE(tips().isTipShown("font"));

    tips().hideCellTip();
    EXPECT_FALSE(tips().isShowingTheCellTip("font"));
    tips().prepareCellTip("tail", 1, "cell-a");
    tips().hideCellTip();
    EXPECT_FALSE(tips().isTipShown("tail")) << "hiding drops a pending tip unmarked";
}

TEST_F(TipsTest, ScreenAndCellTipsNeverOrphanEachOthersLayer) {
    size_t before = layersInWindow();
    tips().showTip("screen", tipView(), {5, 5});
    tips().prepareCellTip("cell", 1, "row");
    tips().updateCellTip("cell", {0, 300}, "row");
    tips().showCellTip(tipView(), {0, 0});
    ASSERT_TRUE(tips().isCellTipShowing());
    // Each of the two hints has its own layer, so both can be up at once.
    EXPECT_EQ(layersInWindow(), before + 2);

    tips().hideCellTip();
    time_.advance(1);
    EXPECT_EQ(layersInWindow(), before + 1) << "the screen tip's dimmed layer stays while it shows";
    EXPECT_TRUE(tips().isTipShowing());
    tips().hideTip();
    time_.advance(1);
    EXPECT_EQ(layersInWindow(), before) << "and leaves with it";

    // The other order.
    tips().prepareCellTip("cell2", 1, "row");
    tips().updateCellTip("cell2", {0, 300}, "row");
    tips().showCellTip(tipView(), {0, 0});
    tips().showTip("screen2", tipView(), {5, 5});
    // This time the screen's hint goes first, and the one layer left must be that of the cell's
    // hint.
    tips().hideTip();
    time_.advance(1);
    EXPECT_EQ(layersInWindow(), before + 1);
    tips().hideCellTip();
    time_.advance(1);
    EXPECT_EQ(layersInWindow(), before);
}

} // namespace
