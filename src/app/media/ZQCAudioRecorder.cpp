/*
 * Records one voice clip at a time and encodes it to AMR while it is still growing. beginRecord
 * asks for permission, innerRecord settles the file names, and beginRecording starts the recorder,
 * a peak timer and an encoder thread. Each clip has its own isRecording_ flag, shared with that
 * thread, whose fall tells the encoder to finish. A good clip is reported from onConvertFinished,
 * after encoding; a short one from onRecordFinished, and a failed one through onRecordError.
 */
#include "app/media/ZQCAudioRecorder.h"

#include "app/media/ZQCAMRNBUtility.h"
#include "app/media/ZQCVoiceFiles.h"

#include "mxp/ui/Hardware.h"
#include "mxp/ui/controls/MXPAlertView.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Timer.h"
#include "platform/media/AudioRecorder.h"
#include "platform/media/AudioSession.h"

#include <cmath>
#include <thread>

namespace {

// Keeps the one recorder in a function-local static. Once resetForTesting has emptied the slot,
// the next sharedInstance call makes a new recorder.
std::shared_ptr<ZQCAudioRecorder>& recorderSlot() {
    static std::shared_ptr<ZQCAudioRecorder> recorder;
    return recorder;
}

void activateSession(bool active) {
    media::AudioSession::sharedInstance()->setActive(active);
}

} // namespace

const std::shared_ptr<ZQCAudioRecorder>& ZQCAudioRecorder::sharedInstance() {
    auto& recorder = recorderSlot();
    if (!recorder) {
        recorder = std::shared_ptr<ZQCAudioRecorder>(new ZQCAudioRecorder);
        // Runs only after the shared pointer owns the recorder, because the observers take weak
        // references to it.
        recorder->setUp();
    }
    return recorder;
}

void ZQCAudioRecorder::resetForTesting() {
    recorderSlot().reset();
}

ZQCAudioRecorder::~ZQCAudioRecorder() {
    // A running encoder ends by itself once its clip's flag drops.
    if (isRecording_)
        *isRecording_ = false;
    killVoicePeakDetectionTimer();
}

void ZQCAudioRecorder::setUp() {
    ZQCVoiceFiles::createRecordCacheRootDirectory();
    backgroundObserver_ = base::NotificationCenter::defaultCenter().addObserver(
        kAppWillEnterBackgroundNotification, nullptr, [weak = base::weakFrom(*this)](const base::Notification&) {
            if (auto self = weak.lock())
                self->onAppWillEnterBackground();
        });
    interruptionObserver_ = base::NotificationCenter::defaultCenter().addObserver(
        media::AudioSession::kInterruptionNotification, nullptr,
        [weak = base::weakFrom(*this)](const base::Notification& notification) {
            if (auto self = weak.lock())
                self->onInterruption(notification);
        });
}

void ZQCAudioRecorder::beginRecord(const std::string& fileName, const std::string& nameSpace,
                                   const std::shared_ptr<ZQCAudioRecorderDelegate>& delegate) {
    // During a call nothing starts: the method returns before delegate_ is replaced, and the
    // delegate passed in hears nothing.
    if (media::AudioSession::sharedInstance()->isCallActive())
        return;
    beginRecord(fileName, nameSpace, -1, delegate);
}

void ZQCAudioRecorder::beginRecord(const std::string& fileName, const std::string& nameSpace, double shortestTime,
                                   const std::shared_ptr<ZQCAudioRecorderDelegate>& delegate) {
    delegate_ = delegate;
    // The answer may come later, so the names are copied into the handler and the recorder is held
    // weakly. The delegate is stored beforehand, so that a refusal reaches it through
    // onRecordError.
    media::AudioSession::sharedInstance()->requestRecordPermission(
        [weak = base::weakFrom(*this), fileName, nameSpace, shortestTime](bool granted) {
            auto self = weak.lock();
            if (!self)
                return;
            if (!granted) {
                self->showMicroPhoneSettingGuide();
                self->onRecordError();
                return;
            }
            self->innerRecord(fileName, nameSpace, shortestTime);
        });
}

void ZQCAudioRecorder::innerRecord(const std::string& fileName, const std::string& nameSpace, double shortestTime) {
    fileName_ = fileName;
    nameSpace_ = nameSpace;
    shortestRecordTime_ = shortestTime;
    if (fileName.empty())
        return;
    ZQCVoiceFiles::createVoiceCacheDirectoryByNameSpace(nameSpace);
    recordFileUrl_ = ZQCVoiceFiles::voiceFileUrlByName(fileName, nameSpace);
    amrFileUrl_ = ZQCVoiceFiles::amrFileUrlByName(fileName, nameSpace);
    // A name or namespace that is not one plain file name records nothing.
    if (!recordFileUrl_ || !amrFileUrl_ || !setupAudioRecorder(*recordFileUrl_)) {
        onRecordError();
        return;
    }
    beginRecording();
}

