/*
 * Drives the voice recording view through its touch and button handlers and checks what it shows
 * and reports. A hold records a clip, which can be played and, after a confirmation, discarded; a
 * draft leads to the same recorded state without a recording. Virtual time moves the recorder,
 * countdown and fades, so the order and length of the time steps matter. Recorder, player, audio
 * input and session are shared objects and are reset around each test.
 */
#include "app/support/AppTestHome.h"
#include "app/support/PictureMatch.h"

#include "app/media/ZQCAudioRecorder.h"
#include "app/media/ZQCVoiceFiles.h"
#include "app/media/ZQCVoicePlayer.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/widgets/ZQCAudioRecordView.h"

#include "platform/media/AudioInput.h"
#include "platform/media/AudioSession.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

#include "support/MainLoopWait.h"
#include "support/VirtualTime.h"
#include "support/VoiceSamples.h"

#include "platform/ui/view/LayerPresentation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ZQCAudioRecordViewText, TimesAndLevelPictures) {
    struct TimeCase {
        double seconds;
        bool minutes;
        const char* text;
    };
    // Fractions of a second are dropped, so 59.99 stays at 59 and doesn't roll over to a minute.
    // Minutes appear once there is at least one, or when the flag asks for them, as in 0' 5".
    const TimeCase kTimes[] = {{65, false, "1' 5\""},
                               {5.9, false, "5\""},
                               {59.99, false, "59\""},
                               {120, false, "2' 0\""},
                               {5, true, "0' 5\""}};
    for (const auto& c : kTimes)
        EXPECT_EQ(ZQCAudioRecordView::timeStringWithTime(c.seconds, c.minutes), c.text) << c.seconds;
    struct LevelCase {
        float level;
        const char* key;
    };
    // The values fit steps of 0.16 with the upper edge included: 0.16 is still picture 1 and 0.161
    // already 2; 0.8, five steps, is 5 and 0.81 is 6. A negative level gives the resting picture
    // 0.
    const LevelCase kLevels[] = {{-0.5f, "btn_reply_recording_s0"},
                                 {0.16f, "btn_reply_recording_s1"},
                                 {0.161f, "btn_reply_recording_s2"},
                                 {0.8f, "btn_reply_recording_s5"},
                                 {0.81f, "btn_reply_recording_s6"}};
    for (const auto& c : kLevels)
        EXPECT_EQ(ZQCMicrophoneView::waveImageKey(c.level), c.key) << c.level;
}

class ZQCAudioRecordViewTest : public testing::Test {
protected:
    ZQCAudioRecordViewTest() {
        reset();
        // The tests look for the clip under the same two strings, so they must match the ones used
        // in the file checks.
        view_->setRecordFileName("voice_record", "PBReply");
        // Both callbacks append, so the tests can check the order and number of reports as well as
        // the last value.
        view_->setFileReadyCallBack([this](bool ready) { ready_.push_back(ready); });
        view_->setStateChangedCallBack([this](int32_t code) { codes_.push_back(code); });
    }
    // The body runs before the members are destroyed, so the shared objects are reset while the
    // view, the test home and the virtual clock still exist.
    ~ZQCAudioRecordViewTest() override { reset(); }
    static void reset() {
        ZQCAudioRecorder::resetForTesting();
        ZQCVoicePlayer::resetForTesting();
        media::AudioInput::resetForTesting();
        media::AudioSession::resetForTesting();
    }

    // Members are built in this order and destroyed in reverse, so the clock and the test home are
    // in place before the view is created and outlast it.
    zqtest::VirtualTime time_;
    zqtest::AppTestHome home_;
    std::shared_ptr<ZQCAudioRecordView> view_ = ZQCAudioRecordView::create(ui::Rect(0, 0, 768, 216));
    std::vector<bool> ready_;
    std::vector<int32_t> codes_;
};

