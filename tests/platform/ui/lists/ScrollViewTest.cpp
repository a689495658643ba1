/*
 * Drives a scroll view with simulated touches on a virtual clock and checks where the content goes
 * and what the delegate hears. The fixture's view is 300 × 400 over content of 300 × 2000, so it
 * scrolls vertically from 0 to 1600 unless a test changes the sizes. ScrollLog records the calls
 * in order and can also step in: it may replace the resting point, change the inset on release,
 * offer a view for zooming or decline a scroll to the top. Tests act through touches or setters,
 * advance the clock, then compare the offset and the log.
 */
#include "support/UiTestFixture.h"

#include "platform/base/RunLoop.h"
#include "platform/ui/lists/ScrollView.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using ui::Point;
using ui::Rect;
using ui::Size;

namespace {

// Writes down the delegate calls with the states the scroll view shows in
// each; a didScroll right after another is not written again.
class ScrollLog : public ui::ScrollViewDelegate {
public:
    void didScroll(ui::ScrollView&) override {
        if (log.empty() || log.back() != "scroll")
            log.push_back("scroll");
    }
    void willBeginDragging(ui::ScrollView& view) override { add("willBeginDragging", view); }
    void willEndDragging(ui::ScrollView& view, Point velocity, Point& target) override {
        add("willEndDragging", view);
        endVelocity = velocity;
        // Kept before any replacement, so it holds the view's own proposal. `target` is passed by
        // reference, and writing to it changes where the content comes to rest.
        proposedTarget = target;
        if (replacementTarget)
            target = *replacementTarget;
    }
    void didEndDragging(ui::ScrollView& view, bool decelerate) override {
        add(decelerate ? "didEndDragging(decelerate)" : "didEndDragging", view);
        // Runs inside the release callback, so the new inset must count for the spring-back that
        // follows.
        if (insetOnRelease)
            view.setContentInset(*insetOnRelease);
    }
    void willBeginDecelerating(ui::ScrollView& view) override { add("willBeginDecelerating", view); }
    void didEndDecelerating(ui::ScrollView& view) override { add("didEndDecelerating", view); }
    void didEndScrollingAnimation(ui::ScrollView& view) override { add("didEndScrollingAnimation", view); }
    std::shared_ptr<ui::View> viewForZooming(ui::ScrollView&) override { return zoomView; }
    void didZoom(ui::ScrollView& view) override { add("didZoom", view); }
    bool shouldScrollToTop(ui::ScrollView&) override { return allowScrollToTop; }
    void didScrollToTop(ui::ScrollView& view) override { add("didScrollToTop", view); }

    // Adds the states as they are during the call, so the log also pins when they switch:
    // "willEndDragging dragging" but a plain "didEndDragging".
    void add(const std::string& name, const ui::ScrollView& view) {
        std::string states;
        if (view.isDragging())
            states += " dragging";
        if (view.isDecelerating())
            states += " decelerating";
        log.push_back(name + states);
    }

    std::vector<std::string> log;
    Point endVelocity;
    Point proposedTarget;
    std::optional<Point> replacementTarget;
    std::optional<ui::EdgeInsets> insetOnRelease;
    // While this is null the delegate offers nothing to zoom.
    std::shared_ptr<ui::View> zoomView;
    bool allowScrollToTop = true;
};

class ScrollViewTest : public zqtest::UiTest {
protected:
    ScrollViewTest() {
        // Touch points are in window coordinates, so a touch has to fall within 100 to 400 across
        // and 100 to 500 down to begin on this view.
        scroll = ui::ScrollView::create(Rect(100, 100, 300, 400));
        scroll->setContentSize({300, 2000});
        scroll->setDelegate(delegate);
        window_->addSubview(scroll);
    }

