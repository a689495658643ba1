/*
 * Checks pull-to-refresh first as bare rules, then on a live table. The rule tests pass a state,
 * an offset and a dragging flag to static functions and compare the state that comes back, so they
 * need no view. The fixture then makes a paired top and bottom control for one table, and the
 * tests drive them by trigger, content offset or simulated drag, reading state, inset and the
 * number of action calls. Animated scrolls show their final offset only after time_ has been
 * advanced.
 */
#include "app/widgets/ZQCPullToRefreshViews.h"
#include "app/widgets/ZQCScrollPullToRefresh.h"
#include "support/UiTestFixture.h"

#include "platform/ui/lists/TableView.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Pull = ZQCScrollPullToRefresh;

TEST(ZQCScrollPullToRefreshRules, PullDownMachineFollowsTheOffset) {
    // Top inset 0: pulling starts below 0 and arms past -60.
    struct Step {
        const char* name;
        uint32_t state;
        double y;
        bool dragging;
        uint32_t next;
    } const kSteps[] = {
        {"first event at rest", 0, 0, false, Pull::kIdle},
        {"pulled 30 while dragging", Pull::kIdle, -30, true, Pull::kPulling},
        {"past the threshold", Pull::kPulling, -61, true, Pull::kArmed},
        {"armed does not arm from idle", Pull::kIdle, -61, true, Pull::kIdle},
        {"back above the threshold", Pull::kArmed, -40, true, Pull::kPulling},
        {"released while armed", Pull::kArmed, -70, false, Pull::kLoading},
        {"released while pulling stays", Pull::kPulling, -30, false, Pull::kPulling},
        {"back to rest", Pull::kPulling, 0, false, Pull::kIdle},
        {"loading ignores scrolling", Pull::kLoading, 0, true, Pull::kLoading},
    };
    // The rows are independent, since the current state is an argument. Idle at -61 stays idle:
    // the pull has to be seen between 0 and -60 first, and arming then starts from kPulling.
    for (const auto& s : kSteps) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(Pull::nextPullDownState(s.state, s.y, 0, s.dragging), s.next);
    }
    // A top inset of 64 moves both edges up by it.
    EXPECT_EQ(Pull::nextPullDownState(Pull::kIdle, -94, 64, true), Pull::kPulling);
    // The arming edge is now -60 - 64 = -124, and -125 lies one point past it.
    EXPECT_EQ(Pull::nextPullDownState(Pull::kPulling, -125, 64, true), Pull::kArmed);
    // With this inset -64 is the rest position, so the pull ends there and not at 0.
    EXPECT_EQ(Pull::nextPullDownState(Pull::kPulling, -64, 64, false), Pull::kIdle);
}

TEST(ZQCScrollPullToRefreshRules, PullUpArmsOnlyPastTheEndWhileDragging) {
    // Content 1000 high in a 400-point view: A = 600, B = -600.
    struct Step {
        const char* name;
        uint32_t state;
        double y;
        bool dragging;
        uint32_t next;
    } const kSteps[] = {
        {"scrolling in the middle", 0, 300, true, Pull::kIdle},
        {"past the end while dragging", Pull::kIdle, 601, true, Pull::kArmed},
        {"past the end without a finger", Pull::kIdle, 650, false, Pull::kIdle},
        {"released while armed", Pull::kArmed, 620, false, Pull::kLoading},
        {"back below A disarms", Pull::kArmed, 500, true, Pull::kIdle},
    };
    // Letting go starts a load only from kArmed: 620 without a finger loads from there, while 650
    // without a finger leaves kIdle as it is.
    for (const auto& s : kSteps) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(Pull::nextPullUpState(s.state, s.y, 600, -600, s.dragging), s.next);
    }
    // A short table (content 100 in 400) must be pulled up by 300 first.
    EXPECT_EQ(Pull::nextPullUpState(Pull::kIdle, 200, -300, 300, true), Pull::kIdle);
    // Here A = 100 - 400 = -300 and B = 300. The offset has to exceed both limits: 200 passes A
    // but not B, 301 passes both. For the long table B is -600, so A decides.
    EXPECT_EQ(Pull::nextPullUpState(Pull::kIdle, 301, -300, 300, true), Pull::kArmed);
}

