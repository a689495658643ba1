/*
 * Runs animation blocks, transitions and keyframes against the fixture's time_, which the tests
 * move forward by hand, so that halfway values and end times can be checked exactly. A change made
 * in a block reaches the model value at once, while the presentation value, read through shown,
 * travels from the old value to the new one as time_ advances. Completions are collected in a
 * CompletionLog, which notes when each call came and whether the animation finished. Where a test
 * loops over cases on the shared view, it first puts the view back or lets the running animation
 * end, because a leftover value would become the next start.
 */
#include "support/AnimationTestSupport.h"

#include "platform/base/RunLoop.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/animation/AnimationClock.h"
#include "platform/ui/view/LayerPresentation.h"
#include "platform/ui/animation/ViewAnimation.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using ui::AffineTransform;
using ui::AnimationOption;
using ui::Color;
using ui::Point;
using ui::Rect;
using ui::View;
using ui::ViewAnimation;
using zqtest::CompletionLog;
using zqtest::model;
using zqtest::shown;
using zqtest::valuesNear;

namespace {

// Gives the tests an opaque red view of 100 by 100 at the window's origin, so its centre starts at
// (50, 50) and its alpha at 1. Most expected numbers below are counted from these values.
class ViewAnimationTest : public zqtest::UiTest {
public:
    ViewAnimationTest() {
        view_ = View::create(Rect(0, 0, 100, 100));
        view_->setBackgroundColor(Color::rgba(1, 0, 0));
        window_->addSubview(view_);
    }
    // The switch is static and outlives the test, so it is turned back on here for whatever test
    // runs next in the process.
    ~ViewAnimationTest() override { ViewAnimation::setAnimationsEnabled(true); }

