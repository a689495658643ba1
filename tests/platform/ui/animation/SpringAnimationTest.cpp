#include "support/AnimationTestSupport.h"

#include "platform/ui/animation/AnimationClock.h"
#include "platform/ui/animation/SpringAnimation.h"
#include "platform/ui/animation/TimingFunction.h"

#include <gtest/gtest.h>

#include <cmath>

using ui::Point;
using ui::Rect;
using ui::SpringAnimation;
using ui::View;
using zqtest::CompletionLog;
using zqtest::shown;
using zqtest::valuesNear;

namespace {

class SpringAnimationTest : public zqtest::UiTest {
public:
    SpringAnimationTest() {
        view_ = View::create(Rect(0, 0, 100, 100));
        window_->addSubview(view_);
    }

    double shownX() const { return std::get<ui::Point>(shown(*view_, "position")).x; }

    std::shared_ptr<View> view_;
};

TEST_F(SpringAnimationTest, FrameSpringsToItsTargetAndCompletesOnceSettled) {
    struct Case {
        const char* name;
        double bounciness;
        bool overshoots;
    };
    const Case kCases[] = {
        {"no bounce", 0, false},
        {"the pop-up's bounce", 6, true},
        {"very bouncy", 20, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        view_->setFrame(Rect(0, 0, 100, 100));
        const Rect target(300, 0, 200, 200);
        CompletionLog log(time_);
        SpringAnimation::animateFrame(view_, target, {c.bounciness, 12, 1}, log.make());
        EXPECT_EQ(view_->frame(), target);
        double settles = view_->layer().animationForKey("position")->effectiveDuration();
        // Whole steps of the fixed 1/60 s.
        EXPECT_NEAR(std::fmod(settles * 60 + 0.5, 1.0), 0.5, 1e-6);

        double farthest = 0;
        double stepped = 0;
        while (stepped + 1.0 / 60 < settles - 1e-6) {
            time_.advance(1.0 / 60);
            stepped += 1.0 / 60;
            farthest = std::max(farthest, shownX());
            EXPECT_TRUE(log.calls.empty());
        }
        EXPECT_EQ(farthest > 400 + 0.5, c.overshoots) << farthest;
        time_.advance(settles - stepped);
        ASSERT_EQ(log.calls.size(), 1u);
        EXPECT_TRUE(log.calls[0].finished);
        EXPECT_TRUE(valuesNear(ui::AnimationValue(view_->layer().presentation().frame()), target));
        EXPECT_FALSE(ui::AnimationClock::shared().isRunning());
    }
}

TEST_F(SpringAnimationTest, HeavierAndBouncierSpringsTakeLonger) {
    auto settling = [](ui::SpringParameters parameters) {
        return SpringAnimation::create("position", parameters)->effectiveDuration();
    };
    const ui::SpringParameters popUp{6, 12, 1};
    EXPECT_GT(settling({6, 12, 2}), settling(popUp));
    EXPECT_GT(settling({12, 12, 1}), settling(popUp));
    EXPECT_LT(settling({6, 20, 1}), settling(popUp));
    // Within reason for a pop-up, and never longer than the cap.
    EXPECT_LT(settling(popUp), 1.5);
    EXPECT_LE(settling({20, 0, 100}), SpringAnimation::kMaxDuration);
}

TEST_F(SpringAnimationTest, ANewSpringTakesOverFromWhereTheOldOneIsShown) {
    CompletionLog first(time_), second(time_);
    SpringAnimation::animateFrame(view_, Rect(400, 0, 100, 100), {6, 12, 1}, first.make());
    time_.advance(0.1);
    double before = shownX();
    SpringAnimation::animateFrame(view_, Rect(0, 0, 100, 100), {6, 12, 1}, second.make());
    EXPECT_NEAR(shownX(), before, 1e-9);
    time_.runUntilIdle();
    ASSERT_EQ(first.calls.size(), 1u);
    EXPECT_FALSE(first.calls[0].finished);
    time_.advance(SpringAnimation::kMaxDuration);
    ASSERT_EQ(second.calls.size(), 1u);
    EXPECT_TRUE(second.calls[0].finished);
    EXPECT_NEAR(shownX(), 50, 1e-9);
}

TEST_F(SpringAnimationTest, MovingToWhereItAlreadyIsCompletesOnTheNextTurn) {
    CompletionLog log(time_);
    SpringAnimation::animateFrame(view_, view_->frame(), {6, 12, 1}, log.make());
    EXPECT_TRUE(view_->layer().animationKeys().empty());
    time_.runUntilIdle();
    ASSERT_EQ(log.calls.size(), 1u);
    EXPECT_TRUE(log.calls[0].finished);
}

TEST_F(SpringAnimationTest, ViewSpringAnimationsBounceByTheirDampingAndEndOnTime) {
    struct Case {
        const char* name;
        double damping, velocity;
        bool overshoots;
    };
    const Case kCases[] = {
        {"critically damped", 1, 0, false},
        {"loose", 0.3, 0, true},
        {"thrown faster than it settles", 1, 20, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        view_->setCenter(Point{50, 50});
        CompletionLog log(time_);
        ui::ViewAnimation::animate(
            1, 0, c.damping, c.velocity, 0,
            [&] {
                view_->setCenter(Point{150, 50});
            },
            log.make());
        double farthest = 0;
        for (int i = 0; i < 99; ++i) {
            time_.advance(0.01);
            farthest = std::max(farthest, shownX());
        }
        EXPECT_EQ(farthest > 150 + 0.01, c.overshoots) << farthest;
        EXPECT_TRUE(log.calls.empty());
        time_.advance(0.01);
        ASSERT_EQ(log.calls.size(), 1u);
        EXPECT_TRUE(log.calls[0].finished);
        EXPECT_EQ(shownX(), 150);
    }
}

TEST(TimingFunctionTest, EndsAreExactForEveryCurve) {
    const ui::TimingFunction kCurves[] = {
        ui::TimingFunction::linear(),
        ui::TimingFunction::easeIn(),
        ui::TimingFunction::easeOut(),
        ui::TimingFunction::easeInEaseOut(),
        ui::TimingFunction::systemDefault(),
        ui::TimingFunction::bezier(0.9, -0.5, 0.1, 1.5),
        ui::TimingFunction::spring(0.12, 0.4, 2.048),
    };
    for (const auto& curve : kCurves) {
        EXPECT_EQ(curve.apply(0), 0);
        EXPECT_EQ(curve.apply(1), 1);
        EXPECT_EQ(curve.apply(-1), 0);
        EXPECT_EQ(curve.apply(2), 1);
    }
    // A curve that overshoots: control points outside 0...1 in y.
    EXPECT_GT(ui::TimingFunction::bezier(0.2, 0, 0.4, 1.8).apply(0.7), 1);
}

} // namespace
