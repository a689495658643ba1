/*
 * Records a voice clip while the microphone is held and then offers to play it or record it again.
 * setLayoutByState() switches between the idle, recording, recorded and playing layouts and tells
 * the composer. A press leads to beginRecord() after a delay; the shared recorder reports back
 * through voicePeakDetection() and didFinishRecording(), which ends in recordSucceeded() or
 * removeRecordInfo(). Playback runs from beginPlay() to onPlayFinished() or stopPlaying().
 * Recording, playing and deleting find the clip by the name given to setRecordFileName(), so that
 * has to be set first.
 */
#include "app/widgets/ZQCAudioRecordView.h"

#include "app/media/ZQCVoiceFiles.h"
#include "app/media/ZQCVoicePlayer.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"

#include "mxp/core/storage/MXPCache.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/base/StringFormat.h"
#include "platform/base/Timer.h"
#include "platform/media/AudioPlayer.h"
#include "platform/media/AudioSession.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/Screen.h"

#include <cmath>

namespace {

constexpr const char* kTooShort = "语音时间太短";
constexpr const char* kLongestClipHint = "最多只能录%d分钟哦";
// Used twice: how long a press must last before recording starts, and how long recording goes on
// after the release.
constexpr double kHoldDelay = 0.5;
// Just below the 300 seconds of five minutes, so a full-length clip measured slightly short, such
// as 299.999995, still gets the hint.
constexpr double kLongestClip = 299.99999;

const std::string& stateLabelText(ZQCAudioRecordView::State state) {
    // Indexed by the state's value, so the texts must stay in the order of the enum, and a new
    // state needs an entry here and in kCodes.
    static const std::string kTexts[] = {"长按开始录音", "松开停止录音", "点击播放", "点击停止"};
    return kTexts[state];
}

// What the composer hears of a layout state: recording is 2, recorded 1.
int32_t stateCallbackCode(ZQCAudioRecordView::State state) {
    static constexpr int32_t kCodes[] = {0, 2, 1, 3};
    return kCodes[state];
}

std::shared_ptr<ui::Button> skinButton(const ui::Rect& frame, const char* normal, const char* highlighted) {
    auto button = ui::Button::create(ui::ButtonType::Custom, frame);
    button->setBackgroundImage(ZQCSkinImage::imageForKey(normal));
    button->setBackgroundImage(ZQCSkinImage::imageForKey(highlighted), ui::ControlState::Highlighted);
    return button;
}

} // namespace

std::shared_ptr<ZQCAudioRecordView> ZQCAudioRecordView::create(const ui::Rect& frame) {
    std::shared_ptr<ZQCAudioRecordView> view(new ZQCAudioRecordView(frame));
    // Runs after construction because the handlers set up there take weak references to a view
    // that a shared_ptr already owns.
    view->setUp();
    return view;
}

ZQCAudioRecordView::ZQCAudioRecordView(const ui::Rect& frame) : ui::View(frame) {
}

ZQCAudioRecordView::~ZQCAudioRecordView() {
    base::RunLoop::main().cancelPerforms(this);
    // The timer repeats, so it is stopped here and does not go on firing for a view that is gone.
    if (playDurationTimer_)
        playDurationTimer_->invalidate();
}