// One table 400 points high with both controls made for it. A control joins the table only once a
// test gives it an action handler.
class ZQCScrollPullToRefreshTest : public zqtest::UiTest {
protected:
    ZQCScrollPullToRefreshTest() {
        table_ = ui::TableView::create(ui::Rect(0, 0, 320, 400), ui::TableViewStyle::Plain);
        // A 1000-point header gives the table its content.
        table_->setTableHeaderView(ui::View::create(ui::Rect(0, 0, 320, 1000)));
        window_->addSubview(table_);
        down_ = Pull::create(Pull::Position::Top, table_);
        up_ = Pull::create(Pull::Position::Bottom, table_);
        // Paired controls answer for each other: while down_ loads, up_->isRefreshing() is true as
        // well.
        Pull::pair(down_, up_);
    }

    std::shared_ptr<ui::TableView> table_;
    std::shared_ptr<Pull> down_;
    std::shared_ptr<Pull> up_;
    int downCalls_ = 0;
    int upCalls_ = 0;
};

// A refresh started by program and stopped while its header is still open
// scrolls the list back to its top: no empty band stays above the rows.
TEST_F(ZQCScrollPullToRefreshTest, StoppingAnOpenHeaderScrollsBackToTheTop) {
    down_->setActionHandler([this] { ++downCalls_; });
    down_->triggerRefresh();
    // The header opens by an animated scroll, so the offset reaches -60, the header's height, only
    // after time has passed.
    time_.advance(1);
    ASSERT_EQ(table_->contentOffset().y, -60);
    down_->stopAnimating();
    time_.advance(1);
    EXPECT_EQ(table_->contentInset().top, 0);
    EXPECT_EQ(table_->contentOffset().y, 0);
    EXPECT_EQ(down_->state(), Pull::kIdle);

    // A list the reader has scrolled down meanwhile stays where it is.
    down_->triggerRefresh();
    time_.advance(1);
    table_->setContentOffset({0, 300});
    down_->stopAnimating();
    time_.advance(1);
    EXPECT_EQ(table_->contentOffset().y, 300);
}

TEST_F(ZQCScrollPullToRefreshTest, TriggeredRefreshHoldsTheHeaderOpenUntilStopped) {
    down_->setActionHandler([this] { ++downCalls_; });
    EXPECT_EQ(down_->superview(), table_);
    EXPECT_EQ(down_->frame(), ui::Rect(0, -60, 320, 60));
    // Moving away and back gives the control scroll events to settle on, and the last one, at
    // offset 0, leaves it idle.
    table_->setContentOffset({0, 10});
    table_->setContentOffset({0, 0});
    EXPECT_EQ(down_->state(), Pull::kIdle);

    down_->triggerRefresh();
    EXPECT_EQ(downCalls_, 1) << "the action runs before the scroll";
    EXPECT_EQ(down_->refreshHeaderView()->currentState(), ZQCPullToRefreshBaseView::kLoading);
    EXPECT_TRUE(down_->isRefreshing());
    EXPECT_TRUE(up_->isRefreshing());
    time_.advance(1);
    EXPECT_EQ(table_->contentOffset().y, -60);
    EXPECT_EQ(table_->contentInset().top, 60);

    down_->triggerRefresh();
    EXPECT_EQ(downCalls_, 1) << "already loading";

    // Scrolling up during the refresh closes the header gradually.
    table_->setContentOffset({0, -20});
    // While loading, the top inset follows the offset down from 60: at -20 it is 20, and at 50 it
    // is 0 rather than negative.
    EXPECT_EQ(table_->contentInset().top, 20);
    table_->setContentOffset({0, 50});
    EXPECT_EQ(table_->contentInset().top, 0);
    EXPECT_EQ(down_->state(), Pull::kLoading) << "no state changes while refreshing";

    down_->stopAnimating();
    // The second stop meets a control that is already idle and must change nothing.
    down_->stopAnimating();
    EXPECT_EQ(down_->state(), Pull::kIdle);
    EXPECT_FALSE(down_->isRefreshing());
    EXPECT_EQ(table_->contentInset().top, 0);
}