    // Drags without lifting: from `from` by `by` in 10 steps over 0.5 s.
    std::shared_ptr<ui::Touch> press(Point from, Point by) {
        auto touch = touches_.touchDown(from);
        for (int i = 1; i <= 10; ++i) {
            // The clock moves before each touch move, so the moves carry different times and a
            // speed can be worked out from them. The caller gets the touch still down and has to
            // lift it with touchUp.
            touches_.wait(0.05);
            touches_.touchMove(touch, Point{from.x + by.x * i / 10, from.y + by.y * i / 10});
        }
        return touch;
    }

    std::shared_ptr<ScrollLog> delegate = std::make_shared<ScrollLog>();
    std::shared_ptr<ui::ScrollView> scroll;
};

TEST_F(ScrollViewTest, DragMovesTheContentWithTheFingerInTrackingMode) {
    scroll->setContentOffset({0, 300});
    auto touch = press({250, 400}, {0, -120});
    // The finger went up by 120, so the offset grows by the full 120, from 300; nothing is lost to
    // the distance that starts a drag.
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 420}));
    EXPECT_TRUE(scroll->isTracking());
    EXPECT_TRUE(scroll->isDragging());
    EXPECT_EQ(base::RunLoop::main().mode(), base::RunLoopMode::Tracking);

    // Sideways movement does not move content as wide as the view.
    touches_.touchMove(touch, {300, 260});
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 440}));

    touches_.touchUp(touch);
    EXPECT_FALSE(scroll->isTracking());
    EXPECT_FALSE(scroll->isDragging());
    EXPECT_EQ(base::RunLoop::main().mode(), base::RunLoopMode::Default);
}

TEST_F(ScrollViewTest, DelegateHearsADragThenTheDeceleration) {
    touches_.drag({250, 400}, {250, 200});
    time_.advance(10);
    // Between didEndDragging and willBeginDecelerating the view is in neither state. Each "scroll"
    // stands for a run of calls with no other entry between them.
    EXPECT_EQ(delegate->log, (std::vector<std::string>{
                                 "willBeginDragging dragging",
                                 "scroll",
                                 "willEndDragging dragging",
                                 "didEndDragging(decelerate)",
                                 "willBeginDecelerating decelerating",
                                 "scroll",
                                 "didEndDecelerating",
                             }));
    // 200 points in 0.5 s, the last step 20 points in 0.05 s.
    EXPECT_NEAR(delegate->endVelocity.y, 0.4, 1e-9);
    EXPECT_EQ(delegate->endVelocity.x, 0);
    EXPECT_EQ(scroll->contentOffset(), delegate->proposedTarget);
    EXPECT_FALSE(scroll->isDecelerating());
}

TEST_F(ScrollViewTest, FlickGlidesAboutHalfASecondOfItsSpeedOnTheClock) {
    touches_.drag({250, 400}, {250, 200});
    Point released = scroll->contentOffset();
    EXPECT_EQ(released, (Point{0, 200}));
    // 400 points per second at a rate of 0.998 per millisecond.
    EXPECT_NEAR(delegate->proposedTarget.y, 200 + 400 * 0.49950, 0.5);

    time_.advance(0.5);
    double halfway = scroll->contentOffset().y;
    // After 500 ms the speed is down to 0.998^500 ≈ 0.37 of its start, so about 63% of the way is
    // done. That puts the offset near 326, well over half of the distance yet short of the end.
    EXPECT_GT(halfway, 200 + 0.5 * 200);
    EXPECT_LT(halfway, delegate->proposedTarget.y);
    EXPECT_TRUE(scroll->isDecelerating());
    time_.advance(10);
    EXPECT_EQ(scroll->contentOffset(), delegate->proposedTarget);
}

TEST_F(ScrollViewTest, DelegateMovesTheRestingPoint) {
    delegate->replacementTarget = Point{0, 1000};
    touches_.drag({250, 400}, {250, 200});
    time_.advance(10);
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 1000}));
}