// Hold, speak, release: the clip is ready and plays back with its countdown.
TEST_F(ZQCAudioRecordViewTest, HoldToRecordThenPlayBack) {
    // The tone has to be queued before the touch, so that the recorder finds sound when it starts.
    media::AudioInput::sharedInstance()->feed(zqtest::toneSamples(16000));
    view_->microphoneTouchDown();
    // Recording starts half a second into the hold. The touch lasts 2.5 s and the recorder stops
    // 0.5 s later, which makes 3.0 - 0.5 = 2.5 s of sound.
    time_.advance(0.5);
    EXPECT_EQ(view_->state(), ZQCAudioRecordView::kRecording);
    EXPECT_EQ(view_->stateText(), "松开停止录音");
    time_.advance(2.0);
    EXPECT_TRUE(view_->isTipShown());
    EXPECT_EQ(view_->tipText(), "1\"");
    // The recorder stops half a second after the release: 2.5 s in all.
    view_->microphoneTouchLoosen();
    time_.advance(0.5);
    // The recorder stopping doesn't yet mean that the file is ready, so the loop runs until the
    // view says so; the checks below need the finished clip.
    ASSERT_TRUE(zqtest::runUntil([&] { return view_->voiceFileReady(); }, true));
    EXPECT_EQ(view_->state(), ZQCAudioRecordView::kRecorded);
    // The 2.5 s are cut to whole seconds.
    EXPECT_EQ(view_->playDurationText(), "2\"");
    EXPECT_EQ(ready_, std::vector<bool>{true});

    view_->playButtonTapped();
    EXPECT_EQ(view_->state(), ZQCAudioRecordView::kPlaying);
    EXPECT_TRUE(media::AudioSession::sharedInstance()->isActive());
    time_.advance(1.0);
    // After one second 1.5 s remain, shown as 1, and the progress is 1.0 / 2.5 = 0.4. The
    // tolerance leaves room for the steps in which progress is updated.
    EXPECT_EQ(view_->playDurationText(), "1\"");
    EXPECT_NEAR(view_->playProgress(), 0.4, 0.02);
    // This brings playback to 2.6 s, past the end of the clip, so the view returns to the recorded
    // state without a tap.
    time_.advance(1.6);
    EXPECT_EQ(view_->state(), ZQCAudioRecordView::kRecorded);
    // Four reports for the four changes so far: recording, recorded, playing, and recorded again,
    // which repeats the code 1.
    EXPECT_EQ(codes_, (std::vector<int32_t>{2, 1, 3, 1}));

    // Re-record asks first.
    view_->reRecordButtonTapped();
    const auto sheets = ui::ActionSheet::visibleSheets();
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0]->title(), "重录将会删除刚才的录音");
    // Discarding hangs on this button; asking for its index keeps the test independent of the
    // order of the sheet's buttons.
    sheets[0]->tapButton(sheets[0]->destructiveButtonIndex());
    time_.advance(1.0);
    EXPECT_TRUE(ui::ActionSheet::visibleSheets().empty());
    EXPECT_EQ(view_->state(), ZQCAudioRecordView::kIdle);
    // The second report withdraws the first, telling the owner that there is no clip any more.
    EXPECT_EQ(ready_, (std::vector<bool>{true, false}));
    EXPECT_EQ(codes_.back(), ZQCAudioRecordView::kReRecordedCode);
    EXPECT_FALSE(ZQCVoiceFiles::checkIfAMRFileExists("voice_record", "PBReply"));
    EXPECT_FALSE(view_->amrFileUrl());
}

TEST_F(ZQCAudioRecordViewTest, AQuickReleaseRecordsNothing) {
    view_->microphoneTouchDown();
    // Shorter than the half second after which recording starts, so the release has to cancel a
    // start that is still pending.
    time_.advance(0.2);
    view_->microphoneTouchLoosen();
    EXPECT_EQ(view_->tipText(), "语音时间太短");
    // Long enough for the tip to go and for a start that was not cancelled to show itself in the
    // checks below.
    time_.advance(1.5);
    EXPECT_EQ(view_->state(), ZQCAudioRecordView::kIdle);
    EXPECT_FALSE(view_->isTipShown());
    EXPECT_TRUE(codes_.empty());
    EXPECT_FALSE(ZQCAudioRecorder::sharedInstance()->isRecording());
}

// Measured with the fixed metrics: CJK 1 em, digits 0.5 em.
TEST_F(ZQCAudioRecordViewTest, ATipTooWideForTheBubbleGetsASmallerFontAndAWiderBubble) {
    view_->microphoneTouchDown();
    view_->microphoneTouchLoosen(); // "语音时间太短": 84 points fit the 86 of the label
    EXPECT_EQ(view_->tipFontSize(), 14);
    // Both bubbles are centred in the 768-point view: 337 + 94 / 2 and 324 + 120 / 2 are each 384.
    // A change of width therefore has to move the left edge too.
    EXPECT_EQ(view_->tipFrame(), ui::Rect(337, 8, 94, 27));
    EXPECT_EQ(view_->tipLabelFrame(), ui::Rect(5, 0, 86, 22));

    view_->setVoiceDuration(300); // "最多只能录5分钟哦": 119 points at 14, 102 at 12
    // Loading a draft of 300 seconds brings up the limit tip, which replaces the one still on show
    // from the quick release.
    view_->existDraftAfterLoadDraft();
    EXPECT_EQ(view_->tipText(), "最多只能录5分钟哦");
    EXPECT_EQ(view_->tipFontSize(), 12);
    EXPECT_EQ(view_->tipFrame(), ui::Rect(324, 8, 120, 27));
    EXPECT_EQ(view_->tipLabelFrame(), ui::Rect(4, 2, 112, 22));
    time_.advance(1.5);
    EXPECT_FALSE(view_->isTipShown());
}