void ZQCAudioRecordView::setUp() {
    const double width = std::floor(ui::Screen::main().bounds().size.width);
    playBgImageView_ = ui::ImageView::create(ui::Rect(0, 28, 195, 152));
    playBgImageView_->setImage(ZQCSkinImage::imageForKey("btn_reply_play_bg"));
    // Play button and re-record button together lie off centre. With the middle at M they reach
    // from M - 55 to M + 95, and the picture, 195 wide around M + 19, covers M - 78.5 to M +
    // 116.5.
    playBgImageView_->setCenter({bounds().size.width / 2 + 19, playBgImageView_->center().y});

    microPhoneView_ = ZQCMicrophoneView::create(ui::Rect(std::floor((width - 290) / 2), 28, 290, 152));
    // The view owns the controls and they own their handlers, so a strong reference in a handler
    // would keep the view alive for good.
    const auto weak = base::weakFrom(*this);
    microPhoneView_->addTarget(
        weak,
        [weak](ui::Control&, const ui::Event&) {
            if (auto self = weak.lock())
                self->microphoneTouchDown();
        },
        ui::ControlEvent::TouchDown);
    // Sliding off the microphone ends the recording just as lifting the finger does. One touch can
    // raise several of these events, such as a drag exit and then an up outside, so
    // microphoneTouchLoosen() must stand being called repeatedly.
    microPhoneView_->addTarget(
        weak,
        [weak](ui::Control&, const ui::Event&) {
            if (auto self = weak.lock())
                self->microphoneTouchLoosen();
        },
        ui::ControlEvent::TouchUpInside | ui::ControlEvent::TouchUpOutside | ui::ControlEvent::TouchDragOutside |
            ui::ControlEvent::TouchDragExit | ui::ControlEvent::TouchCancel);
    addSubview(microPhoneView_);

    tipView_ = ZQCRecorderTipView::create(width);
    addSubview(tipView_);

    stateLabel_ = ui::Label::create(ui::Rect(0, 180, width, 20));
    stateLabel_->setFont(ui::Font::systemFont(14));
    stateLabel_->setTextColor(ZQCResColor::contColorForKey("C"));
    stateLabel_->setBackgroundColor(ui::Color::clear());
    stateLabel_->setTextAlignment(ui::TextAlignment::Center);
    addSubview(stateLabel_);

    playProgressBar_ = ZQCRoundProgressView::create(ui::Rect(0, 49, 110, 110));
    playProgressBar_->setCenter({bounds().size.width / 2, playProgressBar_->center().y});
    playProgressBar_->setHidden(true);
    addSubview(playProgressBar_);

    playButton_ = skinButton(ui::Rect(0, 49, 110, 110), "btn_reply_play_n", "btn_reply_play_s");
    playButton_->setCenter({bounds().size.width / 2, playButton_->center().y});
    playButton_->addTarget(
        weak,
        [weak](ui::Control&, const ui::Event&) {
            if (auto self = weak.lock())
                self->playButtonTapped();
        },
        ui::ControlEvent::TouchUpInside);
    playDurationLabel_ = ui::Label::create(ui::Rect(29, 76, 64, 22));
    playDurationLabel_->setFont(ui::Font::systemFont(12));
    playDurationLabel_->setTextColor(ZQCResColor::contColorForKey("B"));
    playDurationLabel_->setBackgroundColor(ui::Color::clear());
    playDurationLabel_->setTextAlignment(ui::TextAlignment::Center);
    // As a child of the play button the label is hidden and shown with it, and its frame is in the
    // button's coordinates.
    playButton_->addSubview(playDurationLabel_);
    addSubview(playButton_);

    reRecordButton_ = skinButton(ui::Rect(0, 105, 56, 56), "btn_reply_afresh_n", "btn_reply_afresh_s");
    reRecordButton_->setCenter({playButton_->center().x + 67, reRecordButton_->center().y});
    reRecordButton_->setTitle("重录");
    reRecordButton_->titleLabel()->setFont(ui::Font::systemFont(12));
    reRecordButton_->setTitleColor(ZQCResColor::contColorForKey("B"));
    reRecordButton_->addTarget(
        weak,
        [weak](ui::Control&, const ui::Event&) {
            if (auto self = weak.lock())
                self->reRecordButtonTapped();
        },
        ui::ControlEvent::TouchUpInside);
    addSubview(reRecordButton_);

    // stopPlaying() does nothing unless a clip is playing, so going to the background leaves the
    // idle and recorded layouts alone.
    backgroundObserver_ = base::NotificationCenter::defaultCenter().addObserver(
        ZQCAudioRecorder::kAppWillEnterBackgroundNotification, nullptr, [weak](const base::Notification&) {
            if (auto self = weak.lock())
                self->stopPlaying();
        });
    // Near the ear the clip moves to the ear-piece.
    proximityObserver_ = base::NotificationCenter::defaultCenter().addObserver(
        media::AudioSession::kProximityStateDidChangeNotification, nullptr, [](const base::Notification&) {
            auto& session = *media::AudioSession::sharedInstance();
            session.setCategory(session.proximityState() ? media::AudioSession::Category::PlayAndRecord
                                                         : media::AudioSession::Category::Playback);
        });
    // Comes last because it hides, shows and labels the views created above.
    setLayoutByState(kIdle);
}

