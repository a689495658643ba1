/*
 * Drives a pull-to-refresh header through its normal, pulling and loading states and checks the
 * spinner, the delegate calls and the table's insets. The fixture puts the header just above the
 * first row of a real scroll view, sets an offset and then calls the header's scroll methods
 * itself. Arming and disarming depend on the scroll view being dragged, so those tests first hold
 * the table with a simulated finger; a release needs none. Inset changes that take time are
 * checked after the test clock has moved on.
 */
#include "app/chat/ZQCIMRefreshTableHeaderView.h"

#include "support/UiTestFixture.h"

#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/lists/ScrollView.h"

#include <gtest/gtest.h>

namespace {

class Loader : public ZQCIMRefreshTableHeaderViewDelegate {
public:
    // Counts the calls, so a test can tell one load from none or from two.
    void zqRefreshTableHeaderDidTriggerRefresh(ZQCIMRefreshTableHeaderView&) override { ++triggered; }
    bool zqRefreshTableHeaderDataSourceIsLoading(ZQCIMRefreshTableHeaderView&) override { return loading; }

    int triggered = 0;
    bool loading = false;
};

// The chat table's header, driven as the chat screen drives it: the test
// forwards the scroll events of a table a finger holds.
class ZQCIMRefreshTableHeaderViewTest : public zqtest::UiTest {
protected:
    ZQCIMRefreshTableHeaderViewTest() {
        // Content taller than the 480 point view, with bouncing on, gives the table room to move
        // under the finger.
        scroll_->setContentSize({320, 2000});
        scroll_->setAlwaysBounceVertical(true);
        window_->addSubview(scroll_);
        scroll_->addSubview(header_);
        header_->setDelegate(loader_);
    }

    // A finger on the table that has moved it, so the table is dragging.
    void holdTable() {
        // The finger goes down and moves 60 points in two steps; the assertion stops the test if
        // the scroll view did not take that as a drag.
        finger_ = touches_.touchDown({100, 200});
        touches_.touchMove(finger_, {100, 230});
        touches_.touchMove(finger_, {100, 260});
        ASSERT_TRUE(scroll_->isDragging());
    }

    void scrollTo(double y) {
        // The offset must be in place before the header is told, since the header is handed just
        // the scroll view and reads its state from there.
        scroll_->setContentOffset({0, y});
        header_->zqRefreshScrollViewDidScroll(*scroll_);
    }

    void release(double y) {
        scroll_->setContentOffset({0, y});
        header_->zqRefreshScrollViewDidEndDragging(*scroll_);
    }

    std::shared_ptr<ui::ScrollView> scroll_ = ui::ScrollView::create({0, 0, 320, 480});
    std::shared_ptr<ZQCIMRefreshTableHeaderView> header_ = ZQCIMRefreshTableHeaderView::create({0, -60, 320, 60});
    std::shared_ptr<Loader> loader_ = std::make_shared<Loader>();
    std::shared_ptr<ui::Touch> finger_;
};

TEST_F(ZQCIMRefreshTableHeaderViewTest, StartsNormalWithAStillSpinnerAboveTheFirstRow) {
    EXPECT_EQ(header_->state(), ZQCIMRefreshTableHeaderView::kNormal);
    EXPECT_FALSE(header_->activityView()->isAnimating());
    EXPECT_EQ(header_->activityView()->frame(), ui::Rect((768 - 20) / 2.0, 30, 20, 20));
}

TEST_F(ZQCIMRefreshTableHeaderViewTest, PullingPastSixtyArmsAndPushingBackDisarms) {
    holdTable();
    struct Step {
        double y;
        bool loading;
        int32_t state;
    };
    // The steps build on one another. Exactly -60 stays normal and -61 arms; at -59 the header
    // remains armed while the delegate says it is loading and disarms once it is not; at -80 a
    // running load keeps a normal header from arming.
    const Step steps[] = {
        {-30, false, ZQCIMRefreshTableHeaderView::kNormal},  {-60, false, ZQCIMRefreshTableHeaderView::kNormal},
        {-61, false, ZQCIMRefreshTableHeaderView::kPulling}, {-90, false, ZQCIMRefreshTableHeaderView::kPulling},
        {-59, true, ZQCIMRefreshTableHeaderView::kPulling},  {-59, false, ZQCIMRefreshTableHeaderView::kNormal},
        {-80, true, ZQCIMRefreshTableHeaderView::kNormal},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.y);
        loader_->loading = step.loading;
        scrollTo(step.y);
        EXPECT_EQ(header_->state(), step.state);
    }
}

