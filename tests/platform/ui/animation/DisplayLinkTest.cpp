#include "support/UiTestFixture.h"

#include "platform/base/RunLoop.h"
#include "platform/ui/animation/AnimationClock.h"
#include "platform/ui/animation/DisplayLink.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using ui::DisplayLink;

namespace {

class DisplayLinkTest : public ::testing::Test {
public:
    // A started link that writes down each frame's timestamp, relative to
    // its start.
    std::shared_ptr<DisplayLink> startLink() {
        double start = time_.uptime();
        auto link = DisplayLink::create([this, start](DisplayLink& l) { stamps_.push_back(l.timestamp() - start); });
        link->start();
        return link;
    }

    zqtest::VirtualTime time_;
    std::vector<double> stamps_;
};

TEST_F(DisplayLinkTest, SixtyFramesASecondInEveryMode) {
    struct Case {
        const char* name;
        bool tracking;
    };
    const Case kCases[] = {{"default mode", false}, {"while a list is dragged", true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        stamps_.clear();
        if (c.tracking)
            base::RunLoop::main().enterTracking();
        auto link = startLink();
        time_.advance(1);
        if (c.tracking)
            base::RunLoop::main().exitTracking();
        ASSERT_EQ(stamps_.size(), 60u);
        EXPECT_EQ(link->frameCount(), 60u);
        for (size_t i = 0; i < stamps_.size(); ++i)
            EXPECT_NEAR(stamps_[i], static_cast<double>(i + 1) / 60, 1e-9) << "frame " << i;
        EXPECT_NEAR(link->targetTimestamp() - link->timestamp(), 1.0 / 60, 1e-12);
        link->invalidate();
    }
}

TEST_F(DisplayLinkTest, PausedLinksGetNoFramesAndKeepNoTimer) {
    auto link = startLink();
    time_.advance(0.5);
    EXPECT_EQ(stamps_.size(), 30u);
    link->setPaused(true);
    EXPECT_FALSE(ui::AnimationClock::shared().isRunning());
    time_.advance(0.5);
    EXPECT_EQ(stamps_.size(), 30u);
    link->setPaused(false);
    time_.advance(0.25);
    EXPECT_EQ(stamps_.size(), 45u);
    // Frames resume on a grid from the moment of resuming.
    EXPECT_NEAR(stamps_[30], 1.0 + 1.0 / 60, 1e-9);
}

TEST_F(DisplayLinkTest, InvalidatedOrDroppedLinksStop) {
    struct Case {
        const char* name;
        bool dropInsteadOfInvalidate;
    };
    const Case kCases[] = {{"invalidated from its callback", false}, {"dropped by its owner", true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        int frames = 0;
        std::shared_ptr<DisplayLink> link = DisplayLink::create([&](DisplayLink& l) {
            if (++frames < 3)
                return;
            if (c.dropInsteadOfInvalidate)
                link.reset();
            else
                l.invalidate();
        });
        link->start();
        time_.advance(1);
        EXPECT_EQ(frames, 3);
        EXPECT_FALSE(ui::AnimationClock::shared().isRunning());
    }
}

TEST_F(DisplayLinkTest, NothingRunsBeforeStart) {
    int frames = 0;
    auto link = DisplayLink::create([&](DisplayLink&) { ++frames; });
    time_.advance(1);
    EXPECT_EQ(frames, 0);
    EXPECT_FALSE(ui::AnimationClock::shared().isRunning());
}

} // namespace
