/*
 * Checks the animations that MXPAnimation builds, in two ways. Single animations are compared
 * property by property against a table, without a layer or a clock. Groups and the breath are put
 * on a view's layer and sampled as time moves, because their effect comes from several parts or
 * rounds working together. Type numbers and direct calls are mixed in the tables, so the mapping
 * from number to animation is covered along with the values.
 */
#include "mxp/ui/animation/MXPAnimation.h"

#include "support/AnimationTestSupport.h"

#include "platform/ui/animation/AnimationGroup.h"
#include "platform/ui/animation/BasicAnimation.h"
#include "platform/ui/animation/LayerTransition.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <numbers>
#include <vector>

namespace {

using zqtest::shown;
using zqtest::valuesNear;

constexpr double kForever = std::numeric_limits<double>::infinity();

// The defaults describe a plain animation that plays once, has no timing function and is removed
// at its end, so a row names just what departs from that. Rows are filled by position, so a new
// field belongs at the end.
struct Expected {
    const char* keyPath;
    double from;
    double to;
    double duration;
    double repeatCount = 0;
    bool autoreverses = false;
    bool kept = false;
    std::optional<ui::TimingFunction> timing = std::nullopt;
};

// A failed ASSERT leaves this helper but not the test that called it, so the loop goes on with the
// next row. Both end values are dereferenced unchecked: an animation passed here must have a from
// and a to value.
void expectBasic(const std::shared_ptr<ui::Animation>& animation, const Expected& e) {
    auto basic = std::dynamic_pointer_cast<ui::BasicAnimation>(animation);
    ASSERT_TRUE(basic);
    EXPECT_EQ(basic->keyPath(), e.keyPath);
    EXPECT_TRUE(valuesNear(*basic->fromValue(), e.from));
    EXPECT_TRUE(valuesNear(*basic->toValue(), e.to));
    EXPECT_DOUBLE_EQ(basic->duration(), e.duration);
    EXPECT_EQ(basic->repeatCount(), e.repeatCount);
    EXPECT_EQ(basic->autoreverses(), e.autoreverses);
    // `kept` stands for two settings that work as a pair. Filling forwards holds the last value,
    // but it would be lost if the animation were still removed on completion.
    EXPECT_EQ(basic->fillMode(), e.kept ? ui::FillMode::Forwards : ui::FillMode::Removed);
    EXPECT_EQ(basic->isRemovedOnCompletion(), !e.kept);
    EXPECT_EQ(basic->timingFunction(), e.timing);
}

TEST(MXPAnimationTest, TypeNumbersGiveTheirAnimations) {
    const double pi = std::numbers::pi;
    struct Case {
        const char* name;
        std::function<std::shared_ptr<ui::Animation>()> make;
        Expected expected;
    };
    // Values written with an f are single floats widened to double, so 0.1f in the shake row is
    // not quite the 0.1 of "appear 3". The shake with two arguments is asked for 3 seconds and
    // still lasts 0.25, while the one with its own values keeps the 1.5 it is given.
    const Case kCases[] = {
        {"appear 0 fades in", [] { return MXPAnimation::animationWithAppearType(0); }, {"opacity", 0, 1, 0.25}},
        {"appear 3 pops up",
         [] { return MXPAnimation::animationWithAppearType(3); },
         {"transform.scale", 0.1, 1, 0.25, 0, false, true, ui::TimingFunction::easeOut()}},
        {"disappear 0 fades out", [] { return MXPAnimation::animationWithDisappearType(0); }, {"opacity", 1, 0, 0.25}},
        {"action 0 turns for ever",
         [] { return MXPAnimation::animationWithActionType(0); },
         {"transform.rotation.z", 0, 2 * pi, 0.25, kForever}},
        {"action 1 wiggles",
         [] { return MXPAnimation::animationWithActionType(1); },
         {"transform.rotation.z", pi / 8, -pi / 8, 0.25, 5}},
        {"action 2 shakes",
         [] { return MXPAnimation::animationWithActionType(2); },
         {"transform.translation.x", -10, 10, 0.25, 5}},
        {"action 4 stretches",
         [] { return MXPAnimation::animationWithActionType(4); },
         {"transform.scale.x", 1, 1.08f, 0.25, 3, true, true, ui::TimingFunction::easeInEaseOut()}},
        {"action 5 breathes",
         [] { return MXPAnimation::animationWithActionType(5); },
         {"opacity", 1, 0, 0.25, 3, true}},
        {"shake keeps a quarter second",
         [] { return MXPAnimation::shakeWithDuration(3.0, 2); },
         {"transform.translation.x", -10, 10, 0.25, 2}},
        {"shake with values as single floats",
         [] { return MXPAnimation::shakeWithDuration(1.5, 0.1f, -0.1f, 4); },
         {"transform.translation.x", 0.1f, -0.1f, 1.5, 4}},
        {"stretch with its own values",
         [] { return MXPAnimation::stretchWithDuration(0.8, 0.9f, 1.2f, 2); },
         {"transform.scale.x", 0.9f, 1.2f, 0.8, 2, true, true, ui::TimingFunction::easeInEaseOut()}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // The animation is built here rather than in the table, so a failure while making it is
        // reported under the row's name.
        expectBasic(c.make(), c.expected);
    }
}

TEST(MXPAnimationTest, UnknownTypeNumbersGiveNothing) {
    EXPECT_EQ(MXPAnimation::animationWithActionType(6), nullptr);
    EXPECT_EQ(MXPAnimation::animationWithActionType(-1), nullptr);
    // The appear numbers have a gap: 0, 2 and 3 give an animation, 1 does not.
    EXPECT_EQ(MXPAnimation::animationWithAppearType(1), nullptr);
    EXPECT_EQ(MXPAnimation::animationWithAppearType(4), nullptr);
    EXPECT_EQ(MXPAnimation::animationWithDisappearType(1), nullptr);
    EXPECT_EQ(MXPAnimation::animationWithCellType(2), nullptr);
}

TEST(MXPAnimationTest, RippleIsAHalfSecondTransitionWhateverItIsAsked) {
    // Action 3 is tested apart from the table because it yields a transition with a type name, not
    // a basic animation with a key path and end values.
    auto ripple = std::dynamic_pointer_cast<ui::LayerTransition>(MXPAnimation::animationWithActionType(3));
    ASSERT_TRUE(ripple);
    EXPECT_EQ(ripple->type(), "rippleEffect");
    EXPECT_DOUBLE_EQ(ripple->duration(), 0.5);
    EXPECT_EQ(ripple->repeatCount(), 0);
    EXPECT_FALSE(ripple->timingFunction());
}

// Gives the tests below a real layer and the fixture's clock, which the property checks above do
// without.
class MXPAnimationOnLayerTest : public zqtest::UiTest {
protected:
    // Moves the clock to `at` seconds after `start`.
    void advanceTo(double start, double at) { time_.advance(start + at - time_.uptime()); }

    std::shared_ptr<ui::View> view_ = ui::View::create(ui::Rect(0, 0, 100, 100));
};

TEST_F(MXPAnimationOnLayerTest, GroupsShowEachMemberAtItsTime) {
    struct Sample {
        double at;
        double value;
    };
    struct Case {
        const char* name;
        std::shared_ptr<ui::AnimationGroup> group;
        double duration;
        const char* keyPath;
        // Must be in rising order of time, since the clock is moved from one sample to the next.
        std::vector<Sample> samples;
    };
    // A sample at 5 seconds lies far past the end and shows that the last value is held. Some
    // groups appear twice with different key paths, because a row reads one property: the cell
    // scale is checked once for its height and once for its opacity. The narrow one keeps its
    // height at 1 while its width goes from 1.08 to 1.
    const Case kCases[] = {
        // The ease-out reaches 1.35 at half time, where the settle starts.
        {"pop",
         MXPAnimation::popWithDuration(0.45),
         0.45,
         "transform.scale.x",
         {{0, 0}, {0.225, 1.35}, {0.45, 1}, {5, 1}}},
        {"pop disappear",
         MXPAnimation::popDisappearWithDuration(0.45),
         0.45,
         "transform.scale.x",
         {{0, 1}, {0.225, 1.35}, {0.45, 0}, {5, 0}}},
        {"appear 2 is the pop",
         std::dynamic_pointer_cast<ui::AnimationGroup>(MXPAnimation::animationWithAppearType(2)),
         0.45,
         "transform.scale.y",
         {{0.225, 1.35}, {0.45, 1}}},
        {"cell scale", MXPAnimation::cellScaleAndFadeIn(0.25), 0.25, "transform.scale.y", {{0, 1.08}, {0.25, 1}}},
        {"cell scale fades in",
         MXPAnimation::cellScaleAndFadeIn(0.25),
         0.25,
         "opacity",
         {{0, 0}, {0.125, 0.5}, {0.25, 1}}},
        {"cell narrow",
         std::dynamic_pointer_cast<ui::AnimationGroup>(MXPAnimation::animationWithCellType(1)),
         0.25,
         "transform.scale.x",
         {{0, 1.08}, {0.25, 1}}},
        {"cell narrow keeps the height", MXPAnimation::cellNarrowAndFadeIn(0.25), 0.25, "transform.scale.y", {{0, 1}}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.group);
        EXPECT_DOUBLE_EQ(c.group->duration(), c.duration);
        EXPECT_EQ(c.group->fillMode(), ui::FillMode::Forwards);
        EXPECT_FALSE(c.group->isRemovedOnCompletion());
        // Nothing moves the clock between this reading and the start of the group, so a sample at
        // 0 shows the very first value.
        double start = time_.uptime();
        view_->layer().addAnimation(c.group, "group");
        for (const auto& sample : c.samples) {
            SCOPED_TRACE(sample.at);
            advanceTo(start, sample.at);
            EXPECT_TRUE(valuesNear(shown(*view_, c.keyPath), sample.value, 1e-6));
        }
        // Kept: still there until the caller takes it off.
        EXPECT_TRUE(view_->layer().animationForKey("group"));
        // A kept group would go on holding its last values, and the next row would be read through
        // them. Taking it off and letting pending work run out gives that row a clean layer and a
        // settled clock.
        view_->layer().removeAllAnimations();
        time_.runUntilIdle();
    }
}

TEST_F(MXPAnimationOnLayerTest, BreathGoesOutAndBackEachRound) {
    view_->layer().addAnimation(MXPAnimation::breathWithDuration(0.25, 3), "breath");
    struct Sample {
        double at;
        double opacity;
    };
    // One way lasts 0.25 seconds, so a round is 0.5: out at 0.25, back at 0.5 and out again at
    // 0.75, in the second round.
    const Sample kSamples[] = {{0.125, 0.5}, {0.25, 0}, {0.375, 0.5}, {0.5, 1}, {0.75, 0}};
    double start = time_.uptime();
    for (const auto& s : kSamples) {
        SCOPED_TRACE(s.at);
        advanceTo(start, s.at);
        EXPECT_TRUE(valuesNear(shown(*view_, "opacity"), s.opacity, 1e-9));
    }
    // Three rounds out and back: over at 1.5 s.
    advanceTo(start, 1.49);
    EXPECT_TRUE(view_->layer().animationForKey("breath"));
    advanceTo(start, 1.5);
    // The breath is not kept, so its key is gone as soon as the last round ends, unlike the groups
    // above.
    EXPECT_FALSE(view_->layer().animationForKey("breath"));
}

} // namespace
