#include "support/AnimationTestSupport.h"

#include "platform/ui/animation/AnimationClock.h"
#include "platform/ui/animation/AnimationDelegate.h"
#include "platform/ui/animation/AnimationGroup.h"
#include "platform/ui/animation/BasicAnimation.h"
#include "platform/ui/animation/KeyframeAnimation.h"
#include "platform/ui/animation/LayerTransition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

using ui::AffineTransform;
using ui::BasicAnimation;
using ui::FillMode;
using ui::Point;
using ui::Rect;
using ui::View;
using zqtest::shown;
using zqtest::valuesNear;

namespace {

// Writes down "start" and "stop(finished)" / "stop(unfinished)" with the
// time since it was made.
class RecordingDelegate : public ui::AnimationDelegate {
public:
    explicit RecordingDelegate(zqtest::VirtualTime& time) : time_(time), start_(time.uptime()) {}

    void animationDidStart(ui::Animation&) override { note("start"); }
    void animationDidStop(ui::Animation&, bool finished) override {
        note(finished ? "stop(finished)" : "stop(unfinished)");
    }

    struct Event {
        std::string what;
        double at;
    };
    std::vector<Event> events;

    std::vector<std::string> names() const {
        std::vector<std::string> list;
        for (const auto& e : events)
            list.push_back(e.what);
        return list;
    }

private:
    void note(std::string what) { events.push_back({std::move(what), time_.uptime() - start_}); }

    zqtest::VirtualTime& time_;
    double start_;
};

class LayerAnimationTest : public zqtest::UiTest {
public:
    LayerAnimationTest() {
        view_ = View::create(Rect(0, 0, 100, 100));
        window_->addSubview(view_);
        delegate_ = std::make_shared<RecordingDelegate>(time_);
    }

    std::shared_ptr<BasicAnimation> fade(double duration) {
        auto animation = BasicAnimation::create("opacity");
        animation->setFromValue(1.0);
        animation->setToValue(0.0);
        animation->setDuration(duration);
        animation->setDelegate(delegate_);
        return animation;
    }

    double opacity() const { return std::get<double>(shown(*view_, "opacity")); }

