/*
 * Drives a paged table through the callbacks a real scroll would cause and checks its pull-up
 * footer, its pull-down header and the message after a load. A test moves the offset, calls the
 * scroll or drag-end callback by hand, and reads the footer state, the insets and the counters of
 * a recording delegate. A load or refresh stays open until the test calls one of the finishing
 * methods or the delegate is gone. Animated results are read after the simulated clock has been
 * moved on.
 */
#include "app/widgets/ZQCPullingRefreshTableView.h"

#include "app/uifoundation/ScreenTestSupport.h"
#include "app/widgets/LoadingRefreshView.h"
#include "app/widgets/ZQCScrollPullToRefresh.h"

#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// A screen that writes down what the table tells it.
class PagedListScreen : public ZQCPullingRefreshTableViewDelegate {
public:
    explicit PagedListScreen(bool loadsMore = true) : loadsMore_(loadsMore) {}
    void pullingTableViewDidStartRefreshing(ZQCPullingRefreshTableView&) override { ++refreshes; }
    // The table starts a load only for a delegate that answers true here; a false answer leaves a
    // full pull without effect.
    bool answersDidStartLoading() const override { return loadsMore_; }
    void pullingTableViewDidStartLoading(ZQCPullingRefreshTableView&) override { ++loads; }
    std::optional<std::string> pullTableLoadOtherString() override { return otherString; }

    int refreshes = 0;
    int loads = 0;
    // Set during a load; the footer holds it once the load has finished.
    std::optional<std::string> otherString;

private:
    bool loadsMore_;
};

class ZQCPullingRefreshTableViewTest : public zqtest::ScreenTest {
protected:
    ZQCPullingRefreshTableViewTest() {
        // screen_ has a default initializer, so it already exists when this body hands it to the
        // table.
        table_ = ZQCPullingRefreshTableView::create({0, 0, 320, 400}, ui::TableViewStyle::Plain, screen_);
        window_->addSubview(table_);
        setContentHeight(1000);
    }

    void setContentHeight(double height) {
        // An empty header view of the wanted height stands in for rows, so the content grows
        // without a data source. The layout pass brings the content size and the footer's place up
        // to date.
        table_->setTableHeaderView(ui::View::create({0, 0, 320, height}));
        table_->layoutIfNeeded();
    }
    // The screen forwards the table's scroll callbacks.
    void scrollTo(double y) {
        table_->setContentOffset({0, y});
        table_->tableViewDidScroll(*table_);
    }
    void pullUpAndLetGo(double overshoot) {
        // The end is the largest normal offset: 1000 - 400 = 600, so an overshoot of 61 scrolls to
        // 661. Content shorter than the table would give a negative end, hence the 0.
        double end = std::max(table_->contentSize().height - 400, 0.0);
        scrollTo(end + overshoot);
        table_->tableViewDidEndDragging(*table_);
    }
    int32_t footerState() const { return table_->footerView()->state(); }

    std::shared_ptr<PagedListScreen> screen_ = std::make_shared<PagedListScreen>();
    std::shared_ptr<ZQCPullingRefreshTableView> table_;
};

TEST_F(ZQCPullingRefreshTableViewTest, FooterFollowsTheOvershootPastTheEnd) {
    // Overshoot past the end of 1000 points of content in a 400-point table.
    struct Step {
        const char* name;
        double y;
        int32_t state;
    } const kSteps[] = {
        {"in the middle", 300, LoadingRefreshView::kNormal},
        {"61 past the end", 661, LoadingRefreshView::kPulling},
        {"exactly 60 changes nothing", 660, LoadingRefreshView::kPulling},
        {"back to 30", 630, LoadingRefreshView::kNormal},
        {"61 again", 661, LoadingRefreshView::kPulling},
        {"back above the end changes nothing", 500, LoadingRefreshView::kPulling},
    };
    // The steps share one table and their order matters: 660 and 500 prove "changes nothing" only
    // because the step before left kPulling. Above 60 the footer pulls, between 0 and 60 it
    // returns to normal, and a negative overshoot keeps the state.
    for (const auto& s : kSteps) {
        SCOPED_TRACE(s.name);
        scrollTo(s.y);
        EXPECT_EQ(footerState(), s.state);
    }
    // A list shorter than the table overshoots from its top.
    EXPECT_EQ(ZQCPullingRefreshTableView::footerOvershoot(70, 400, 100), 70.0f);
    // Offset plus table height less the content height: 70 + 400 - 1000 = -530. Content of 100
    // counts as the table's 400, which gives the 70 above.
    EXPECT_EQ(ZQCPullingRefreshTableView::footerOvershoot(70, 400, 1000), -530.0f);
}

