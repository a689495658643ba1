/*
 * Checks the cross-fade and the bounce, the duration shared by the animators, and the driver that
 * lets a percentage steer a transition. The fixture supplies a container, a leaving and a coming
 * screen, and a list that records how each transition reports its end. Played directly, an
 * animator runs against the clock and then reports. Under the driver the clock has no effect until
 * the interaction is finished or cancelled; then the remaining way is played forwards or back, and
 * the report follows.
 */
#include "mxp/ui/animation/MXPBaseInteractiveAnimation.h"
#include "mxp/ui/animation/MXPBounceTransitionAnimation.h"
#include "mxp/ui/animation/MXPCrossFadeTransitionAnimation.h"
#include "mxp/ui/animation/MXPFlipTransitionAnimation.h"
#include "MXPTransitionTestFixture.h"

#include "platform/ui/view/Screen.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using zqtest::shown;
using zqtest::valuesNear;

class MXPTransitionAnimationTest : public zqtest::TransitionTest {};

TEST_F(MXPTransitionAnimationTest, EveryAnimatorTakesSixTenthsOfASecondUntilToldOtherwise) {
    struct Case {
        const char* name;
        std::shared_ptr<MXPBaseTransitionAnimation> animator;
    };
    const Case kCases[] = {
        {"base", MXPBaseTransitionAnimation::create()},
        {"cross-fade", MXPCrossFadeTransitionAnimation::create()},
        {"flip", MXPFlipTransitionAnimation::create()},
        {"bounce", MXPBounceTransitionAnimation::create(MXPBounceTransitionAnimation::Right)},
    };
    auto context = makeContext();
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(c.animator->transitionDuration(context.get()), 0.6);
        c.animator->setDuration(1.5);
        // No context is passed, because the set duration is the answer whatever the transition is.
        EXPECT_DOUBLE_EQ(c.animator->transitionDuration(nullptr), 1.5);
    }
}

TEST_F(MXPTransitionAnimationTest, CrossFadeShowsTheComingViewFromBehind) {
    auto animator = MXPCrossFadeTransitionAnimation::create();
    double start = time_.uptime();
    animator->animateTransition(*makeContext());
    auto fromView = from_->view();
    auto toView = to_->view();
    // Views are listed from back to front. The coming view goes in below, at full strength, and is
    // revealed as the one above it fades.
    EXPECT_EQ(containerViews(), (std::vector{toView, fromView}));
    EXPECT_TRUE(valuesNear(shown(*fromView, "opacity"), 1.0));
    advanceTo(start, 0.3);
    EXPECT_TRUE(valuesNear(shown(*fromView, "opacity"), 0.5, 1e-6));
    advanceTo(start, 0.59);
    EXPECT_TRUE(completions_.empty());
    advanceTo(start, 0.6);
    EXPECT_EQ(completions_, std::vector<bool>{true});
    EXPECT_EQ(containerViews(), std::vector{toView});
    // The fade leaves its view at full alpha once it is out of the container, so the view is
    // visible when it is shown again.
    EXPECT_DOUBLE_EQ(fromView->alpha(), 1);
}

TEST_F(MXPTransitionAnimationTest, BounceComesInFromEachEdgeAtFiveHundredPointsASecond) {
    ui::DeviceProfile landscape;
    landscape.size = {1024, 768};
    // Set before the animators are made, since their start frames follow the size of the main
    // screen.
    ui::Screen::setMainProfile(landscape);
    struct Case {
        long direction;
        ui::Rect start;
        double duration;
    };
    // The duration is the distance over 500 points a second: 768 / 500 = 1.536 from the top or
    // bottom and 1024 / 500 = 2.048 from a side. An unknown direction gives an empty frame and no
    // time.
    const Case kCases[] = {
        {0, ui::Rect(0, -768, 1024, 768), 1.536},
        {1, ui::Rect(-1024, 0, 1024, 768), 2.048},
        {2, ui::Rect(0, 768, 1024, 768), 1.536},
        {3, ui::Rect(1024, 0, 1024, 768), 2.048},
        {4, ui::Rect(), 0},
        {-1, ui::Rect(), 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.direction);
        auto animator = MXPBounceTransitionAnimation::create(c.direction);
        EXPECT_EQ(animator->direction(), c.direction);
        EXPECT_EQ(animator->startFrame(), c.start);
        EXPECT_DOUBLE_EQ(animator->springDuration(), c.duration);
    }
}

