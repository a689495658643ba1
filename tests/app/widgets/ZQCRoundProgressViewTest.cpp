#include "app/widgets/ZQCAudioRecordView.h"
#include "app/widgets/ZQCRoundProgressView.h"

#include "app/media/ZQCAudioRecorder.h"
#include "app/media/ZQCVoicePlayer.h"
#include "app/uifoundation/ScreenTestSupport.h"
#include "app/uifoundation/SnapshotTestSupport.h"

#include "platform/media/AudioInput.h"
#include "platform/media/AudioSession.h"
#include "platform/ui/image/Renderer.h"

#include "support/MainLoopWait.h"
#include "support/VoiceSamples.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr uint32_t kSectorBlue = 0xFF2792FF;
constexpr uint32_t kInnerDark = 0xFF262C33;

// The pixel at `degrees` clockwise from the top, `distance` from the centre.
uint32_t pixelAt(const ui::Bitmap& picture, ui::Point centre, double degrees, double distance) {
    const double angle = degrees * std::numbers::pi / 180;
    return picture.argb(static_cast<int>(centre.x + distance * std::sin(angle)),
                        static_cast<int>(centre.y - distance * std::cos(angle)));
}

TEST(ZQCRoundProgressView, GeometryOfTheSectorAndTheDot) {
    struct Case {
        ui::Size size;
        float progress;
        double radius;
        ui::Point centre;
        ui::Point dot;
    };
    // The dot runs 2 degrees ahead of the sector, at the radius less 2.
    const double lead = std::sin(2 * std::numbers::pi / 180) * 51.5;
    const double leadDown = std::cos(2 * std::numbers::pi / 180) * 51.5;
    const Case kCases[] = {
        {{110, 110}, 0, 53.5, {55, 55}, {55 + lead, 55 - leadDown}},
        {{110, 110}, 0.25, 53.5, {55, 55}, {55 + leadDown, 55 + lead}},
        {{110, 110}, 0.5, 53.5, {55, 55}, {55 - lead, 55 + leadDown}},
        // The smaller side sets the radius; the centre is in whole points.
        {{61, 41},
         0,
         19,
         {30, 20},
         {30 + std::sin(2 * std::numbers::pi / 180) * 17, 20 - std::cos(2 * std::numbers::pi / 180) * 17}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.progress);
        const auto shape = ZQCRoundProgressView::geometry(c.size, c.progress);
        EXPECT_DOUBLE_EQ(shape.radius, c.radius);
        EXPECT_EQ(shape.centre, c.centre);
        EXPECT_NEAR(shape.dot.x, c.dot.x, 1e-9);
        EXPECT_NEAR(shape.dot.y, c.dot.y, 1e-9);
    }
}

TEST(ZQCRoundProgressView, DrawsTheSectorClockwiseFromTheTopAroundADarkMiddle) {
    auto view = ZQCRoundProgressView::create({0, 0, 110, 110});
    const ui::Point centre{55, 55};
    auto empty = ui::Renderer::snapshot(*view, 1);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->argb(55, 55), kInnerDark);
    EXPECT_NE(pixelAt(*empty, centre, 90, 50), kSectorBlue) << "no sector at 0";

    view->setProgress(0.5f);
    EXPECT_TRUE(view->needsDisplay());
    auto half = ui::Renderer::snapshot(*view, 1);
    ASSERT_TRUE(half);
    // The ring between the dark disc (radius 48) and the sector's edge.
    for (double degrees : {20.0, 90.0, 160.0})
        EXPECT_EQ(pixelAt(*half, centre, degrees, 51), kSectorBlue) << degrees;
    for (double degrees : {200.0, 270.0, 340.0})
        EXPECT_EQ(pixelAt(*half, centre, degrees, 51) >> 24, 0u) << degrees;
    EXPECT_EQ(pixelAt(*half, centre, 90, 30), kInnerDark);

    // Too small for the dark disc: the sector alone.
    auto small = ZQCRoundProgressView::create({0, 0, 20, 20});
    small->setProgress(0.5f);
    auto picture = ui::Renderer::snapshot(*small, 1);
    ASSERT_TRUE(picture);
    EXPECT_EQ(pixelAt(*picture, {10, 10}, 90, 3), kSectorBlue);
}

// The panel playing its clip back, with real fonts and pictures, written to
// build/<preset>/snapshots/media for people to look at.
class VoicePanelSnapshotTest : public zqtest::SnapshotTest<zqtest::ScreenTest> {
protected:
    VoicePanelSnapshotTest() : SnapshotTest("media") { reset(); }
    ~VoicePanelSnapshotTest() override { reset(); }
    static void reset() {
        ZQCAudioRecorder::resetForTesting();
        ZQCVoicePlayer::resetForTesting();
        media::AudioInput::resetForTesting();
        media::AudioSession::resetForTesting();
    }
};

TEST_F(VoicePanelSnapshotTest, RoundProgressWhilePlaying) {
    const auto screen = ui::Screen::main().bounds();
    auto panel = ZQCAudioRecordView::create(ui::Rect(0, screen.height() - 216, screen.width(), 216));
    panel->setBackgroundColor(ui::Color::rgba(0.96, 0.96, 0.97));
    panel->setRecordFileName("voice_record", "PBReply");
    window_->addSubview(panel);
    EXPECT_TRUE(panel->playProgressBar()->isHidden());

    media::AudioInput::sharedInstance()->feed(zqtest::toneSamples(16000));
    panel->microphoneTouchDown();
    time_.advance(2.5);
    panel->microphoneTouchLoosen();
    time_.advance(0.5);
    ASSERT_TRUE(zqtest::runUntil([&] { return panel->voiceFileReady(); }, true));
    EXPECT_TRUE(panel->playProgressBar()->isHidden());

    panel->playButtonTapped();
    time_.advance(0.6);
    EXPECT_FALSE(panel->playProgressBar()->isHidden());
    // The picture is taken a second later: 1.6 s of 2.5.
    auto picture = shoot("voice-panel-round-progress");
    EXPECT_NEAR(panel->playProgress(), 0.64, 0.05);
    // The ring shows blue to the right of the button, not to its left.
    const auto bar = panel->playProgressBar()->frame();
    const ui::Point centre{bar.midX(), panel->frame().y() + bar.midY()};
    EXPECT_EQ(pixelAt(picture, centre, 90, 51), kSectorBlue);
    EXPECT_NE(pixelAt(picture, centre, 300, 51), kSectorBlue);

    // At the end of playback the progress is gone.
    time_.advance(2);
    EXPECT_EQ(panel->state(), ZQCAudioRecordView::kRecorded);
    EXPECT_TRUE(panel->playProgressBar()->isHidden());
    EXPECT_EQ(panel->playProgress(), 0);
}

} // namespace