bool ZQCAudioRecorder::setupAudioRecorder(const std::filesystem::path& file) {
    // The previous recorder goes, and with it its clip: its encoder finishes
    // what was recorded and its answer is dropped.
    if (audioRecorder_) {
        // The handler goes before stop(), or the old clip's end could be taken for the new one's.
        audioRecorder_->setFinishHandler(nullptr);
        audioRecorder_->stop();
    }
    if (isRecording_)
        *isRecording_ = false;
    // A new flag is made instead of raising the old one again, because the previous encoder still
    // holds that one and must go on seeing it down.
    isRecording_ = std::make_shared<std::atomic<bool>>(false);
    audioRecorder_ = media::AudioRecorder::create(file);
    audioRecorder_->setMeteringEnabled(true);
    audioRecorder_->setFinishHandler([weak = base::weakFrom(*this)](bool successfully) {
        if (auto self = weak.lock())
            self->onRecordFinished(successfully);
    });
    isInterruption_ = false;
    media::AudioSession::sharedInstance()->setCategory(media::AudioSession::Category::Record);
    activateSession(true);
    return true;
}

void ZQCAudioRecorder::beginRecording() {
    status_ = kNormal;
    if (!audioRecorder_ || !audioRecorder_->prepareToRecord()) {
        onRecordError();
        return;
    }
    audioRecorder_->recordForDuration(kLongestRecordTime);
    *isRecording_ = audioRecorder_->isRecording();
    // The flag has to be up before the encoder starts, since a lowered flag means that the clip
    // has ended.
    if (!*isRecording_) {
        onRecordError();
        return;
    }
    // Fires about 100 times a second. The common modes keep the levels coming while the run loop
    // tracks touches.
    voiceDetectionTimer_ = base::Timer::scheduled(
        0.01, true,
        [weak = base::weakFrom(*this)](base::Timer&) {
            if (auto self = weak.lock())
                self->detectVoicePeakPower();
        },
        base::RunLoopMode::Common);
    convertAudio2AmrFile();
}

void ZQCAudioRecorder::detectVoicePeakPower() {
    if (!audioRecorder_)
        return;
    audioRecorder_->updateMeters();
    // Once the recorder has stopped, the last time read while recording is kept.
    if (audioRecorder_->isRecording())
        recordTime_ = audioRecorder_->currentTime();
    // Turns decibels into a linear level, 10^(dB/20): 0 dB gives 1, -20 dB gives 0.1 and -60 dB
    // gives 0.001.
    const float level = static_cast<float>(std::pow(10.0, 0.05 * audioRecorder_->peakPowerForChannel(0)));
    if (auto delegate = delegate_.lock())
        delegate->voicePeakDetection(*this, level);
}

void ZQCAudioRecorder::killVoicePeakDetectionTimer() {
    // A repeating timer can be kept alive by its run loop, so it is invalidated and not merely
    // released.
    if (voiceDetectionTimer_)
        voiceDetectionTimer_->invalidate();
    voiceDetectionTimer_.reset();
}

void ZQCAudioRecorder::convertAudio2AmrFile() {
    const uint64_t clip = ++clip_;
    auto done = std::make_shared<std::promise<void>>();
    // Chains the encoders so that no two write at once: clip 2 waits for clip 1, clip 3 for clip
    // 2. With no earlier clip the future is invalid, and waiting on it would be undefined, hence
    // the check in the thread.
    auto previous = std::exchange(encoderDone_, done->get_future().share());
    // The thread gets copies of the paths, flag and clip number, because the members may be
    // cleared or replaced while it runs. It reaches the recorder only through the weak pointer, on
    // the main loop.
    std::thread([weak = base::weakFrom(*this), flag = isRecording_, caf = *recordFileUrl_, amr = *amrFileUrl_, clip,
                 previous = std::move(previous), done = std::move(done)] {
        // The previous clip's flag is down, so its encoder ends soon; it may
        // still be writing this clip's file names.
        if (previous.valid())
            previous.wait();
        const bool ok = ZQCAMRNBUtility().encodeAudioStream2AmrFile(caf, amr, *flag);
        // Set whether or not the encoding worked, and before the main loop is involved, so a
        // waiting encoder can go on at once.
        done->set_value();
        base::RunLoop::main().dispatch([weak, ok, clip] {
            if (auto self = weak.lock())
                self->onConvertFinished(ok, clip);
        });
    }).detach();
}