void ZQCAudioRecordView::reRecordButtonTapped() {
    const auto sheet = ui::ActionSheet::create("重录将会删除刚才的录音", base::weakFrom(*this), "取消", "重录");
    sheet->showInView(base::sharedFrom(*this));
}

void ZQCAudioRecordView::actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, long buttonIndex) {
    // The choice is recognised by its title, so this text must match the one given to the sheet in
    // reRecordButtonTapped(). Cancelling changes nothing.
    if (sheet.buttonTitleAtIndex(buttonIndex) == "重录")
        reRecord();
}

void ZQCAudioRecordView::setRecordFileName(std::string name, std::string nameSpace) {
    recordFileName_ = std::move(name);
    recordFileNameSpace_ = std::move(nameSpace);
}

// The single place where the layout changes: idle and recording show the microphone, recorded and
// playing show the play controls. The composer is told last, when the views already match the
// state.
void ZQCAudioRecordView::setLayoutByState(State state) {
    state_ = state;
    const bool showsMicrophone = state == kIdle || state == kRecording;
    setRecordViewHidden(!showsMicrophone);
    setPlayViewHidden(showsMicrophone);
    stateLabel_->setText(stateLabelText(state));
    // Called through a copy, so a callback that replaces stateChangedCallBack_ does not destroy
    // the function being run.
    if (auto callback = stateChangedCallBack_)
        callback(stateCallbackCode(state));
}

void ZQCAudioRecordView::setRecordViewHidden(bool hidden) {
    microPhoneView_->setHidden(hidden);
}

void ZQCAudioRecordView::setPlayViewHidden(bool hidden) {
    playButton_->setHidden(hidden);
    reRecordButton_->setHidden(hidden);
    showPlayBackground(!hidden);
}

// The background is not added in setUp() but joins the view when the play controls appear. Index 0
// puts it behind the buttons, and the superview test avoids inserting it again when recorded
// changes to playing.
void ZQCAudioRecordView::showPlayBackground(bool show) {
    if (!show) {
        playBgImageView_->removeFromSuperview();
        return;
    }
    if (!playBgImageView_->superview())
        insertSubview(playBgImageView_, 0);
}

const std::string& ZQCAudioRecordView::stateText() const {
    return stateLabel_->text();
}

const std::string& ZQCAudioRecordView::playDurationText() const {
    return playDurationLabel_->text();
}

void ZQCAudioRecordView::setVoiceFileReady(bool ready) {
    voiceFileReady_ = ready;
    if (auto callback = fileReadyCallBack_)
        callback(ready);
}

void ZQCAudioRecordView::setEnable(bool enabled) {
    playButton_->setEnabled(enabled);
    reRecordButton_->setEnabled(enabled);
    microPhoneView_->setEnabled(enabled);
}

// Fractions are cut off, not rounded: 59.9 gives 59", and 75 gives 1' 15". With alwaysShowMin, 5
// gives 0' 5".
std::string ZQCAudioRecordView::timeStringWithTime(double seconds, bool alwaysShowMin) {
    const int t = static_cast<int>(seconds);
    if (t >= 60 || t <= -60 || alwaysShowMin)
        return base::format("%d' %d", t / 60, t % 60) + "\"";
    return std::to_string(t) + "\"";
}

void ZQCAudioRecordView::microphoneTouchDown() {
    ZQCVoicePlayer::stop();
    const auto weak = base::weakFrom(*this);
    // Recording waits for the hold delay, so a brief tap never starts it. The key of this view and
    // a name is what lets microphoneTouchLoosen() cancel the wait.
    base::RunLoop::main().performAfter({this, "beginRecord"}, kHoldDelay, [weak] {
        if (auto self = weak.lock())
            self->beginRecord();
    });
    // True from the press until beginRecord() runs; a release that still finds it true came too
    // early.
    maybeCrazyClick_ = true;
}

void ZQCAudioRecordView::microphoneTouchLoosen() {
    // A release after 0.3 seconds lands here: the waiting start is cancelled and the tip shown.
    // Clearing the flag keeps further release events of the same touch from showing the tip again.
    if (maybeCrazyClick_) {
        base::RunLoop::main().cancelPerforms({this, "beginRecord"});
        maybeCrazyClick_ = false;
        showTip(kTooShort, 1);
    }
    endRecord();
}