TEST_F(ScrollViewTest, ContentPulledPastAnEdgeStretchesAndSpringsBack) {
    struct Case {
        const char* name;
        double start;
        double pull; // finger movement, downwards positive
        bool bounces;
        double stretched;
        double rest;
    };
    // Past an edge the content follows at (1 − 1 / (x·0.55 / 400 + 1))·400.
    const Case kCases[] = {
        {"down past the top", 0, 100, true, -48.3516, 0},
        {"up past the end", 1600, -100, true, 1648.3516, 1600},
        {"halfway past the top", 50, 150, true, -48.3516, 0},
        {"without bounce", 0, 100, false, 0, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        scroll->setBounces(c.bounces);
        // The cases share one scroll view, so each sets its own start. The end is at 2000 − 400 =
        // 1600.
        scroll->setContentOffset({0, c.start});
        auto touch = touches_.touchDown({250, 300});
        for (int i = 1; i <= 10; ++i) {
            touches_.wait(0.05);
            touches_.touchMove(touch, {250, 300 + c.pull * i / 10});
        }
        // Standing still before lifting: no flick.
        touches_.wait(0.2);
        // A move to the same place after a pause brings the measured speed to zero; without it the
        // lift would count as a flick.
        touches_.touchMove(touch, {250, 300 + c.pull});
        EXPECT_NEAR(scroll->contentOffset().y, c.stretched, 1e-3);
        touches_.touchUp(touch);
        time_.advance(2);
        EXPECT_EQ(scroll->contentOffset().y, c.rest);
        EXPECT_FALSE(scroll->isDecelerating());
    }
}

TEST_F(ScrollViewTest, SpringingBackFollowsAnInsetChangedOnRelease) {
    // A pull-to-refresh header keeps the top 60 points open.
    delegate->insetOnRelease = ui::EdgeInsets{60, 0, 0, 0};
    // The pull stretches the content about 102 points past the top, further than the 60 the new
    // inset allows. So it still has to spring back, but to −60 rather than 0.
    auto touch = press({250, 200}, {0, 250});
    touches_.wait(0.2);
    touches_.touchUp(touch);
    time_.advance(2);
    EXPECT_EQ(scroll->contentOffset(), (Point{0, -60}));
}

TEST_F(ScrollViewTest, PagingSettlesOnAPage) {
    // Four pages of 300, resting at 0, 300, 600 and 900. The content is as high as the view, which
    // leaves no vertical scrolling.
    scroll->setContentSize({1200, 400});
    scroll->setPagingEnabled(true);
    struct Case {
        const char* name;
        double from;
        double move; // finger, leftwards positive
        bool quick;
        double page;
    };
    // A slow drag goes to the nearer page: 100 of 300 returns, 200 turns. A flick turns one page
    // in its direction, be it 60 or 280 points long, and the last page at 900 is the limit.
    const Case kCases[] = {
        {"short slow drag returns", 0, 100, false, 0},     {"long slow drag turns", 0, 200, false, 300},
        {"short flick turns", 300, 60, true, 600},         {"flick back", 600, -60, true, 300},
        {"one page per flick at most", 0, 280, true, 300}, {"not past the last page", 900, 100, true, 900},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        scroll->setContentOffset({c.from, 0});
        if (c.quick)
            touches_.swipe({300, 300}, {300 - c.move, 300});
        else
            touches_.drag({300, 300}, {300 - c.move, 300}, 20, 4);
        // Time enough to settle, so that one case's movement doesn't run on into the next.
        time_.advance(2);
        EXPECT_EQ(scroll->contentOffset(), (Point{c.page, 0}));
    }
}

TEST_F(ScrollViewTest, SettingTheOffsetStopsADeceleration) {
    touches_.drag({250, 400}, {250, 200});
    time_.advance(0.2);
    ASSERT_TRUE(scroll->isDecelerating());
    scroll->setContentOffset({0, 500});
    EXPECT_FALSE(scroll->isDecelerating());
    // Had the glide merely been marked as stopped, its timer would move the offset away from 500
    // here.
    time_.advance(5);
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 500}));
    // The interrupted glide does not report didEndDecelerating.
    EXPECT_EQ(delegate->log.back(), "scroll");
}