TEST_F(ZQCAudioRecordViewTest, ADraftShowsTheRecordedState) {
    // The length has to be set before the draft is announced, since that call takes no argument
    // and the label shows the length set here.
    view_->setVoiceDuration(65);
    view_->existDraftAfterLoadDraft();
    EXPECT_EQ(view_->state(), ZQCAudioRecordView::kRecorded);
    EXPECT_EQ(view_->playDurationText(), "1' 5\"");
    // The length reads in the skin's content colour, not black on the dark disc.
    EXPECT_EQ(view_->playDurationLabel()->textColor(), ZQCResColor::contColorForKey("B"));
    // A draft counts as a ready clip, although nothing was recorded in this view.
    EXPECT_EQ(ready_, std::vector<bool>{true});
    // Play without a clip still shows the playing state.
    view_->playButtonTapped();
    EXPECT_EQ(view_->state(), ZQCAudioRecordView::kPlaying);
    view_->playButtonTapped();
    EXPECT_EQ(view_->state(), ZQCAudioRecordView::kRecorded);
}

// The play controls stand on their background picture, which goes with
// them; the play button's pictures, highlighted ones too, follow playback.
TEST_F(ZQCAudioRecordViewTest, PlayControlsStandOnTheirBackgroundWithHighlightedPictures) {
    const auto& background = view_->playBgImageView();
    // Before there is a clip the background has no parent at all; it is not merely hidden.
    EXPECT_FALSE(background->superview());
    view_->setVoiceDuration(3);
    view_->existDraftAfterLoadDraft();
    ASSERT_EQ(background->superview(), view_);
    // The first subview is drawn beneath its siblings, so the play controls stay visible above the
    // picture.
    EXPECT_EQ(view_->subviews().front(), background);
    EXPECT_EQ(background->frame(), ui::Rect(305.5, 28, 195, 152));
    EXPECT_TRUE(zqtest::samePicture(background->image(), ZQCSkinImage::imageForKey("btn_reply_play_bg")));

    struct Case {
        const char* name;
        const char* normal;
        const char* highlighted;
    };
    // The order of the rows matters, because each one taps the same button: the first tap starts
    // playback and brings the stop pictures, the second ends it and brings back the play pictures.
    const Case kCases[] = {{"playing", "btn_reply_stop_n", "btn_reply_stop_s"},
                           {"stopped", "btn_reply_play_n", "btn_reply_play_s"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        view_->playButtonTapped();
        const auto& button = *view_->playButton();
        EXPECT_TRUE(zqtest::samePicture(button.backgroundImageForState(ui::ControlState::Normal),
                                        ZQCSkinImage::imageForKey(c.normal)));
        EXPECT_TRUE(zqtest::samePicture(button.backgroundImageForState(ui::ControlState::Highlighted),
                                        ZQCSkinImage::imageForKey(c.highlighted)));
    }
    view_->removeRecordInfo();
    EXPECT_FALSE(background->superview());
}

// The bubble fades in and out over half a second; the microphone's
// highlighted picture follows the level and returns to rest.
TEST_F(ZQCAudioRecordViewTest, TheTipFadesAndTheMicrophoneFollowsTheLevel) {
    const auto& tip = *view_->tipView();
    // A touch released at once is the shortest way to get a tip on screen.
    view_->microphoneTouchDown();
    view_->microphoneTouchLoosen();
    EXPECT_TRUE(tip.isShown());
    EXPECT_FALSE(tip.isHidden());
    // Halfway through the half-second fade the opacity should be near 0.5; the presentation layer
    // gives the value in motion.
    time_.advance(0.25);
    EXPECT_NEAR(tip.layer().presentation().opacity, 0.5, 0.15);
    time_.advance(1.0); // hidden at 1 s, fading until 1.5 s
    // The two flags part here, at 1.25 s: the tip no longer counts as shown once the fade-out
    // begins, but it is hidden only when the fade has ended, as checked at 1.75 s.
    EXPECT_FALSE(tip.isShown());
    EXPECT_FALSE(tip.isHidden());
    time_.advance(0.5);
    EXPECT_TRUE(tip.isHidden());

    auto& microphone = *view_->microPhoneView();
    // A level of 0.5 is just over three steps of 0.16, so the fourth picture is chosen.
    microphone.setWavePower(0.5f);
    EXPECT_EQ(microphone.highlightedImageKey(), "btn_reply_recording_s4");
    EXPECT_TRUE(zqtest::samePicture(microphone.backgroundImageForState(ui::ControlState::Highlighted),
                                    ZQCSkinImage::imageForKey("btn_reply_recording_s4")));
    // At level 0 both pictures are at rest: the normal state has the plain one and the highlighted
    // state goes back to picture 0.
    microphone.setWavePower(0);
    EXPECT_TRUE(zqtest::samePicture(microphone.backgroundImageForState(ui::ControlState::Normal),
                                    ZQCSkinImage::imageForKey("btn_reply_recording_n")));
    EXPECT_TRUE(zqtest::samePicture(microphone.backgroundImageForState(ui::ControlState::Highlighted),
                                    ZQCSkinImage::imageForKey("btn_reply_recording_s0")));
}

} // namespace