void ZQCAudioRecordView::beginRecord() {
    maybeCrazyClick_ = false;
    setLayoutByState(kRecording);
    // No recording starts during a phone call. The layout has already changed to recording by
    // then, so the composer hears 2 and then 0.
    if (media::AudioSession::sharedInstance()->isCallActive()) {
        setLayoutByState(kIdle);
        endRecord();
        return;
    }
    ZQCAudioRecorder::sharedInstance()->beginRecord(recordFileName_, recordFileNameSpace_, base::sharedFrom(*this));
}

// Stops the recorder half a second after the request, so the clip keeps what is said around the
// release. It is also called when nothing was recorded, as after a short tap or during a phone
// call, so stopRecording() has to accept an idle recorder.
void ZQCAudioRecordView::endRecord() {
    const auto weak = base::weakFrom(*this);
    base::RunLoop::main().performAfter({this, "endRecord"}, kHoldDelay, [weak] {
        ZQCAudioRecorder::sharedInstance()->stopRecording();
        if (auto self = weak.lock())
            self->microPhoneView_->stopWaving();
    });
}

// Each level report moves the wave and updates the elapsed time; the first one also brings up the
// tip.
void ZQCAudioRecordView::voicePeakDetection(ZQCAudioRecorder& recorder, float level) {
    microPhoneView_->setWavePower(level);
    tipView_->setTitle(timeStringWithTime(recorder.recordTime()));
    if (!tipView_->isShown())
        tipView_->show();
}

void ZQCAudioRecordView::didFinishRecording(ZQCAudioRecorder&, bool finished, double recordTime,
                                            const std::optional<std::filesystem::path>& amrFile) {
    amrFileUrl_ = amrFile;
    setVoiceFileReady(finished);
    // Must be stored before recordSucceeded(), which takes the label's text and the longest-clip
    // check from it.
    voiceDuration_ = recordTime;
    tipView_->hide();
    if (finished)
        recordSucceeded();
    else
        removeRecordInfo();
}

void ZQCAudioRecordView::recordTimeTooShort(ZQCAudioRecorder&, double) {
    showTip(kTooShort, 1);
}

void ZQCAudioRecordView::recordSucceeded() {
    // The hint appears for a clip that reached the limit; the 5 is the limit in minutes and has to
    // agree with kLongestClip.
    if (voiceDuration_ >= kLongestClip)
        showTip(base::format(kLongestClipHint, 5), 1);
    playDurationLabel_->setText(timeStringWithTime(voiceDuration_));
    setLayoutByState(kRecorded);
}

const std::string& ZQCAudioRecordView::tipText() const {
    return tipView_->tipLabel()->text();
}

ui::Rect ZQCAudioRecordView::tipFrame() const {
    return tipView_->frame();
}

ui::Rect ZQCAudioRecordView::tipLabelFrame() const {
    return tipView_->tipLabel()->frame();
}

void ZQCAudioRecordView::showTip(const std::string& text, double seconds) {
    tipView_->setTitle(text);
    tipView_->showForTime(seconds);
}

void ZQCAudioRecordView::stopRecordingAndPlaying() {
    endRecord();
    stopPlaying();
}

// Returns to idle and throws the clip away. The layout is set after the stop because stopPlaying()
// ends in the recorded layout, which would otherwise be the one left showing. The files are
// deleted once the player has let go of them.
void ZQCAudioRecordView::removeRecordInfo() {
    stopRecordingAndPlaying();
    setLayoutByState(kIdle);
    ZQCVoiceFiles::removeRecordFilesByName(recordFileName_, recordFileNameSpace_);
    amrFileUrl_.reset();
    setVoiceFileReady(false);
}

void ZQCAudioRecordView::reRecord() {
    removeRecordInfo();
    // removeRecordInfo() has already reported idle as 0, so this extra code is what tells the
    // composer that the user chose to record again.
    if (auto callback = stateChangedCallBack_)
        callback(kReRecordedCode);
}

// Shows a loaded draft as if it had just been recorded. recordSucceeded() reads voiceDuration_ as
// it stands, so the draft's length must be in place before this call.
void ZQCAudioRecordView::existDraftAfterLoadDraft() {
    recordSucceeded();
    setVoiceFileReady(true);
}

