#include "app/telemetry/ZQCFPSMonitor.h"

#include "platform/ui/animation/AnimationClock.h"
#include "platform/ui/animation/DisplayLink.h"

#include "support/VirtualTime.h"

#include <gtest/gtest.h>

namespace {

class FPSMonitorTest : public testing::Test {
protected:
    FPSMonitorTest() { monitor().resetForTesting(); }
    ~FPSMonitorTest() override { monitor().resetForTesting(); }

    static ZQCFPSMonitor& monitor() { return *ZQCFPSMonitor::sharedInstance(); }
    // `count` frames, each `frames` display frames long: the loop comes
    // late and the link skips the frames it missed.
    void run(int count, int frames = 1) {
        for (int i = 0; i < count; ++i) {
            time_.clock().advance(frames * ui::DisplayLink::kFrameDuration);
            time_.runUntilIdle();
        }
    }

    zqtest::VirtualTime time_;
};

TEST_F(FPSMonitorTest, NoFiguresBeforeTheFirstFrames) {
    EXPECT_EQ(monitor().averageFPSString(), "0");
    EXPECT_EQ(monitor().minFPSString(), "0");
    // Disabled, the monitor keeps no clock running (an animation another
    // test left behind may keep it running on its own).
    const bool runningBefore = ui::AnimationClock::shared().isRunning();
    run(10);
    EXPECT_FALSE(monitor().isEnabled());
    if (!runningBefore) {
        EXPECT_FALSE(ui::AnimationClock::shared().isRunning());
    }
    EXPECT_EQ(monitor().averageFPSString(), "0");
}

TEST_F(FPSMonitorTest, FiguresFollowTheFramesWhileEnabled) {
    // An animation another test left behind may keep the clock running.
    const bool runningBefore = ui::AnimationClock::shared().isRunning();
    monitor().enable();
    EXPECT_TRUE(monitor().isEnabled());
    run(30);
    EXPECT_EQ(monitor().averageFPSString(), "60");
    EXPECT_EQ(monitor().minFPSString(), "60");
    // Every third frame missed: 20 frames a second at worst.
    run(30, 3);
    EXPECT_EQ(monitor().minFPSString(), "20");
    EXPECT_EQ(monitor().averageFPSString(), "30");

    monitor().disable();
    EXPECT_FALSE(monitor().isEnabled());
    if (!runningBefore) {
        EXPECT_FALSE(ui::AnimationClock::shared().isRunning());
    }
}

TEST_F(FPSMonitorTest, APauseStaysInTheHistoryUntilPushedOut) {
    monitor().enable();
    run(30);
    monitor().disable();
    time_.advance(0.5);
    monitor().enable();
    // The first frame after the pause spans it and changes no figure...
    run(1);
    EXPECT_EQ(monitor().minFPSString(), "60");
    // ...but lowers the lowest rate from the next update on.
    run(2);
    EXPECT_EQ(monitor().minFPSString(), "2");
    run(static_cast<int>(ZQCFPSMonitor::kMaxHistory));
    EXPECT_EQ(monitor().minFPSString(), "60");
    EXPECT_EQ(monitor().averageFPSString(), "60");
}

} // namespace