TEST_F(ZQCPullingRefreshTableViewTest, ShortListLoadsTheNextPageAndFinishesWithAMessage) {
    setContentHeight(100);
    EXPECT_EQ(table_->footerView()->frame().y(), 400) << "kept at the table's bottom edge";
    pullUpAndLetGo(61);
    EXPECT_EQ(screen_->loads, 1);
    EXPECT_EQ(footerState(), LoadingRefreshView::kLoading);
    EXPECT_TRUE(table_->footerView()->activityView()->isAnimating());
    // The inset keeps the 60-point footer in view while the load runs.
    EXPECT_EQ(table_->contentInset().bottom, 60);

    // Scrolling while loading changes nothing; a second release starts nothing.
    scrollTo(100);
    // An overshoot of 100 would start a load from any normal state, so the open load alone holds
    // it back.
    table_->tableViewDidEndDragging(*table_);
    EXPECT_EQ(screen_->loads, 1);
    EXPECT_EQ(footerState(), LoadingRefreshView::kLoading);

    screen_->otherString = "还有 3 页";
    // Back to the top first, so that the message's expected frame starts at y 0.
    scrollTo(0);
    table_->tableViewDidFinishedLoadingWithMessage("加载了 20 条");
    EXPECT_EQ(footerState(), LoadingRefreshView::kNormal);
    EXPECT_FALSE(table_->footerView()->isLoading());
    EXPECT_FALSE(table_->footerView()->activityView()->isAnimating());
    EXPECT_EQ(table_->footerView()->pullLoadOtherString(), "还有 3 页");
    EXPECT_EQ(table_->contentInset(), ui::EdgeInsets());

    // The inset already reads zero, but the message comes only after the time its animation takes.
    time_.advance(ZQCPullingRefreshTableView::kFooterInsetDuration + 0.3);
    ASSERT_TRUE(table_->messageLabel());
    EXPECT_EQ(table_->messageLabel()->text(), "加载了 20 条");
    EXPECT_EQ(table_->messageLabel()->frame(), ui::Rect(0, 0, 320, 20)) << "at the top of the visible area";
    time_.advance(0.1 + 1.2 + 0.4 + 0.1);
    EXPECT_FALSE(table_->messageLabel());
    // The label must have left the table's subviews too, not just messageLabel().
    for (const auto& subview : table_->subviews())
        EXPECT_FALSE(std::dynamic_pointer_cast<ui::Label>(subview));
}

TEST_F(ZQCPullingRefreshTableViewTest, EndReachedOrHeaderOnlyLoadsNothing) {
    table_->setReachedTheEnd(true);
    EXPECT_EQ(footerState(), LoadingRefreshView::kReachedTheEnd);
    pullUpAndLetGo(100);
    EXPECT_EQ(footerState(), LoadingRefreshView::kReachedTheEnd);
    EXPECT_EQ(screen_->loads, 0);

    table_->setReachedTheEnd(false);
    EXPECT_EQ(footerState(), LoadingRefreshView::kNormal);
    table_->setHeaderOnly(true);
    EXPECT_TRUE(table_->footerView()->isHidden());
    pullUpAndLetGo(100);
    // Hiding the footer does not stop its state from following the overshoot; the load is what
    // header-only mode holds back.
    EXPECT_EQ(footerState(), LoadingRefreshView::kPulling) << "the state may still change";
    EXPECT_EQ(screen_->loads, 0);
    EXPECT_EQ(table_->contentInset().bottom, 0);
}

TEST_F(ZQCPullingRefreshTableViewTest, PullDownRefreshEndsWithoutAMessage) {
    table_->launchRefreshing();
    EXPECT_EQ(screen_->refreshes, 1);
    EXPECT_TRUE(table_->headerIsLoadingData());
    // A pointer of its own, so the view can still be checked after setNeedHeader(false).
    auto pullDown = table_->headerView()->pullDownToRefreshView();
    EXPECT_EQ(pullDown->state(), ZQCScrollPullToRefresh::kLoading);
    time_.advance(1);
    EXPECT_EQ(table_->contentInset().top, 60);

    table_->tableViewDidFinishedLoadingWithMessage("不会出现");
    EXPECT_FALSE(table_->headerIsLoadingData());
    EXPECT_EQ(pullDown->state(), ZQCScrollPullToRefresh::kIdle);
    EXPECT_EQ(table_->contentInset().top, 0);
    // Long enough for a message to have appeared, as it does after a footer load.
    time_.advance(3);
    EXPECT_FALSE(table_->messageLabel());

    // needHeader: the same value changes nothing; off and on again works.
    table_->setNeedHeader(true);
    table_->setNeedHeader(false);
    EXPECT_FALSE(pullDown->hasAction());
    table_->launchRefreshing();
    EXPECT_EQ(screen_->refreshes, 1);
    table_->setNeedHeader(true);
    table_->launchRefreshing();
    EXPECT_EQ(screen_->refreshes, 2);
    table_->tableViewDidFinishedLoading();
}