TEST_F(ZQCScrollPullToRefreshTest, ReleasingPastTheThresholdRefreshesOnce) {
    down_->setActionHandler([this] { ++downCalls_; });
    table_->setContentOffset({0, 0});
    // The finger travels 340 points down, far more than the 60 that arm the header, and then
    // lifts. The many offsets on the way must still lead to a single call.
    touches_.drag({160, 50}, {160, 390}, 20, 0.5);
    time_.advance(2);
    EXPECT_EQ(downCalls_, 1);
    EXPECT_EQ(down_->state(), Pull::kLoading);
    EXPECT_EQ(table_->contentInset().top, 60);

    down_->stopAnimating();
    // Only 20 points this time, so the pull never arms and the release has nothing to start.
    touches_.drag({160, 50}, {160, 70}, 4, 0.1);
    time_.advance(2);
    EXPECT_EQ(downCalls_, 1) << "a short pull goes back to idle";
    EXPECT_EQ(down_->state(), Pull::kIdle);
}

TEST_F(ZQCScrollPullToRefreshTest, PullUpLoadsAtTheEndAndIsTheTableFooter) {
    up_->setActionHandler([this] { ++upCalls_; });
    EXPECT_EQ(table_->tableFooterView(), up_);
    auto footer = up_->refreshFooterView();
    EXPECT_EQ(footer->indicatorLabel()->text(), ZQCPullToRefreshFooterView::kLoadingText);

    table_->setContentOffset({0, 100});
    EXPECT_EQ(up_->state(), Pull::kIdle);
    EXPECT_TRUE(footer->indicatorLabel()->isHidden());
    // The control is itself the table's footer, so the last offset is read from the content size
    // instead of being taken as 1000 - 400 = 600.
    double end = table_->contentSize().height - 400;
    table_->setContentOffset({0, end});
    touches_.drag({160, 350}, {160, 150}, 10, 0.5);
    time_.advance(2);
    EXPECT_EQ(upCalls_, 1);
    EXPECT_TRUE(up_->isLoadingFlag());

    // The load of one direction keeps the other still.
    down_->setActionHandler([this] { ++downCalls_; });
    table_->setContentOffset({0, -100});
    EXPECT_EQ(downCalls_, 0);
    up_->stopAnimating();
    EXPECT_FALSE(up_->isRefreshing());
}

TEST_F(ZQCScrollPullToRefreshTest, HiddenOrRemovedDirectionsCannotStayLoading) {
    // No handler has been set yet, so there is no installed view to take out.
    down_->setActionHandler(nullptr);
    EXPECT_EQ(down_->superview(), nullptr) << "removing what was never installed does nothing";

    down_->setActionHandler([this] { ++downCalls_; });
    down_->setShowsPullToRefresh(false);
    down_->triggerRefresh();
    EXPECT_EQ(downCalls_, 0) << "a hidden direction changes no state";
    down_->setShowsPullToRefresh(true);

    down_->triggerRefresh();
    EXPECT_EQ(downCalls_, 1);
    // Clearing the handler takes the control away during its load. It has to end the load and give
    // back the inset, or the table would keep a gap with nothing left to close it.
    down_->setActionHandler(nullptr);
    EXPECT_FALSE(down_->isRefreshing()) << "removal ends the load";
    EXPECT_EQ(table_->contentInset().top, 0);
    down_->triggerRefresh();
    EXPECT_EQ(down_->state(), Pull::kIdle) << "no action: triggering cannot enter loading";

    down_->setActionHandler([this] { ++downCalls_; });
    down_->triggerRefresh();
    EXPECT_EQ(downCalls_, 2) << "installed again, it works again";
}

} // namespace