    std::shared_ptr<View> view_;
};

// With a linear curve over 2 s, the value shown after 1 s must be the plain mean of the two ends,
// whatever the type of the property.
TEST_F(ViewAnimationTest, ModelTakesTheNewValueAtOnceWhileThePresentationMoves) {
    struct Case {
        const char* name;
        std::function<void(View&)> change;
        const char* keyPath;
        // One value type serves points, rects, sizes, colours, transforms and plain numbers, so a
        // single loop can compare them. The numbers must be written as doubles, as in 1.0, to
        // match the type the layer reports.
        ui::AnimationValue from, halfway, to;
    };
    // A frame change is seen on the layer as position and bounds. Moving the frame to x 100 puts
    // the centre at 100 + 50 = 150, so position runs from 50 through 100 to 150, while widening it
    // to 200 takes the bounds through a width of 150. The shadow starts from the layer's default
    // offset of (0, -3), which gives (2, 1) halfway to (4, 5).
    const Case kCases[] = {
        {"frame moves the centre", [](View& v) { v.setFrame(Rect(100, 0, 100, 100)); }, "position", Point{50, 50},
         Point{100, 50}, Point{150, 50}},
        {"frame resizes the bounds", [](View& v) { v.setFrame(Rect(0, 0, 200, 100)); }, "bounds", Rect(0, 0, 100, 100),
         Rect(0, 0, 150, 100), Rect(0, 0, 200, 100)},
        {"centre",
         [](View& v) {
             v.setCenter(Point{50, 250});
         },
         "position", Point{50, 50}, Point{50, 150}, Point{50, 250}},
        {"alpha", [](View& v) { v.setAlpha(0); }, "opacity", 1.0, 0.5, 0.0},
        {"transform", [](View& v) { v.setTransform(AffineTransform::scale(3, 3)); }, "transform",
         AffineTransform::identity(), AffineTransform::scale(2, 2), AffineTransform::scale(3, 3)},
        {"background colour", [](View& v) { v.setBackgroundColor(Color::rgba(0, 0, 1)); }, "backgroundColor",
         Color::rgba(1, 0, 0), Color::rgba(0.5, 0, 0.5), Color::rgba(0, 0, 1)},
        {"corner radius", [](View& v) { v.layer().setCornerRadius(8); }, "cornerRadius", 0.0, 4.0, 8.0},
        {"shadow offset",
         [](View& v) {
             v.layer().setShadowOffset({4, 5});
         },
         "shadowOffset", ui::Size{0, -3}, ui::Size{2, 1}, ui::Size{4, 5}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // A new view per case keeps the start values fixed; on a shared view the frame cases would
        // leave a different centre behind for the case after them.
        auto view = View::create(Rect(0, 0, 100, 100));
        view->setBackgroundColor(Color::rgba(1, 0, 0));
        window_->addSubview(view);

        ViewAnimation::animate(2, 0, AnimationOption::CurveLinear, [&] { c.change(*view); });
        EXPECT_TRUE(valuesNear(model(*view, c.keyPath), c.to));
        // No time has passed yet, so the presentation must still be at the start although the
        // model has already arrived.
        EXPECT_TRUE(valuesNear(shown(*view, c.keyPath), c.from));
        time_.advance(1);
        EXPECT_TRUE(valuesNear(model(*view, c.keyPath), c.to));
        EXPECT_TRUE(valuesNear(shown(*view, c.keyPath), c.halfway));
        time_.advance(1);
        EXPECT_TRUE(valuesNear(shown(*view, c.keyPath), c.to));
        // A finished animation is taken off the layer; what is shown from here on is simply the
        // model value.
        EXPECT_FALSE(view->layer().animationForKey(c.keyPath));
        view->removeFromSuperview();
    }
}

// Alpha runs from 0 to 1, so the opacity shown is the curve's own output. Ease in and ease out
// mirror each other: their halfway values, 0.31536 and 0.68464, add up to 1.
TEST_F(ViewAnimationTest, CurvesShapeTheHalfwayValue) {
    struct Case {
        const char* name;
        ui::AnimationOptions curve;
        // The animation lasts 4 s, so the quarter is read after 1 s and the half after 2 s.
        double atQuarter, atHalf;
    };
    // Reference values of the platform's cubic curves.
    const Case kCases[] = {
        {"linear", AnimationOption::CurveLinear, 0.25, 0.5},
        {"ease in and out", AnimationOption::CurveEaseInOut, 0.12916, 0.5},
        {"ease in", AnimationOption::CurveEaseIn, 0.09346, 0.31536},
        {"ease out", AnimationOption::CurveEaseOut, 0.37814, 0.68464},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Set outside a block, this takes effect at once and gives each curve the same start.
        view_->setAlpha(0);
        ViewAnimation::animate(4, 0, c.curve, [&] { view_->setAlpha(1); });
        time_.advance(1);
        // The tolerance is wider than elsewhere because the reference values are rounded to five
        // decimals.
        EXPECT_NEAR(std::get<double>(shown(*view_, "opacity")), c.atQuarter, 1e-4);
        time_.advance(1);
        EXPECT_NEAR(std::get<double>(shown(*view_, "opacity")), c.atHalf, 1e-4);
        // Plays the remaining 2 s, so the next curve does not begin over a running animation.
        time_.advance(2);
    }
}

// The arguments are duration first, then delay: 0.3 s of movement after 0.2 s of waiting, so the
// end is due at 0.5 s.
TEST_F(ViewAnimationTest, CompletionFiresWhenTheClockReachesDelayPlusDuration) {
    CompletionLog log(time_);
    ViewAnimation::animate(
        0.3, 0.2, AnimationOption::CurveLinear, [&] { view_->setAlpha(0); }, log.make());
    // The delay holds back the presentation, not the model.
    EXPECT_EQ(view_->alpha(), 0);
    time_.advance(0.1);
    // Waiting for its delay, the view still shows where it comes from.
    EXPECT_EQ(std::get<double>(shown(*view_, "opacity")), 1);
    // Now at 0.35 s, which is 0.15 s after the delay and so half of the 0.3 s.
    time_.advance(0.25);
    EXPECT_NEAR(std::get<double>(shown(*view_, "opacity")), 0.5, 1e-9);
    // At 0.45 s the animation is still under way, and the completion must not come early.
    time_.advance(0.1);
    EXPECT_TRUE(log.calls.empty());
    time_.advance(0.05);
    ASSERT_EQ(log.calls.size(), 1u);
    EXPECT_TRUE(log.calls[0].finished);
    EXPECT_NEAR(log.calls[0].at, 0.5, 1e-9);
    // Nothing is left running, so nothing keeps a timer.
    EXPECT_FALSE(ui::AnimationClock::shared().isRunning());
    // A long stretch of further time must not bring a second call.
    time_.advance(5);
    EXPECT_EQ(log.calls.size(), 1u);
}

// Replacing a running animation ends the first completion with finished false, at the moment of
// the replacement. The second animation starts from the model value, or from what is on screen
// when BeginFromCurrentState is set.
TEST_F(ViewAnimationTest, ANewAnimationOfTheSamePropertyEndsTheOldOneUnfinished) {
    struct Case {
        const char* name;
        ui::AnimationOptions options;
        // The second block begins halfway through a fade from 1 to 0. The model is already 0,
        // while the screen shows 0.5.
        double startsFrom;
    };
    const Case kCases[] = {
        {"from the old model value", AnimationOption::CurveLinear, 0.0},
        {"from the current state", AnimationOption::CurveLinear | AnimationOption::BeginFromCurrentState, 0.5},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        view_->setAlpha(1);
        // Both logs are made anew in each round. The expected times are the same in both rounds
        // although time_ is not wound back, so a log counts from its own creation.
        CompletionLog first(time_), second(time_);
        ViewAnimation::animate(
            1, 0, AnimationOption::CurveLinear, [&] { view_->setAlpha(0); }, first.make());
        time_.advance(0.5);
        ViewAnimation::animate(
            1, 0, c.options, [&] { view_->setAlpha(1); }, second.make());
        // Told on the next turn, never inside the second block.
        EXPECT_TRUE(first.calls.empty());
        EXPECT_NEAR(std::get<double>(shown(*view_, "opacity")), c.startsFrom, 1e-9);
        // Lets the waiting completion run without moving time on, which is why it is logged at 0.5
        // s.
        time_.runUntilIdle();
        ASSERT_EQ(first.calls.size(), 1u);
        EXPECT_FALSE(first.calls[0].finished);
        EXPECT_NEAR(first.calls[0].at, 0.5, 1e-9);
        // The second animation began at 0.5 s and lasts 1 s, so it ends at 1.5 s in either case.
        time_.advance(1);
        ASSERT_EQ(second.calls.size(), 1u);
        EXPECT_TRUE(second.calls[0].finished);
        EXPECT_NEAR(second.calls[0].at, 1.5, 1e-9);
    }
}

// The later change must keep the original start. From 1 to 0.2 the halfway value is 0.6; had the
// second change started from the first one's 0.6, it would be 0.4.
TEST_F(ViewAnimationTest, ChangingAPropertyTwiceInOneBlockKeepsOneAnimation) {
    CompletionLog log(time_);
    ViewAnimation::animate(
        1, 0, AnimationOption::CurveLinear,
        [&] {
            view_->setAlpha(0.6);
            view_->setAlpha(0.2);
        },
        log.make());
    time_.advance(0.5);
    EXPECT_NEAR(std::get<double>(shown(*view_, "opacity")), 0.6, 1e-9);
    time_.advance(0.5);
    // Two changes to one property still count as one animation, so the completion is called once
    // and as finished.
    ASSERT_EQ(log.calls.size(), 1u);
    EXPECT_TRUE(log.calls[0].finished);
}

// By default an inner block takes on the outer block's duration, delay and curve, and its own
// arguments count only with the override options. The centre goes from x 50 to x 250 in both
// cases.
TEST_F(ViewAnimationTest, NestedBlocksInheritTimingUnlessTheyOverrideIt) {
    struct Case {
        const char* name;
        ui::AnimationOptions innerOptions;
        // Inherited timing is 1 s linear without delay: x is 150 at 0.5 s and has arrived by 2 s.
        // With its own timing the inner block waits until 1 s, so x is still 50 at 0.5 s. At 2 s
        // it is 1 s into its 2 s, where ease in and out is at exactly half, x 150.
        Point atHalfSecond, atTwoSeconds;
        double innerEnds;
    };
    // The inner block asks for 2 s after a delay of 1 s, ease in and out.
    const Case kCases[] = {
        {"inherited", 0, {150, 50}, {250, 50}, 1.0},
        {"own duration and curve",
         AnimationOption::OverrideInheritedDuration | AnimationOption::OverrideInheritedCurve,
         {50, 50},
         {150, 50},
         3.0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Puts the centre back to (50, 50), undoing the move made by the previous case.
        view_->setFrame(Rect(0, 0, 100, 100));
        view_->setAlpha(1);
        CompletionLog outer(time_), inner(time_);
        ViewAnimation::animate(
            1, 0, AnimationOption::CurveLinear,
            [&] {
                view_->setAlpha(0);
                ViewAnimation::animate(
                    2, 1, c.innerOptions,
                    [&] {
                        view_->setCenter(Point{250, 50});
                    },
                    inner.make());
            },
            outer.make());
        time_.advance(0.5);
        EXPECT_NEAR(std::get<double>(shown(*view_, "opacity")), 0.5, 1e-9);
        EXPECT_TRUE(valuesNear(shown(*view_, "position"), c.atHalfSecond));
        // Brings the time to 2 s, and the next advance to 3 s, the latest end among the cases.
        time_.advance(1.5);
        EXPECT_TRUE(valuesNear(shown(*view_, "position"), c.atTwoSeconds));
        time_.advance(1);
        // The outer completion comes at 1 s even when the inner block runs on to 3 s: the outer
        // block does not wait for it.
        ASSERT_EQ(outer.calls.size(), 1u);
        EXPECT_NEAR(outer.calls[0].at, 1.0, 1e-9);
        ASSERT_EQ(inner.calls.size(), 1u);
        EXPECT_NEAR(inner.calls[0].at, c.innerEnds, 1e-9);
        EXPECT_TRUE(outer.calls[0].finished && inner.calls[0].finished);
    }
}

// A completion is owed even when a block gives rise to no animation. It is called as finished,
// without waiting out the duration, but on a later turn and not from inside the call.
TEST_F(ViewAnimationTest, BlocksThatAnimateNothingCompleteOnTheNextTurn) {
    struct Case {
        const char* name;
        // Takes the change to make and the completion to pass on, so that each case can wrap them
        // in its own way.
        std::function<void(std::function<void()>, ViewAnimation::Completion)> run;
    };
    const Case kCases[] = {
        {"without animation",
         [](auto change, auto done) {
             // The outer block would animate for 1 s, but the only change happens where animation
             // is suspended.
             ViewAnimation::animate(
                 1, 0, 0, [&] { ViewAnimation::performWithoutAnimation(change); }, done);
         }},
        {"animations switched off",
         [](auto change, auto done) {
             // The switch is off just for the call. Turning it back on before the completion runs
             // must not alter the outcome.
             ViewAnimation::setAnimationsEnabled(false);
             ViewAnimation::animate(1, change, done);
             ViewAnimation::setAnimationsEnabled(true);
         }},
        {"no duration",
         [](auto change, auto done) {
             ViewAnimation::animate(0, change, done);
         }},
        {"no change",
         [](auto, auto done) {
             // The duration is real but the block is empty, so there is nothing to wait for.
             ViewAnimation::animate(
                 1, [] {}, done);
         }},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        view_->setAlpha(1);
        CompletionLog log(time_);
        c.run([&] { view_->setAlpha(0.5); }, log.make());
        // The new alpha was set directly, leaving no animation on the layer.
        EXPECT_TRUE(view_->layer().animationKeys().empty());
        EXPECT_TRUE(log.calls.empty());
        time_.runUntilIdle();
        ASSERT_EQ(log.calls.size(), 1u);
        EXPECT_TRUE(log.calls[0].finished);
        // Logged at 0, since only the pending turn was run and no time was advanced.
        EXPECT_EQ(log.calls[0].at, 0);
    }
}

// The suspension covers just the inner call: opacity is animated, while the centre jumps and
// leaves no position animation.
TEST_F(ViewAnimationTest, WithoutAnimationInsideABlockLeavesTheRestAnimated) {
    ViewAnimation::animate(1, [&] {
        view_->setAlpha(0.5);
        ViewAnimation::performWithoutAnimation([&] { view_->setCenter(Point{10, 10}); });
    });
    EXPECT_EQ(view_->layer().animationKeys(), std::vector<std::string>{"opacity"});
    EXPECT_EQ(view_->center(), (Point{10, 10}));
    // Suspending animation inside a block must not leave the general switch turned off.
    EXPECT_TRUE(ViewAnimation::areAnimationsEnabled());
}

// The views change places as soon as transition is called, while the visual effect runs on the
// container's layer for 0.5 s and the completion waits for its end.
TEST_F(ViewAnimationTest, TransitionsSwapSubviewsAtOnceAndCompleteAtTheEnd) {
    struct Case {
        const char* name;
        ui::AnimationOptions options;
        // Without ShowHideTransitionViews, from leaves the container and to takes its place. With
        // it, both views stay and just their hidden flags change.
        bool swapsSubviews;
    };
    const Case kCases[] = {
        {"replace", AnimationOption::TransitionCrossDissolve, true},
        {"show and hide", AnimationOption::TransitionFlipFromLeft | AnimationOption::ShowHideTransitionViews, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // The neighbours before and after show that to lands exactly where from was, and not at
        // the end of the list.
        auto container = View::create(Rect(0, 0, 300, 300));
        auto before = View::create(Rect(0, 0, 10, 10));
        auto from = View::create(Rect(0, 0, 100, 100));
        auto after = View::create(Rect(0, 0, 10, 10));
        auto to = View::create(Rect(0, 0, 100, 100));
        to->setHidden(true);
        window_->addSubview(container);
        container->addSubview(before);
        container->addSubview(from);
        container->addSubview(after);
        // Showing and hiding needs both views in the container beforehand, so to goes in at index
        // 2, right behind from.
        if (!c.swapsSubviews)
            container->insertSubview(to, 2);

        CompletionLog log(time_);
        ViewAnimation::transition(from, to, 0.5, c.options, log.make());
        if (c.swapsSubviews) {
            EXPECT_EQ(container->subviews(), (std::vector<std::shared_ptr<View>>{before, to, after}));
            EXPECT_FALSE(from->superview());
        } else {
            EXPECT_EQ(container->subviews(), (std::vector<std::shared_ptr<View>>{before, from, to, after}));
            EXPECT_TRUE(from->isHidden());
            EXPECT_FALSE(to->isHidden());
        }
        time_.advance(0.25);
        // The container's presentation carries the transition, not that of from or to. After 0.25
        // of 0.5 s its progress is 0.5.
        auto transition = container->layer().presentation().transition;
        ASSERT_TRUE(transition);
        EXPECT_NEAR(transition->progress, 0.5, 1e-9);
        EXPECT_TRUE(log.calls.empty());
        time_.advance(0.25);
        ASSERT_EQ(log.calls.size(), 1u);
        EXPECT_TRUE(log.calls[0].finished);
        EXPECT_FALSE(container->layer().presentation().transition);
        container->removeFromSuperview();
    }
}

// The transition covers the view as a whole, so the alpha set in its block applies at once: the
// layer holds a single transition animation and shows 0.3 straight away.
TEST_F(ViewAnimationTest, ChangesInsideATransitionBlockAreNotAnimatedOneByOne) {
    CompletionLog log(time_);
    ViewAnimation::transition(
        view_, 0.4, AnimationOption::TransitionCurlUp, [&] { view_->setAlpha(0.3); }, log.make());
    EXPECT_EQ(view_->layer().animationKeys(), std::vector<std::string>{"transition"});
    EXPECT_EQ(view_->layer().presentation().transition->type, "curlUp");
    EXPECT_EQ(std::get<double>(shown(*view_, "opacity")), 0.3);
    time_.advance(0.4);
    ASSERT_EQ(log.calls.size(), 1u);
    EXPECT_TRUE(log.calls[0].finished);
}

// While a block animates a view, hit testing passes the view by unless AllowUserInteraction is
// set. Touches come back at 1.5 s, after the 0.5 s delay and the 1 s duration.
TEST_F(ViewAnimationTest, AnimatedViewsRefuseTouchesUnlessAllowed) {
    struct Case {
        const char* name;
        ui::AnimationOptions options;
        bool takesTouchesMeanwhile;
    };
    const Case kCases[] = {
        {"interaction not allowed", 0, false},
        {"interaction allowed", AnimationOption::AllowUserInteraction, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // The alpha switches between 1 and 0.9, so the second round has a real change too. Setting
        // the same value again might animate nothing and leave the view open to touches.
        ViewAnimation::animate(1, 0.5, c.options, [&] { view_->setAlpha(view_->alpha() == 1 ? 0.9 : 1); });
        // The delay counts as animating.
        EXPECT_EQ(window_->hitTest(Point{50, 50}, nullptr) == view_, c.takesTouchesMeanwhile);
        // Now 0.5 s into the movement itself, past the delay.
        time_.advance(1);
        EXPECT_EQ(window_->hitTest(Point{50, 50}, nullptr) == view_, c.takesTouchesMeanwhile);
        time_.advance(0.5);
        EXPECT_EQ(window_->hitTest(Point{50, 50}, nullptr), view_);
    }
}

// Lays its only subview out across its whole width.
class StretchingView : public View {
public:
    // Calling new inside the class can reach an inherited constructor that is not public, which
    // std::make_shared could not.
    static std::shared_ptr<StretchingView> create(const Rect& frame) {
        return std::shared_ptr<StretchingView>(new StretchingView(frame));
    }
    // The child's width follows the parent's bounds, so resizing the parent changes the child only
    // once layout runs.
    void layoutSubviews() override {
        // Layout may run before a child has been added, and indexing an empty list would be out of
        // range.
        if (!subviews().empty())
            subviews()[0]->setFrame(Rect(0, 0, bounds().width(), 10));
    }

protected:
    using View::View;
};

// What counts is when layout runs. With LayoutSubviews it happens inside the block and the child's
// resize is animated; otherwise it waits for a later turn, outside the block, and the child jumps.
TEST_F(ViewAnimationTest, LayoutSubviewsOptionAnimatesTheLayoutOfResizedViews) {
    struct Case {
        const char* name;
        ui::AnimationOptions options;
        bool childAnimates;
    };
    const Case kCases[] = {
        {"laid out later", 0, false},
        {"laid out in the block", AnimationOption::LayoutSubviews, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto parent = StretchingView::create(Rect(0, 0, 100, 100));
        auto child = View::create();
        parent->addSubview(child);
        window_->addSubview(parent);
        // Settles the first layout outside the block, so the child starts at a width of 100 and
        // the resize is the only layout left to do.
        parent->layoutIfNeeded();
        ViewAnimation::animate(1, 0, c.options, [&] { parent->setFrame(Rect(0, 0, 200, 100)); });
        // Runs the layout still pending without advancing time, so an animation on the child is
        // still there to be found.
        time_.runUntilIdle();
        EXPECT_EQ(child->frame(), Rect(0, 0, 200, 10));
        EXPECT_EQ(child->layer().animationForKey("bounds") != nullptr, c.childAnimates);
        parent->removeFromSuperview();
    }
}

// One pass is 1 s forward and 1 s back. At 11.25 s five passes (10 s) are over and the sixth is
// 1.25 s in, so alpha has climbed back from 0 to 0.25.
TEST_F(ViewAnimationTest, RepeatingAnimationsNeverCompleteUntilRemoved) {
    CompletionLog log(time_);
    ViewAnimation::animate(
        1, 0, AnimationOption::Repeat | AnimationOption::Autoreverse | AnimationOption::CurveLinear,
        [&] { view_->setAlpha(0); }, log.make());
    time_.advance(11.25);
    // On the way back in the sixth pass.
    EXPECT_NEAR(std::get<double>(shown(*view_, "opacity")), 0.25, 1e-9);
    EXPECT_TRUE(log.calls.empty());
    // Removal is what ends a repeating animation. The completion reports it as unfinished, and the
    // view shows its model value, 0.
    view_->layer().removeAllAnimations();
    time_.runUntilIdle();
    ASSERT_EQ(log.calls.size(), 1u);
    EXPECT_FALSE(log.calls[0].finished);
    EXPECT_EQ(std::get<double>(shown(*view_, "opacity")), 0);
}

// The main run loop is put into its tracking mode for the length of the animation, which must
// still move and complete on time.
TEST_F(ViewAnimationTest, AnimationsGoOnWhileAListIsDragged) {
    CompletionLog log(time_);
    base::RunLoop::main().enterTracking();
    ViewAnimation::animate(
        0.3,
        [&] {
            view_->setCenter(Point{200, 200});
        },
        log.make());
    time_.advance(0.3);
    // Comes before the assertions, because a failing ASSERT returns from the test and would leave
    // the shared run loop tracking.
    base::RunLoop::main().exitTracking();
    ASSERT_EQ(log.calls.size(), 1u);
    EXPECT_TRUE(log.calls[0].finished);
}

// The completion is still called once when the view is gone, with finished false although the full
// second has passed.
TEST_F(ViewAnimationTest, AViewThatGoesAwayEndsItsAnimationsUnfinished) {
    CompletionLog log(time_);
    auto doomed = View::create(Rect(0, 0, 10, 10));
    window_->addSubview(doomed);
    ViewAnimation::animate(
        1, [&] { doomed->setAlpha(0); }, log.make());
    doomed->removeFromSuperview();
    // Gives up the test's own reference after the superview has let go of the view.
    doomed.reset();
    time_.advance(1);
    ASSERT_EQ(log.calls.size(), 1u);
    EXPECT_FALSE(log.calls[0].finished);
}

TEST_F(ViewAnimationTest, KeyframesMoveAPropertyThroughItsValuesAsOneAnimation) {
    CompletionLog log(time_);
    ViewAnimation::animateKeyframes(
        2, 0, 0,
        [&] {
            ViewAnimation::addKeyframe(0, 0.25, [&] { view_->setCenter(Point{50, 150}); });
            ViewAnimation::addKeyframe(0.5, 0.5, [&] { view_->setCenter(Point{250, 150}); });
            view_->setAlpha(0);
        },
        log.make());
    // The model takes the last keyframe's value at once, skipping those in between.
    EXPECT_EQ(view_->center(), (Point{250, 150}));
    struct Moment {
        double at;
        Point position;
        double opacity;
    };
    // Down in the first quarter, still until halfway, then across.
    const Moment kMoments[] = {
        {0.25, {50, 100}, 0.875},
        {0.5, {50, 150}, 0.75},
        {0.75, {50, 150}, 0.625},
        {1.5, {150, 150}, 0.25},
    };
    // The moments are counted from the start while advance takes a step, so the last moment is
    // kept to work out the difference.
    double at = 0;
    for (const auto& m : kMoments) {
        time_.advance(m.at - at);
        at = m.at;
        EXPECT_TRUE(valuesNear(shown(*view_, "position"), m.position, 1e-9)) << "at " << at;
        EXPECT_NEAR(std::get<double>(shown(*view_, "opacity")), m.opacity, 1e-9) << "at " << at;
    }
    EXPECT_TRUE(log.calls.empty());
    time_.advance(2 - at);
    ASSERT_EQ(log.calls.size(), 1u);
    EXPECT_TRUE(log.calls[0].finished);
}

} // namespace