TEST_F(MXPTransitionAnimationTest, BounceEndsOnTheScreenAndCompletesWhenTheSpringIsOver) {
    ui::DeviceProfile landscape;
    landscape.size = {1024, 768};
    ui::Screen::setMainProfile(landscape);
    auto animator = MXPBounceTransitionAnimation::create(MXPBounceTransitionAnimation::Right);
    double start = time_.uptime();
    animator->animateTransition(*makeContext());
    auto toView = to_->view();
    EXPECT_EQ(toView->superview(), container_);
    EXPECT_EQ(containerViews().back(), toView);
    // The view has its final frame at once, and the presentation alone still sits one screen width
    // to the right.
    EXPECT_EQ(toView->frame(), ui::Rect(0, 0, 1024, 768));
    EXPECT_EQ(toView->layer().presentation().frame(), ui::Rect(1024, 0, 1024, 768));
    advanceTo(start, 2.04);
    EXPECT_TRUE(completions_.empty());
    // The end follows the spring's own 2.048 seconds and not the 0.6 that the animators give as
    // their usual duration.
    advanceTo(start, 2.048);
    EXPECT_EQ(completions_, std::vector<bool>{true});
    EXPECT_EQ(toView->layer().presentation().frame(), ui::Rect(0, 0, 1024, 768));
}

TEST_F(MXPTransitionAnimationTest, AnAnimatorWithoutTheComingScreenReportsFailureAtOnce) {
    auto context = ui::TransitionContext::create({container_, from_, nullptr, bounds_, {}, {}, {}},
                                                 [this](bool completed) { completions_.push_back(completed); });
    MXPBounceTransitionAnimation::create(1)->animateTransition(*context);
    MXPFlipTransitionAnimation::create()->animateTransition(*context);
    // Both animators were given the same context, and the list holds one false, not two. No view
    // was added or removed on the way.
    EXPECT_EQ(completions_, std::vector<bool>{false});
    EXPECT_EQ(containerViews(), std::vector{from_->view()});
}

class MXPInteractiveTransitionTest : public zqtest::TransitionTest {
protected:
    std::shared_ptr<MXPBaseInteractiveAnimation> interaction_ = MXPBaseInteractiveAnimation::create();
    std::shared_ptr<MXPCrossFadeTransitionAnimation> fade_ = MXPCrossFadeTransitionAnimation::create();
};

TEST_F(MXPInteractiveTransitionTest, TheTransitionFollowsThePercentAndWaitsMeanwhile) {
    auto context = makeContext();
    interaction_->startInteractiveTransition(context, fade_);
    EXPECT_TRUE(context->isInteractive());
    EXPECT_DOUBLE_EQ(interaction_->duration(), 0.6);
    auto fromView = from_->view();
    // Far longer than the whole 0.6 second fade, yet the leaving view stays opaque, because the
    // percentage is still at 0.
    time_.advance(5);
    EXPECT_TRUE(valuesNear(shown(*fromView, "opacity"), 1.0));
    struct Step {
        double percent;
        double opacity; // the ease-in-out fade at that point
    };
    // The steps go up, down and up again, so the transition can be wound back. Reaching 1 does not
    // complete it either: that takes an explicit finish.
    const Step kSteps[] = {{0.5, 0.5}, {1, 0}, {0, 1}, {0.5, 0.5}};
    for (const auto& step : kSteps) {
        SCOPED_TRACE(step.percent);
        interaction_->updateInteractiveTransition(step.percent);
        time_.advance(2);
        EXPECT_TRUE(valuesNear(shown(*fromView, "opacity"), step.opacity, 1e-6));
        EXPECT_DOUBLE_EQ(context->percentComplete(), step.percent);
    }
    EXPECT_TRUE(completions_.empty());
    EXPECT_EQ(fromView->superview(), container_);
    // Ended here, so that its completion cannot run in a later test.
    interaction_->cancelInteractiveTransition();
    time_.advance(1);
    EXPECT_EQ(completions_, std::vector<bool>{false});
}