TEST_F(ScrollViewTest, TouchCatchesMovingContent) {
    touches_.drag({250, 400}, {250, 200});
    time_.advance(0.2);
    auto touch = touches_.touchDown({250, 300});
    // Touching down is enough to stop the glide; no movement of the finger is needed.
    EXPECT_FALSE(scroll->isDecelerating());
    Point caught = scroll->contentOffset();
    touches_.wait(1);
    EXPECT_EQ(scroll->contentOffset(), caught);
    touches_.touchUp(touch);
}

TEST_F(ScrollViewTest, AnimatedOffsetArrivesOnTheClock) {
    scroll->setContentOffset({0, 600}, true);
    // With the animated flag the call itself leaves the offset alone; the clock moves it.
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 0}));
    time_.advance(ui::ScrollView::kScrollAnimationDuration / 2);
    // Half the time gives about half the way, and the margin of 20 leaves room for the shape of
    // the curve. The next advance runs well past the end, where the offset must be exact.
    EXPECT_NEAR(scroll->contentOffset().y, 300, 20);
    time_.advance(ui::ScrollView::kScrollAnimationDuration);
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 600}));
    EXPECT_EQ(delegate->log, (std::vector<std::string>{"scroll", "didEndScrollingAnimation"}));
}

TEST_F(ScrollViewTest, ObserversHearChangesUntilTheirTokenGoes) {
    // The callbacks refer to these vectors. They are declared before the tokens, so the tokens,
    // and the subscriptions with them, go first at the end of the test.
    std::vector<Point> offsets;
    std::vector<Size> sizes;
    std::vector<Rect> frames;
    auto offsetToken = scroll->observeContentOffset([&](const Point& p) { offsets.push_back(p); });
    auto sizeToken = scroll->observeContentSize([&](const Size& s) { sizes.push_back(s); });
    auto frameToken = scroll->observeFrame([&](const Rect& r) { frames.push_back(r); });

    scroll->setContentOffset({0, 10});
    // Setting a value that is already there is not a change. The same holds for the size of 300 ×
    // 2000 below, which the fixture has set.
    scroll->setContentOffset({0, 10});
    scroll->setContentSize({300, 2000});
    scroll->setContentSize({300, 900});
    scroll->setFrame(Rect(100, 100, 300, 500));
    time_.runUntilIdle();
    offsetToken.reset();
    // The offset observer is gone by now, so 20 must not show up in `offsets`.
    scroll->setContentOffset({0, 20});

    EXPECT_EQ(offsets, (std::vector<Point>{{0, 10}}));
    EXPECT_EQ(sizes, (std::vector<Size>{{300, 900}}));
    EXPECT_EQ(frames, (std::vector<Rect>{Rect(100, 100, 300, 500)}));
}