TEST_F(ZQCPullingRefreshTableViewTest, NextPageScrollsOnOrStopsOnce) {
    table_->setAutoScrollToNextPage(true);
    pullUpAndLetGo(61);
    // The new page arrives before the load is finished, because finishing works out the target:
    // 661 + 400 = 1061, which lies within 1300.
    setContentHeight(1300);
    table_->tableViewDidFinishedLoading();
    time_.advance(1);
    EXPECT_EQ(table_->contentOffset().y, 661 + 400) << "one table height further";

    // With the page smaller than a table height the target is capped.
    pullUpAndLetGo(61);
    // The pull ended at 1300 - 400 + 61 = 961, so a table height further is 1361, and the content
    // height of 1320 is the cap.
    setContentHeight(1320);
    table_->tableViewDidFinishedLoading();
    time_.advance(1);
    EXPECT_EQ(table_->contentOffset().y, 1320);

    // Without auto scrolling the offset is applied again once; later
    // content changes are not the load's.
    table_->setAutoScrollToNextPage(false);
    scrollTo(300);
    pullUpAndLetGo(61);
    setContentHeight(1500);
    table_->tableViewDidFinishedLoading();
    scrollTo(200);
    setContentHeight(1600);
    // The load was pulled at 1320 - 400 + 61 = 981. If that offset were still waiting to be
    // applied, growing to 1600 would move the list away from 200.
    EXPECT_EQ(table_->contentOffset().y, 200);
    EXPECT_EQ(table_->footerView()->frame().y(), 1600);
}

// Every loading state has its way back, also when nobody is left to end it.
TEST_F(ZQCPullingRefreshTableViewTest, LoadsCannotOutliveTheirOwner) {
    auto pullDown = table_->headerView()->pullDownToRefreshView();
    table_->launchRefreshing();
    pullUpAndLetGo(61);
    ASSERT_TRUE(table_->headerIsLoadingData());
    ASSERT_TRUE(table_->footerView()->isLoading());
    screen_.reset();
    // The table does not keep its delegate alive, so the reset destroys the screen in the middle
    // of a refresh and a load. The next scroll callback notices and ends both.
    scrollTo(10);
    EXPECT_FALSE(table_->headerIsLoadingData());
    EXPECT_FALSE(pullDown->isRefreshing());
    EXPECT_EQ(table_->contentInset(), ui::EdgeInsets());

    // No delegate: a refresh ends at once and a load never starts.
    table_->launchRefreshing();
    EXPECT_EQ(pullDown->state(), ZQCScrollPullToRefresh::kIdle);
    time_.advance(1);
    EXPECT_EQ(table_->contentInset().top, 0);
    pullUpAndLetGo(61);
    EXPECT_FALSE(table_->footerView()->isLoading());

    // A delegate that does not load more gets no load.
    auto refreshOnly = std::make_shared<PagedListScreen>(false);
    table_->setPullingDelegate(refreshOnly);
    pullUpAndLetGo(61);
    EXPECT_FALSE(table_->footerView()->isLoading());
    EXPECT_EQ(table_->contentInset().bottom, 0);

    // The owner goes away during a load: the next scroll ends it.
    auto screen = std::make_shared<PagedListScreen>();
    table_->setPullingDelegate(screen);
    scrollTo(0);
    pullUpAndLetGo(61);
    ASSERT_TRUE(table_->footerView()->isLoading());
    screen.reset();
    scrollTo(300);
    EXPECT_FALSE(table_->footerView()->isLoading());
    EXPECT_EQ(table_->contentInset().bottom, 0);
}

TEST(LoadingRefreshView, SpinnerTurnsUntilTheLoadHasEnded) {
    auto footer = LoadingRefreshView::create({0, 0, 320, 60}, false);
    EXPECT_FALSE(footer->activityView()->isAnimating());
    footer->setState(LoadingRefreshView::kLoading);
    EXPECT_TRUE(footer->isLoading());
    // The state and the loading flag are separate: kLoading sets the flag, but leaving that state
    // does not clear it. The spinner stops after setLoading(false) and a further state change, as
    // the last lines check.
    footer->setState(LoadingRefreshView::kNormal);
    EXPECT_TRUE(footer->activityView()->isAnimating()) << "still loading";
    footer->setState(LoadingRefreshView::kReachedTheEnd);
    footer->setLoading(false);
    footer->setState(LoadingRefreshView::kPulling);
    EXPECT_FALSE(footer->activityView()->isAnimating());
}

} // namespace
