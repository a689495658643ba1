// Pictures of the voice recording overlay over the chat base screen, with
// real fonts, for people to look at.
#include "ChatMediaFixture.h"

#include "app/uifoundation/SnapshotTestSupport.h"

#include <gtest/gtest.h>

namespace {

class ZQCIMChatMediaSnapshotTest : public zqtest::SnapshotTest<chatmediatest::ChatMediaFixture> {
protected:
    ZQCIMChatMediaSnapshotTest() : SnapshotTest("chat") {}
};

TEST_F(ZQCIMChatMediaSnapshotTest, TheVoiceRecordingOverlay) {
    screen_->showVoiceView(screen_->keyBoardButton());
    window_->layoutIfNeeded();
    // The tone is queued before the touch, 48,000 samples or six seconds at 8 kHz, so the meter
    // has a level to draw.
    media::AudioInput::sharedInstance()->feed(zqtest::toneSamples(8000 * 6));
    const ui::Point on = talkButtonCentre();
    auto finger = touches_.touchDown(on);
    ASSERT_TRUE(finger);
    time_.advance(0.5);
    shoot("chat-voice-recording");
    // Checks that the picture just taken really had level bars.
    EXPECT_FALSE(screen_->meterView()->waveKey().empty());

    touches_.touchMove(finger, {on.x, on.y - 300});
    shoot("chat-voice-cancel");
    EXPECT_TRUE(screen_->meterView()->isCancel());
    touches_.touchUp(finger);
    // The cancelled clip must be dropped completely before the button is pressed again.
    ASSERT_TRUE(zqtest::runUntil([] { return !ZQCAudioRecorder::sharedInstance()->amrFileUrl(); }));

    time_.advance(2);
    // Down and up with no time in between never reach the start of a recording, which brings up
    // the too-short hint.
    finger = touches_.touchDown(on);
    ASSERT_TRUE(finger);
    touches_.touchUp(finger);
    shoot("chat-voice-too-short");
    EXPECT_EQ(meterText(), "说话时间太短");
}

} // namespace