TEST_F(ZQCIMRefreshTableHeaderViewTest, ReleasingAtSixtyOrFurtherLoadsOnce) {
    struct Case {
        double y;
        bool loading;
        int triggered;
    };
    const Case cases[] = {{-60, false, 1}, {-120, false, 1}, {-59, false, 0}, {-90, true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        loader_->triggered = 0;
        loader_->loading = c.loading;
        // A case that loads leaves the header in kLoading, so the state is put back first. This
        // also shows that a release goes by the offset: -60 triggers from kNormal, although
        // dragging to -60 does not arm.
        header_->setState(ZQCIMRefreshTableHeaderView::kNormal);
        release(c.y);
        EXPECT_EQ(loader_->triggered, c.triggered);
        EXPECT_EQ(header_->state(),
                  c.triggered ? ZQCIMRefreshTableHeaderView::kLoading : ZQCIMRefreshTableHeaderView::kNormal);
        EXPECT_EQ(header_->activityView()->isAnimating(), c.triggered == 1);
    }
}

TEST_F(ZQCIMRefreshTableHeaderViewTest, ALoadKeepsTheHeaderInSightUntilItEnds) {
    release(-80);
    // Gives the inset animation time to finish before the insets are read.
    time_.advance(0.3);
    EXPECT_EQ(scroll_->contentInset().top, 60);
    EXPECT_EQ(scroll_->scrollIndicatorInsets().top, 60);
    // Pulling further never shows more than the header; scrolling up
    // uncovers the rows.
    for (const auto& [y, inset] : {std::pair{-150.0, 60.0}, {-20.0, 20.0}, {40.0, 0.0}}) {
        // While loading, the top inset is the pulled distance held between 0 and 60: -150 gives
        // 60, -20 gives 20 and 40 gives 0.
        scrollTo(y);
        EXPECT_EQ(scroll_->contentInset().top, inset) << y;
    }
    header_->zqRefreshScrollViewDataSourceDidFinishedLoading(*scroll_, true);
    EXPECT_EQ(header_->state(), ZQCIMRefreshTableHeaderView::kNormal);
    EXPECT_FALSE(header_->activityView()->isAnimating());
    time_.advance(0.3);
    EXPECT_EQ(scroll_->contentInset(), ui::EdgeInsets{});
}

TEST_F(ZQCIMRefreshTableHeaderViewTest, DraggingWithALeftoverInsetClearsEveryInset) {
    // Leaves 60 at the top as an earlier load would, then the next line adds other edges to show
    // that a drag clears the whole inset and not just the top.
    ZQCIMRefreshTableHeaderView::setScrollViewContentInset(*scroll_, 60);
    scroll_->setContentInset({60, 5, 5, 5});
    holdTable();
    scrollTo(-10);
    EXPECT_EQ(scroll_->contentInset(), ui::EdgeInsets{});
    EXPECT_EQ(scroll_->scrollIndicatorInsets(), ui::EdgeInsets{});
}

TEST_F(ZQCIMRefreshTableHeaderViewTest, ScrollingWithoutAFingerChangesNothing) {
    // An offset of -100 would arm a held table; with holdTable left out, the header has to ignore
    // it.
    scrollTo(-100);
    EXPECT_EQ(header_->state(), ZQCIMRefreshTableHeaderView::kNormal);
}

} // namespace
