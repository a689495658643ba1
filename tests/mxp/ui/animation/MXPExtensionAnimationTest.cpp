/*
 * Checks the start and completion blocks that MXPExtension attaches to an animation. The setters
 * work through the animation's delegate: the first block puts a block delegate in place, which
 * takes over any delegate set earlier and passes events on to it before running its own blocks.
 * The delegates and blocks here write to one shared log, so a single comparison proves both what
 * ran and in which order.
 */
#include "mxp/ui/animation/MXPExtensionAnimation.h"

#include "mxp/ui/animation/MXPAnimation.h"

#include "support/UiTestFixture.h"

#include "platform/ui/animation/AnimationDelegate.h"
#include "platform/ui/animation/BasicAnimation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

class RecordingDelegate : public ui::AnimationDelegate {
public:
    // Keeps a reference to the log, so the log must outlive the delegate and whatever animation
    // still holds it.
    explicit RecordingDelegate(Log& log) : log_(log) {}
    void animationDidStart(ui::Animation&) override { log_.push_back("delegate start"); }
    void animationDidStop(ui::Animation&, bool finished) override {
        log_.push_back(finished ? "delegate stop finished" : "delegate stop cancelled");
    }

private:
    Log& log_;
};

class MXPExtensionAnimationTest : public zqtest::UiTest {
protected:
    std::shared_ptr<ui::View> view_ = ui::View::create(ui::Rect(0, 0, 50, 50));
    std::shared_ptr<ui::BasicAnimation> animation_ = MXPAnimation::fadeInWithDuration(0.5);
    Log log_;
};

TEST_F(MXPExtensionAnimationTest, BlocksRunWhenTheAnimationStartsAndStops) {
    MXPExtension::setStartBlock(*animation_, [this] { log_.push_back("start"); });
    MXPExtension::setCompletionBlock(*animation_, [this](bool finished) { log_.push_back(finished ? "done" : "cut"); });
    view_->layer().addAnimation(animation_, "fade");
    // Just short of the 0.5 seconds: the start has been reported and the stop has not.
    time_.advance(0.49);
    EXPECT_EQ(log_, (Log{"start"}));
    time_.advance(0.01);
    EXPECT_EQ(log_, (Log{"start", "done"}));
}

TEST_F(MXPExtensionAnimationTest, ASecondBlockReplacesTheFirstAndTheEarlierDelegateHearsFirst) {
    auto earlier = std::make_shared<RecordingDelegate>(log_);
    animation_->setDelegate(earlier);
    MXPExtension::setCompletionBlock(*animation_, [this](bool) { log_.push_back("first block"); });
    // Taken after the first block is set, to show that the two later setters reuse this delegate.
    // Wrapping it again would leave the first block reachable, and it would run as well.
    auto blockDelegate = animation_->delegate();
    MXPExtension::setCompletionBlock(*animation_, [this](bool) { log_.push_back("second block"); });
    MXPExtension::setStartBlock(*animation_, [this] { log_.push_back("start block"); });
    EXPECT_EQ(animation_->delegate(), blockDelegate);
    ASSERT_TRUE(MXPExtension::completionBlock(*animation_));
    ASSERT_TRUE(MXPExtension::startBlock(*animation_));

    view_->layer().addAnimation(animation_, "fade");
    time_.advance(0.5);
    EXPECT_EQ(log_, (Log{"delegate start", "start block", "delegate stop finished", "second block"}));
}

TEST_F(MXPExtensionAnimationTest, TheBlockDelegateLivesWithTheAnimationAndKeepsTheEarlierOne) {
    {
        // The scope ends this pointer before the animation runs. A block delegate that held the
        // earlier one weakly would lose it here, and its line would be missing from the log.
        auto earlier = std::make_shared<RecordingDelegate>(log_);
        animation_->setDelegate(earlier);
        MXPExtension::setCompletionBlock(*animation_, [this](bool) { log_.push_back("block"); });
    }
    // Nothing outside holds either delegate now.
    view_->layer().addAnimation(animation_, "fade");
    // Removed before the clock has moved, so no start is logged, and the stop arrives with
    // `finished` false once the pending work runs.
    view_->layer().removeAnimation("fade");
    time_.runUntilIdle();
    EXPECT_EQ(log_, (Log{"delegate stop cancelled", "block"}));
}

TEST_F(MXPExtensionAnimationTest, WithoutABlockDelegateThereAreNoBlocks) {
    EXPECT_FALSE(MXPExtension::completionBlock(*animation_));
    auto other = std::make_shared<RecordingDelegate>(log_);
    animation_->setDelegate(other);
    // A delegate of another kind is no source of blocks: the getter answers with an empty
    // function.
    EXPECT_FALSE(MXPExtension::startBlock(*animation_));
}

TEST_F(MXPExtensionAnimationTest, ABlockDelegateActsOnlyForAnAnimationItIsTheDelegateOf) {
    auto earlier = std::make_shared<RecordingDelegate>(log_);
    animation_->setDelegate(earlier);
    MXPExtension::setStartBlock(*animation_, [this] { log_.push_back("start block"); });
    MXPExtension::setCompletionBlock(*animation_, [this](bool) { log_.push_back("block"); });
    auto blocks = animation_->delegate();
    auto stranger = MXPAnimation::fadeOutWithDuration(0.5);
    // The stranger shares the earlier delegate but not the block delegate. The log must stay
    // empty, so the events are neither passed on nor given to the blocks.
    stranger->setDelegate(earlier);
    blocks->animationDidStart(*stranger);
    blocks->animationDidStop(*stranger, true);
    EXPECT_TRUE(log_.empty());
}

} // namespace