    std::shared_ptr<View> view_;
    std::shared_ptr<RecordingDelegate> delegate_;
};

TEST_F(LayerAnimationTest, DelegateHearsStartAfterTheBeginTimeAndStopAtTheEnd) {
    auto animation = fade(0.5);
    animation->setBeginTime(0.2);
    view_->layer().addAnimation(animation, "fade");
    EXPECT_EQ(view_->layer().animationForKey("fade"), animation);
    time_.advance(0.45);
    // A layer animation leaves the model alone.
    EXPECT_EQ(view_->alpha(), 1);
    EXPECT_NEAR(opacity(), 0.5, 1e-9);
    time_.advance(0.25);
    ASSERT_EQ(delegate_->names(), (std::vector<std::string>{"start", "stop(finished)"}));
    EXPECT_NEAR(delegate_->events[0].at, 0.2, 1e-9);
    EXPECT_NEAR(delegate_->events[1].at, 0.7, 1e-9);
    EXPECT_FALSE(view_->layer().animationForKey("fade"));
    EXPECT_EQ(opacity(), 1);
    EXPECT_FALSE(ui::AnimationClock::shared().isRunning());
}

TEST_F(LayerAnimationTest, RemovedAnimationsStopUnfinishedOnTheNextTurn) {
    struct Case {
        const char* name;
        double runFor;
        std::function<void(LayerAnimationTest&)> remove;
        std::vector<std::string> events;
    };
    const Case kCases[] = {
        {"removed before it starts",
         0,
         [](auto& t) { t.view_->layer().removeAnimation("fade"); },
         {"stop(unfinished)"}},
        {"removed while running",
         0.5,
         [](auto& t) { t.view_->layer().removeAnimation("fade"); },
         {"start", "stop(unfinished)"}},
        {"replaced under its key",
         0.5,
         [](auto& t) { t.view_->layer().addAnimation(BasicAnimation::create("opacity"), "fade"); },
         {"start", "stop(unfinished)"}},
        {"all removed", 0.5, [](auto& t) { t.view_->layer().removeAllAnimations(); }, {"start", "stop(unfinished)"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        delegate_->events.clear();
        view_->layer().addAnimation(fade(1), "fade");
        if (c.runFor > 0)
            time_.advance(c.runFor);
        c.remove(*this);
        auto before = delegate_->events.size();
        time_.runUntilIdle();
        EXPECT_EQ(before + 1, delegate_->events.size()) << "the stop came inside the call";
        EXPECT_EQ(delegate_->names(), c.events);
        view_->layer().removeAllAnimations();
        time_.runUntilIdle();
        delegate_->events.clear();
    }
}

TEST_F(LayerAnimationTest, RepeatsAndReversesBeforeStopping) {
    struct Case {
        const char* name;
        double repeatCount;
        bool autoreverses;
        double showsAt; // a moment inside the animation (1 s passes)
        double showing; // the opacity then
        double stopsAt;
    };
    const Case kCases[] = {
        {"three times", 3, false, 2.25, 0.75, 3},
        {"twice there and back", 2, true, 1.25, 0.25, 4},
        {"two and a half times", 2.5, false, 2.25, 0.75, 2.5},
        {"back on the way home", 1, true, 1.75, 0.75, 2},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto delegate = std::make_shared<RecordingDelegate>(time_);
        auto animation = fade(1);
        animation->setDelegate(delegate);
        animation->setRepeatCount(c.repeatCount);
        animation->setAutoreverses(c.autoreverses);
        view_->layer().addAnimation(animation, "fade");
        time_.advance(c.showsAt);
        EXPECT_NEAR(opacity(), c.showing, 1e-9);
        time_.advance(10);
        ASSERT_EQ(delegate->names(), (std::vector<std::string>{"start", "stop(finished)"}));
        EXPECT_NEAR(delegate->events[1].at, c.stopsAt, 1e-9);
    }
}

TEST_F(LayerAnimationTest, FillModeAndRemovalDecideWhatShowsOutsideTheActiveTime) {
    struct Case {
        const char* name;
        FillMode fill;
        bool removedOnCompletion;
        double duringDelay, afterEnd;
        bool keptOnLayer;
    };
    // Opacity 1 -> 0 after a begin time, on a view whose model opacity is 0.5.
    const Case kCases[] = {
        {"default", FillMode::Removed, true, 0.5, 0.5, false},
        {"kept forwards", FillMode::Forwards, false, 0.5, 0, true},
        {"kept without fill", FillMode::Removed, false, 0.5, 0.5, true},
        {"forwards but removed", FillMode::Forwards, true, 0.5, 0.5, false},
        {"backwards", FillMode::Backwards, true, 1, 0.5, false},
        {"both, kept", FillMode::Both, false, 1, 0, true},
    };
    view_->setAlpha(0.5);
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        delegate_->events.clear();
        auto animation = fade(1);
        animation->setBeginTime(1);
        animation->setFillMode(c.fill);
        animation->setRemovedOnCompletion(c.removedOnCompletion);
        view_->layer().addAnimation(animation, "fade");
        time_.advance(0.5);
        EXPECT_EQ(opacity(), c.duringDelay);
        time_.advance(2);
        EXPECT_EQ(opacity(), c.afterEnd);
        EXPECT_EQ(view_->layer().animationForKey("fade") != nullptr, c.keptOnLayer);
        EXPECT_EQ(delegate_->names(), (std::vector<std::string>{"start", "stop(finished)"}));
        view_->layer().removeAllAnimations();
        time_.runUntilIdle();
        // An animation that has stopped is not stopped again.
        EXPECT_EQ(delegate_->events.size(), 2u);
    }
}

TEST_F(LayerAnimationTest, PartsOfTheTransformAnimateOnTopOfTheModel) {
    struct Case {
        const char* name;
        const char* keyPath;
        ui::AnimationValue from, to;
        AffineTransform halfway;
    };
    // The model is scaled by 2; halfway through, each part is half changed.
    const auto model = AffineTransform::scale(2, 2);
    const Case kCases[] = {
        {"rotation", "transform.rotation.z", 0.0, std::numbers::pi,
         model.concat(AffineTransform::rotation(std::numbers::pi / 2))},
        {"translation along x", "transform.translation.x", 0.0, 40.0,
         model.concat(AffineTransform::translation(20, 0))},
        {"uniform scale", "transform.scale", 0.1, 1.1, AffineTransform::scale(0.6, 0.6)},
        {"horizontal scale", "transform.scale.x", 1.0, 1.08, AffineTransform::scale(1.04, 2)},
    };
    view_->setTransform(model);
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto animation = BasicAnimation::create(c.keyPath);
        animation->setFromValue(c.from);
        animation->setToValue(c.to);
        animation->setDuration(1);
        view_->layer().addAnimation(animation, "part");
        time_.advance(0.5);
        EXPECT_TRUE(valuesNear(shown(*view_, "transform"), c.halfway));
        EXPECT_EQ(view_->transform(), model);
        time_.advance(0.5);
    }
}

TEST_F(LayerAnimationTest, KeyframesPassThroughTheirValuesAtTheirKeyTimes) {
    struct Case {
        const char* name;
        ui::KeyframeAnimation::CalculationMode mode;
        std::vector<double> keyTimes;
        std::vector<double> expected; // at 0.1, 0.3, 0.6 and 0.95 s
    };
    const Case kCases[] = {
        {"linear", ui::KeyframeAnimation::CalculationMode::Linear, {0, 0.2, 1}, {0.5, 0.875, 0.5, 0.0625}},
        {"evenly spaced", ui::KeyframeAnimation::CalculationMode::Linear, {}, {0.2, 0.6, 0.8, 0.1}},
        {"discrete", ui::KeyframeAnimation::CalculationMode::Discrete, {0, 0.2, 1}, {0, 1, 1, 1}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto animation = ui::KeyframeAnimation::create("opacity");
        animation->setValues({0.0, 1.0, 0.0});
        animation->setKeyTimes(c.keyTimes);
        animation->setCalculationMode(c.mode);
        animation->setDuration(1);
        view_->layer().addAnimation(animation, "keys");
        double at = 0;
        const double moments[] = {0.1, 0.3, 0.6, 0.95};
        for (size_t i = 0; i < 4; ++i) {
            time_.advance(moments[i] - at);
            at = moments[i];
            EXPECT_NEAR(opacity(), c.expected[i], 1e-9) << "at " << at;
        }
        time_.advance(1);
    }
}

TEST_F(LayerAnimationTest, GroupMembersRunOnTheGroupsClock) {
    // A pop: up to 1.35 in the first half, back to 1 in the second, kept.
    auto grow = BasicAnimation::create("transform.scale");
    grow->setFromValue(0.0);
    grow->setToValue(1.35);
    grow->setDuration(0.5);
    grow->setFillMode(FillMode::Forwards);
    grow->setRemovedOnCompletion(false);
    auto settle = BasicAnimation::create("transform.scale");
    settle->setFromValue(1.35);
    settle->setToValue(1.0);
    settle->setBeginTime(0.5);
    settle->setDuration(0.5);
    settle->setFillMode(FillMode::Forwards);
    settle->setRemovedOnCompletion(false);
    auto memberDelegate = std::make_shared<RecordingDelegate>(time_);
    grow->setDelegate(memberDelegate);
    auto group = ui::AnimationGroup::create();
    group->setAnimations({grow, settle});
    group->setDuration(1);
    group->setFillMode(FillMode::Forwards);
    group->setRemovedOnCompletion(false);
    group->setDelegate(delegate_);
    view_->layer().addAnimation(group, "pop");

    auto scale = [&] {
        return std::get<double>(shown(*view_, "transform.scale"));
    };
    time_.advance(0.25);
    EXPECT_NEAR(scale(), 0.675, 1e-9);
    time_.advance(0.5);
    EXPECT_NEAR(scale(), 1.175, 1e-9);
    time_.advance(1);
    EXPECT_NEAR(scale(), 1.0, 1e-9);
    EXPECT_EQ(delegate_->names(), (std::vector<std::string>{"start", "stop(finished)"}));
    EXPECT_TRUE(memberDelegate->events.empty());
}

TEST_F(LayerAnimationTest, TransitionsGoUnderTheirOwnKeyWithTypeAndSide) {
    auto transition = ui::LayerTransition::create("rippleEffect", ui::LayerTransition::kFromRight);
    transition->setDuration(0.5);
    transition->setDelegate(delegate_);
    view_->layer().addAnimation(transition);
    EXPECT_EQ(view_->layer().animationKeys(), std::vector<std::string>{"transition"});
    time_.advance(0.1);
    auto shownTransition = view_->layer().presentation().transition;
    ASSERT_TRUE(shownTransition);
    EXPECT_EQ(shownTransition->type, "rippleEffect");
    EXPECT_EQ(shownTransition->subtype, "fromRight");
    EXPECT_NEAR(shownTransition->progress, 0.2, 1e-9);

    // A second transition replaces the first.
    view_->layer().addAnimation(ui::LayerTransition::create(ui::LayerTransition::kPush));
    time_.runUntilIdle();
    EXPECT_EQ(delegate_->names(), (std::vector<std::string>{"start", "stop(unfinished)"}));
    EXPECT_EQ(view_->layer().presentation().transition->type, "push");
}

TEST_F(LayerAnimationTest, UnkeyedAnimationsRunSideBySideInOrder) {
    auto first = fade(1);
    auto second = BasicAnimation::create("opacity");
    second->setFromValue(0.2);
    second->setToValue(0.2);
    second->setDuration(0.5);
    view_->layer().addAnimation(first);
    view_->layer().addAnimation(second);
    EXPECT_TRUE(view_->layer().animationKeys().empty());
    time_.advance(0.25);
    // The later one is applied over the earlier.
    EXPECT_NEAR(opacity(), 0.2, 1e-9);
    time_.advance(0.5);
    EXPECT_NEAR(opacity(), 0.25, 1e-9);
}

TEST_F(LayerAnimationTest, AnimationsWithoutValuesUseTheModel) {
    view_->setAlpha(0.4);
    auto animation = BasicAnimation::create("opacity");
    animation->setFromValue(0.0);
    animation->setDuration(1);
    view_->layer().addAnimation(animation, "in");
    time_.advance(0.5);
    EXPECT_NEAR(opacity(), 0.2, 1e-9);
    // An unknown key path has no effect but still keeps time.
    auto unknown = BasicAnimation::create("nothing.here");
    unknown->setToValue(1.0);
    unknown->setDelegate(delegate_);
    view_->layer().addAnimation(unknown, "unknown");
    time_.advance(ui::Animation::kDefaultDuration);
    EXPECT_EQ(delegate_->names(), (std::vector<std::string>{"start", "stop(finished)"}));
}

} // namespace