void ZQCAudioRecorder::stopRecording() {
    killVoicePeakDetectionTimer();
    // Only asks the recorder to stop; the rest follows in onRecordFinished through the finish
    // handler. After an interruption the recorder is already stopped.
    if (audioRecorder_ && audioRecorder_->isRecording() && !isInterruption_)
        audioRecorder_->stop();
}

void ZQCAudioRecorder::onInterruption(const base::Notification& notification) {
    const auto info = notification.userInfo();
    if (!info || info->get(media::AudioSession::kInterruptionTypeKey).stringOr() != "began" || !isRecording())
        return;
    // What was recorded so far is kept: the encoder finishes it, and a clip
    // long enough is reported as usual; callers see the status.
    status_ = kInterrupted;
    if (audioRecorder_) {
        audioRecorder_->updateMeters();
        recordTime_ = audioRecorder_->currentTime();
        // With the handler gone, onRecordFinished does not run for this stop. The length was
        // therefore read above, and the flag and timer are dealt with below.
        audioRecorder_->setFinishHandler(nullptr);
        audioRecorder_->stop();
    }
    if (isRecording_)
        *isRecording_ = false;
    isInterruption_ = true;
    killVoicePeakDetectionTimer();
}

void ZQCAudioRecorder::showMicroPhoneSettingGuide() {
    const char* message = Hardware::isIpad() ? "请在iPad的\"设置-隐私-麦克风\"选项中，允许Zequa访问你的iPad麦克风"
                                             : "请在iPhone的\"设置-隐私-麦克风\"选项中，允许Zequa访问你的手机麦克风";
    MXPAlertView::create("无法录音", message, nullptr, "好")->show();
}

void ZQCAudioRecorder::onRecordFinished(bool successfully) {
    // The encoder finishes the last frame and ends once this drops.
    if (isRecording_)
        *isRecording_ = false;
    if (audioRecorder_)
        recordTime_ = audioRecorder_->currentTime();
    if (!successfully) {
        onRecordError();
        return;
    }
    activateSession(false);
    killVoicePeakDetectionTimer();
    // A short clip ends here, with a failed finish first and then its real length. Its encoder
    // still answers later, but the cleared amrFileUrl_ makes onConvertFinished ignore that. A long
    // enough clip is left for onConvertFinished to report.
    if (recordTime_ < minimumTime()) {
        const double recorded = recordTime_;
        auto delegate = delegate_.lock();
        if (delegate) {
            delegate->didFinishRecording(*this, false, 0, std::nullopt);
            delegate->recordTimeTooShort(*this, recorded);
        }
        delegate_.reset();
        recordFileUrl_.reset();
        amrFileUrl_.reset();
        shortestRecordTime_ = 0;
    }
}

void ZQCAudioRecorder::onConvertFinished(bool ok, uint64_t clip) {
    // Drops the late answer of a replaced clip: clip 1 answering while clip_ is 2 changes nothing.
    if (clip != clip_)
        return;
    if (!amrFileUrl_ || recordTime_ < minimumTime())
        return;
    if (ok)
        onConvert2AmrFinished();
    else
        onRecordError();
}

void ZQCAudioRecorder::onConvert2AmrFinished() {
    activateSession(false);
    const auto amr = amrFileUrl_;
    const double recorded = recordTime_;
    auto delegate = delegate_.lock();
    // The path and length are copied and the clip cleared before the delegate is called, so a new
    // clip begun in the callback is not wiped afterwards.
    clearClip();
    if (delegate)
        delegate->didFinishRecording(*this, true, recorded, amr);
}

void ZQCAudioRecorder::onRecordError() {
    activateSession(false);
    if (audioRecorder_) {
        // Removed first, so that stop() cannot lead back through onRecordFinished into this
        // method.
        audioRecorder_->setFinishHandler(nullptr);
        audioRecorder_->stop();
    }
    if (isRecording_)
        *isRecording_ = false;
    killVoicePeakDetectionTimer();
    auto delegate = delegate_.lock();
    clearClip();
    if (delegate)
        delegate->didFinishRecording(*this, false, 0, std::nullopt);
}

// An empty amrFileUrl_ also makes onConvertFinished ignore an encoder that answers after the clip
// was given up.
void ZQCAudioRecorder::clearClip() {
    delegate_.reset();
    recordFileUrl_.reset();
    amrFileUrl_.reset();
    recordTime_ = 0;
    shortestRecordTime_ = 0;
}

// Leaves the finish handler in place, unlike an interruption, so a recorder stopped here still
// ends through onRecordFinished.
void ZQCAudioRecorder::onAppWillEnterBackground() {
    status_ = kNormal;
    activateSession(false);
    stopRecording();
}