TEST_F(ScrollViewTest, FrameObserversHearEachChangeAtOnce) {
    struct Case {
        const char* name;
        std::function<void(ui::ScrollView&)> change;
        std::vector<Rect> heard;
    };
    // The view's centre starts at (250, 300). Bounds and transforms keep it: a width of 500 puts x
    // at 250 − 250 = 0, and a scale of 2 gives 600 × 800 from (−50, −100). Scrolling leaves the
    // frame as it is, so it reports nothing.
    const Case kCases[] = {
        {"moved",
         [](ui::ScrollView& v) {
             v.setCenter({300, 300});
         },
         {Rect(150, 100, 300, 400)}},
        {"moved and resized in one call",
         [](ui::ScrollView& v) { v.setFrame(Rect(0, 0, 200, 200)); },
         {Rect(0, 0, 200, 200)}},
        {"resized by its bounds",
         [](ui::ScrollView& v) { v.setBounds(Rect(0, 0, 500, 400)); },
         {Rect(0, 100, 500, 400)}},
        {"scaled",
         [](ui::ScrollView& v) { v.setTransform(ui::AffineTransform::scale(2, 2)); },
         {Rect(-50, -100, 600, 800)}},
        {"scrolled",
         [](ui::ScrollView& v) {
             v.setContentOffset({0, 50});
         },
         {}},
        {"set to the frame it has", [](ui::ScrollView& v) { v.setFrame(Rect(100, 100, 300, 400)); }, {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto view = ui::ScrollView::create(Rect(100, 100, 300, 400));
        std::vector<Rect> heard;
        auto token = view->observeFrame([&](const Rect& r) { heard.push_back(r); });
        c.change(*view);
        // Compared without running the loop in between, so the observer has to be called during
        // the change itself. A move and resize in one call must come as a single report, with no
        // half-way frame.
        EXPECT_EQ(heard, c.heard);
    }
}

TEST_F(ScrollViewTest, PinchZoomsTheDelegatesViewWithinTheScales) {
    delegate->zoomView = ui::View::create(Rect(0, 0, 300, 400));
    scroll->addSubview(delegate->zoomView);
    // At scale 1 the content is as large as the zoomed view, and the two then grow and shrink
    // together.
    scroll->setContentSize({300, 400});
    scroll->setMinimumZoomScale(0.5);
    scroll->setMaximumZoomScale(2);

    touches_.pinch({250, 300}, 3);
    // A pinch by 3 is held at the maximum of 2, so 300 × 400 becomes 600 × 800. Setting 0.1 later
    // is held at 0.5 in the same way.
    EXPECT_EQ(scroll->zoomScale(), 2);
    EXPECT_EQ(scroll->contentSize(), (Size{600, 800}));
    EXPECT_EQ(delegate->zoomView->frame(), Rect(0, 0, 600, 800));
    EXPECT_NE(std::find(delegate->log.begin(), delegate->log.end(), "didZoom"), delegate->log.end());

    scroll->setZoomScale(0.1);
    EXPECT_EQ(scroll->zoomScale(), 0.5);
    EXPECT_EQ(scroll->contentSize(), (Size{150, 200}));
}

TEST_F(ScrollViewTest, StatusBarTapScrollsToTheTopUnlessDeclined) {
    scroll->setContentInset({20, 0, 0, 0});
    scroll->setContentOffset({0, 800});
    delegate->allowScrollToTop = false;
    EXPECT_FALSE(scroll->scrollToTop());
    delegate->allowScrollToTop = true;
    // Setting the offset to 800 has already logged a scroll, which would hide whether the way to
    // the top logs one.
    delegate->log.clear();
    // The return value says that the scroll has been accepted; the clock then carries it out. The
    // top is at −20 because of the inset, and the end is reported as didScrollToTop, not as
    // didEndScrollingAnimation.
    EXPECT_TRUE(scroll->scrollToTop());
    time_.advance(1);
    EXPECT_EQ(scroll->contentOffset(), (Point{0, -20}));
    EXPECT_EQ(delegate->log, (std::vector<std::string>{"scroll", "didScrollToTop"}));
}

TEST_F(ScrollViewTest, ShortContentDoesNotTakeTheDragUnlessItAlwaysBounces) {
    // Content 100 high in a view of 400 has nowhere to go, so the drag is not taken and the
    // delegate hears nothing. With alwaysBounceVertical the same drag does begin.
    scroll->setContentSize({300, 100});
    touches_.drag({250, 300}, {250, 200});
    EXPECT_TRUE(delegate->log.empty());
    scroll->setAlwaysBounceVertical(true);
    touches_.drag({250, 300}, {250, 200});
    EXPECT_EQ(delegate->log.front(), "willBeginDragging dragging");
}

} // namespace