// Created on first use and then kept, so a view that never asks for the cache does not build one.
MXPCache& ZQCAudioRecordView::cache() {
    if (!audioViewCache_)
        audioViewCache_ = std::make_unique<MXPCache>(kCacheNameSpace, kMXPCacheFileOnly);
    return *audioViewCache_;
}

void ZQCAudioRecordView::playButtonTapped() {
    if (playing_) {
        stopPlaying();
        return;
    }
    beginPlay();
    // Ticks every 0.05 seconds, about 20 times a second, to move the ring and the countdown. The
    // common mode keeps it ticking while a list is being scrolled. setPlaying(false) clears the
    // timer, so the next play creates a new one.
    if (!playDurationTimer_) {
        playDurationTimer_ = base::Timer::scheduled(
            0.05, true,
            [weak = base::weakFrom(*this)](base::Timer&) {
                if (auto self = weak.lock())
                    self->updatePlayProgress();
            },
            base::RunLoopMode::Common);
    }
}

void ZQCAudioRecordView::beginPlay() {
    // The stored path only tells that there is a clip; the file to play is looked up by name. When
    // the lookup finds none, a cancelled error takes the place of a player.
    if (amrFileUrl_) {
        auto file = ZQCVoiceFiles::voiceFileUrlByName(recordFileName_, recordFileNameSpace_);
        auto created = file ? media::AudioPlayer::create(*file)
                            : base::Result<std::shared_ptr<media::AudioPlayer>>(base::Error::cancelled());
        if (created.ok()) {
            player_ = std::move(created).value();
            player_->setFinishHandler([weak = base::weakFrom(*this)](bool) {
                if (auto self = weak.lock())
                    self->onPlayFinished();
            });
            auto& session = *media::AudioSession::sharedInstance();
            // The session is set to playback and activated before play(). Proximity monitoring is
            // on for the length of the playback, which lets the observer from setUp() switch to
            // the ear-piece.
            session.setCategory(media::AudioSession::Category::Playback);
            session.setActive(true);
            session.setProximityMonitoringEnabled(true);
            player_->play();
        }
    }
    setPlaying(true);
}

// Changes the button pictures and the layout together. Turning playback off also drops the timer,
// hides the ring and puts the full length back in place of the countdown.
void ZQCAudioRecordView::setPlaying(bool playing) {
    playing_ = playing;
    playButton_->setBackgroundImage(ZQCSkinImage::imageForKey(playing ? "btn_reply_stop_n" : "btn_reply_play_n"));
    playButton_->setBackgroundImage(ZQCSkinImage::imageForKey(playing ? "btn_reply_stop_s" : "btn_reply_play_s"),
                                    ui::ControlState::Highlighted);
    if (playing) {
        setLayoutByState(kPlaying);
        return;
    }
    setLayoutByState(kRecorded);
    if (playDurationTimer_)
        playDurationTimer_->invalidate();
    playDurationTimer_.reset();
    playProgressBar_->setProgress(0);
    playProgressBar_->setHidden(true);
    playDurationLabel_->setText(timeStringWithTime(voiceDuration_));
}

void ZQCAudioRecordView::updatePlayProgress() {
    // The length is the divisor below, so an empty one is turned away here, as is a tick without a
    // player.
    if (!player_ || voiceDuration_ <= 0)
        return;
    const double now = player_->currentTime();
    // Counts down while the ring fills: 5 seconds into a clip of 20 the label shows 15" and the
    // progress is 0.25.
    playDurationLabel_->setText(timeStringWithTime(voiceDuration_ - now));
    playProgressBar_->setHidden(false);
    playProgressBar_->setProgress(static_cast<float>(now / voiceDuration_));
}

// Reached when the player reports its end by itself. Monitoring is switched off and the session
// given up, so other audio can have it again.
void ZQCAudioRecordView::onPlayFinished() {
    setPlaying(false);
    player_.reset();
    auto& session = *media::AudioSession::sharedInstance();
    session.setProximityMonitoringEnabled(false);
    session.setActive(false);
}

void ZQCAudioRecordView::stopPlaying() {
    // Callers use this without knowing whether a clip plays. Without the test, setPlaying(false)
    // would bring up the recorded layout even from idle, for example when the application goes to
    // the background.
    if (!playing_)
        return;
    if (player_)
        player_->stop();
    player_.reset();
    setPlaying(false);
    media::AudioSession::sharedInstance()->setProximityMonitoringEnabled(false);
}
