/*
 * Feeds pans and toggles to a side bar and checks where it comes to rest, whether it is hidden and
 * which hooks it sends. The bar slides along x between 768, closed, and 506, open. A pan goes
 * through Began, Changed and an end state, after which the bar animates to one of the two rest
 * positions, so the clock has to move on before the result is read. The subclass records the shown
 * and hidden hooks in the order they arrive.
 */
#include "app/uifoundation/ZQCSlideChildViewController.h"

#include "app/uifoundation/ScreenTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using State = ui::GestureRecognizerState;

class HookedSideBar : public ZQCSlideChildViewController {
public:
    static std::shared_ptr<HookedSideBar> create() { return std::shared_ptr<HookedSideBar>(new HookedSideBar()); }
    void sidebarDidShown() override { hooks.push_back("shown"); }
    void sidebarDidHide() override { hooks.push_back("hidden"); }
    std::vector<std::string> hooks;

private:
    HookedSideBar() : ZQCSlideChildViewController(1, 0) {}
};

class SideBarTest : public zqtest::ScreenTest {
protected:
    SideBarTest() {
        bar_ = HookedSideBar::create();
        window_->addSubview(bar_->view());
        // The rest positions follow from this width: closed is its right edge, open is 262 to the
        // left of it.
        bar_->view()->setFrame({0, 0, 768, 1024});
    }

    double barX() const { return bar_->contentView()->frame().origin.x; }

    // A pan from x = 500 to `endX`, settled.
    void pan(double endX, State end = State::Ended) {
        bar_->panDetected(State::Began, {500, 300});
        bar_->panDetected(State::Changed, {endX, 300});
        bar_->panDetected(end, {endX, 300});
        time_.advance(1);
    }

    static constexpr double kClosed = 768;
    static constexpr double kOpen = 768 - 262;
    std::shared_ptr<HookedSideBar> bar_;
};

// Pans start at x = 500, so 459 means 41 to the left. From closed, more than 40 to the left opens
// the bar and exactly 40 does not. From open, 29 to the right springs back and 30 closes. Not
// moving at all closes an open bar, and so does 40 to the left, while 41 keeps it open.
TEST_F(SideBarTest, PansOpenAndCloseByHowFarTheyWent) {
    EXPECT_EQ(bar_->slideLength(), 262);
    EXPECT_TRUE(bar_->view()->isHidden());
    struct Case {
        const char* name;
        bool startOpen;
        double endX;
        bool open;
    };
    const Case kCases[] = {
        {"closed, 41 left", false, 459, true}, {"closed, 40 left", false, 460, false},
        {"open, 29 right", true, 529, true},   {"open, 30 right", true, 530, false},
        {"open, no move", true, 500, false},   {"open, 40 left", true, 460, false},
        {"open, 41 left", true, 459, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        bar_->setSidebarOriginX(c.startOpen ? kOpen : kClosed);
        pan(c.endX);
        EXPECT_EQ(barX(), c.open ? kOpen : kClosed);
        EXPECT_EQ(bar_->view()->isHidden(), !c.open);
        EXPECT_FALSE(bar_->isMoving());
        // Hooks pile up over the cases, so only the latest one is compared.
        EXPECT_EQ(bar_->hooks.back(), c.open ? "shown" : "hidden");
    }
}

// The bar stops at its limits: 200 to the right leaves it at 768, and 400 to the left would give
// 368 but stops at 506.
TEST_F(SideBarTest, DraggingStaysBetweenOpenAndClosed) {
    bar_->panDetected(State::Began, {500, 300});
    bar_->panDetected(State::Changed, {700, 300});
    EXPECT_EQ(barX(), kClosed);
    bar_->panDetected(State::Changed, {100, 300});
    EXPECT_EQ(barX(), kOpen);

    bar_->hooks.clear();
    // Cancelling closes the bar although it was dragged fully open, a distance that would have
    // kept it open with Ended.
    bar_->panDetected(State::Cancelled, {100, 300});
    time_.advance(1);
    EXPECT_EQ(barX(), kClosed);
    EXPECT_TRUE(bar_->hooks.empty()) << "a cancelled pan sends no hook";
}

TEST_F(SideBarTest, ToggleAnimatesBetweenTheRestStates) {
    bar_->showHideSidebar();
    // The slide must be over within 0.31 seconds, before the next toggle is sent.
    time_.advance(0.31);
    EXPECT_EQ(barX(), kOpen);
    EXPECT_TRUE(bar_->isSidebarShown());
    bar_->showHideSidebar();
    time_.advance(0.31);
    EXPECT_EQ(barX(), kClosed);
    EXPECT_EQ(bar_->hooks, (std::vector<std::string>{"shown", "hidden"}));
}

} // namespace