TEST_F(MXPInteractiveTransitionTest, FinishingRunsTheRestAtItsOwnPace) {
    auto context = makeContext();
    interaction_->startInteractiveTransition(context, fade_);
    interaction_->updateInteractiveTransition(0.25);
    time_.advance(1);
    double start = time_.uptime();
    // A quarter of the 0.6 seconds, 0.15, has been used up by the percentage, which leaves 0.45 to
    // play. The second spent waiting does not count. The driver lets go at once, while the
    // animation is still running.
    interaction_->finishInteractiveTransition();
    EXPECT_FALSE(interaction_->isDriving());
    advanceTo(start, 0.44);
    EXPECT_TRUE(completions_.empty());
    advanceTo(start, 0.45);
    EXPECT_EQ(completions_, std::vector<bool>{true});
    EXPECT_EQ(containerViews(), std::vector{to_->view()});
}

TEST_F(MXPInteractiveTransitionTest, ACancelledCrossFadeLeavesTheLeavingViewInPlaceAndOpaque) {
    auto context = makeContext();
    interaction_->startInteractiveTransition(context, fade_);
    interaction_->updateInteractiveTransition(0.5);
    double start = time_.uptime();
    interaction_->cancelInteractiveTransition();
    auto fromView = from_->view();
    // Back to the start over the 0.3 s it took to come halfway.
    advanceTo(start, 0.15);
    // Checked as a range between the halfway value and full strength, since the view is on its way
    // back and the curve is not linear. `std::get` throws if the shown value is not a number of
    // type double.
    double opacity = std::get<double>(shown(*fromView, "opacity"));
    EXPECT_GT(opacity, 0.5);
    EXPECT_LT(opacity, 1);
    EXPECT_TRUE(completions_.empty());
    advanceTo(start, 0.4);
    EXPECT_EQ(completions_, std::vector<bool>{false});
    EXPECT_TRUE(context->transitionWasCancelled());
    EXPECT_EQ(fromView->superview(), container_);
    EXPECT_DOUBLE_EQ(fromView->alpha(), 1);
    // Both are checked: the view's own alpha, and what the layer shows, which a leftover animation
    // could still hold below 1.
    EXPECT_TRUE(valuesNear(shown(*fromView, "opacity"), 1.0));
    // Nothing is left held.
    EXPECT_FALSE(fromView->layer().areAnimationsPaused());
    EXPECT_FALSE(container_->layer().areAnimationsPaused());
}

TEST_F(MXPInteractiveTransitionTest, CancellingLeavesAnimationsThatWereThereBefore) {
    auto badge = ui::View::create(ui::Rect(0, 0, 10, 10));
    from_->view()->addSubview(badge);
    // Started before the interaction and lasting 10 seconds, so it is still under way when the
    // cancel is over. The badge sits inside the leaving view, where a cancel that cleared the
    // whole tree of animations would take this one too.
    ui::ViewAnimation::animate(10, [&] { badge->setAlpha(0); });
    interaction_->startInteractiveTransition(makeContext(), fade_);
    interaction_->updateInteractiveTransition(0.5);
    interaction_->cancelInteractiveTransition();
    time_.advance(1);
    EXPECT_EQ(completions_, std::vector<bool>{false});
    EXPECT_TRUE(badge->layer().animationForKey("opacity"));
}

// The flag is plain storage that starts out false, and wiring a screen adds no gesture recognizer
// to its view.
TEST_F(MXPInteractiveTransitionTest, OwnerKeepsTheInteractiveFlagAndWiringDoesNothing) {
    EXPECT_FALSE(interaction_->interactiveAnimating());
    interaction_->setInteractiveAnimating(true);
    EXPECT_TRUE(interaction_->interactiveAnimating());
    interaction_->wireToViewController(from_);
    EXPECT_TRUE(from_->view()->gestureRecognizers().empty());
}

} // namespace
