/*
 * Turns presses on a hold-to-talk button into recordings and carries each clip to the chat host.
 * Touch down schedules the start; lifting stops the shared recorder, and canSend_ decides in
 * didFinishRecording whether the clip is shown or its files are removed.
 * handleAudioRecorderAfterCreateMsgItem then starts the upload, rebuilding the amr file first if
 * it is missing, and a success gives the host the voiceMD5. uuid_ names the current clip through
 * these steps, and voiceUploaderArr_ keeps one uploader for each recordId.
 */
#include "app/chat/ZQCIMChatVoiceRecording.h"

#include "app/chat/ZQCIMMeterView.h"

#include "app/media/ZQCVoiceFiles.h"
#include "app/media/ZQCVoicePlayer.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "mxp/core/MXPExtensionDate.h"
#include "mxp/core/storage/MXPCache.h"

#include "platform/base/DispatchQueue.h"
#include "platform/base/FileManager.h"
#include "platform/base/RunLoop.h"
#include "platform/base/StringFormat.h"
#include "platform/base/StringUtils.h"
#include "platform/ui/controls/Button.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Names the delayed start from touchDown, so a drag or an early release can cancel that one task
// and leave other delayed work alone.
constexpr const char* kStartKey = "startRecord";
constexpr double kMeterIpadHalfHeight = 71;
constexpr double kMeterTop = 133;
constexpr double kToastSeconds = 2;

// Recordings live in a folder named after the chat: a decimal id and
// nothing else.
std::optional<std::string> decimalNameSpace(std::optional<std::string> nameSpace) {
    // The id becomes part of a file path, so a separator or dot must not get through: "1234"
    // passes, while "", "12a", "../1" and a string of 20 digits all give nullopt, and the callers
    // then leave the files alone.
    if (!nameSpace || nameSpace->empty() || nameSpace->size() > 19 ||
        !std::all_of(nameSpace->begin(), nameSpace->end(), base::isAsciiDigit))
        return std::nullopt;
    return nameSpace;
}

// A missing dictionary or key reads as an empty string. Going through description() means a value
// such as recordId need not be stored as text.
std::string userInfoText(const std::shared_ptr<base::Dictionary>& info, std::string_view key) {
    if (!info)
        return {};
    const base::Value* value = info->find(key);
    return value ? value->description() : std::string();
}

} // namespace

// The object has to live in a shared_ptr, because its timers, button targets and delegates are
// made with weakFrom and sharedFrom. The host is held weakly, so recording does not keep the chat
// screen alive.
std::shared_ptr<ZQCIMChatVoiceRecording> ZQCIMChatVoiceRecording::create(std::weak_ptr<ZQCIMChatVoiceHost> host) {
    return std::shared_ptr<ZQCIMChatVoiceRecording>(new ZQCIMChatVoiceRecording(std::move(host)));
}

ZQCIMChatVoiceRecording::ZQCIMChatVoiceRecording(std::weak_ptr<ZQCIMChatVoiceHost> host) : host_(std::move(host)) {
}

ZQCIMChatVoiceRecording::~ZQCIMChatVoiceRecording() {
    // Delayed work tied to this object goes first. Each uploader then loses its delegate before it
    // is cancelled, so that cancelling cannot call back into an object being destroyed.
    base::RunLoop::main().cancelPerforms(this);
    for (auto& [recordId, uploader] : voiceUploaderArr_) {
        uploader->setDelegate({});
        uploader->cancelUploading();
    }
}

void ZQCIMChatVoiceRecording::setupVoice(ui::View& view, const std::shared_ptr<ui::Button>& recoderButton,
                                         double width, double height, bool isIpad) {
    // A second call replaces the earlier meter, so the view does not collect several of them.
    if (meterView_)
        meterView_->removeFromSuperview();
    // On an iPad the top follows the view: a height of 1024 gives 512 - 71 = 441. Elsewhere it is
    // fixed at 133. The meter starts hidden and touchDown reveals it.
    const double top = isIpad ? height * 0.5 - kMeterIpadHalfHeight : kMeterTop;
    meterView_ = ZQCIMMeterView::create(
        {(width - ZQCIMMeterView::kWidth) / 2, top, ZQCIMMeterView::kWidth, ZQCIMMeterView::kHeight});
    meterView_->setHidden(true);
    meterView_->setAutoresizingMask(ui::Autoresizing::FlexibleTopMargin);
    view.addSubview(meterView_);
    hookButton(recoderButton);
}

void ZQCIMChatVoiceRecording::hookButton(const std::shared_ptr<ui::Button>& button) {
    // Hooking the same button again would add a second set of targets and run each handler twice
    // for one touch, so a repeat is ignored.
    if (!button || (hooked_ && recoderButton_.lock() == button))
        return;
    recoderButton_ = button;
    hooked_ = true;
    const std::weak_ptr<void> owner = base::weakFrom(*this);
    auto on = [&](ui::ControlEvents events, void (ZQCIMChatVoiceRecording::*handler)()) {
        // The handler is reached through a weak reference, so a button that outlives this object
        // does nothing when touched.
        button->addTarget(
            owner,
            [weak = base::weakFrom(*this), handler](ui::Control&, const ui::Event&) {
                if (auto self = weak.lock())
                    ((*self).*handler)();
            },
            events);
    };
    on(ui::ControlEvent::TouchDown, &ZQCIMChatVoiceRecording::touchDown);
    on(ui::ControlEvent::TouchUpInside, &ZQCIMChatVoiceRecording::touchUpInside);
    on(ui::ControlEvent::TouchUpOutside, &ZQCIMChatVoiceRecording::touchUpOutside);
    on(ui::ControlEvent::TouchDragExit, &ZQCIMChatVoiceRecording::touchDragExit);
    on(ui::ControlEvent::TouchDragEnter, &ZQCIMChatVoiceRecording::touchDragEnter);
    on(ui::ControlEvent::TouchCancel, &ZQCIMChatVoiceRecording::touchCancel);
}

void ZQCIMChatVoiceRecording::setTitle(const char* title) {
    if (auto button = recoderButton_.lock())
        button->setTitle(std::string(title), ui::ControlState::Normal);
}

// Shows the meter at once but starts recording only after kStartDelay, which lets a brief press be
// cancelled before the recorder is touched. Other buttons and sliding are switched off here and
// come back when the finger lifts.
void ZQCIMChatVoiceRecording::touchDown() {
    auto host = host_.lock();
    if (host) {
        host->enableScreenGestureRecognizer(true);
        host->setOtherButtonClickEnabled(false);
    }
    if (meterView_)
        meterView_->setHidden(false);
    if (host)
        host->setSlideEnabled(false);
    base::RunLoop::main().performAfter({this, kStartKey}, kStartDelay, [weak = base::weakFrom(*this)] {
        if (auto self = weak.lock())
            self->startRecord();
    });
    setTitle(kReleaseTitle);
}

void ZQCIMChatVoiceRecording::startRecord() {
    auto host = host_.lock();
    const auto nameSpace = host ? decimalNameSpace(host->voiceNameSpaceId()) : std::nullopt;
    if (!nameSpace)
        return;
    // Set only after the chat id has passed, and before the recorder runs. From here on, a
    // finished clip is kept unless a release outside, a cancel or a move to the background clears
    // the flag.
    canSend_ = true;
    ZQCVoicePlayer::stop();
    // "%lf" prints six decimals, so a time of 1700000000.25 gives the name "1700000000.250000".
    // The dot inside it matters when sendVoiceItem strips the extension.
    uuid_ = base::format("%lf", MXPExtension::timeIntervalSince1970());
    ZQCAudioRecorder::sharedInstance()->beginRecord(uuid_, *nameSpace, base::sharedFrom(*this));
}

// Cancels a start that has not run yet; a recording already under way goes on. Whether it is kept
// is settled by where the finger lifts.
void ZQCIMChatVoiceRecording::touchDragExit() {
    base::RunLoop::main().cancelPerforms({this, kStartKey});
    if (meterView_)
        meterView_->cancel();
    setTitle(kHoldTitle);
}

// Coming back does not schedule a new start. If the finger left before recording began, lifting it
// inside ends in cancelRecoder like any press that was too short.
void ZQCIMChatVoiceRecording::touchDragEnter() {
    base::RunLoop::main().cancelPerforms({this, kStartKey});
    if (meterView_)
        meterView_->keepOn();
    setTitle(kReleaseTitle);
}

// Three outcomes: a running recording is stopped with canSend_ untouched, so it will be sent; an
// interrupted one only has its status put back to normal; otherwise nothing was recorded and the
// press is shown as too short.
void ZQCIMChatVoiceRecording::touchUpInside() {
    const auto& recorder = ZQCAudioRecorder::sharedInstance();
    if (recorder->isRecording()) {
        resetSatatus();
        stopRecord();
    } else if (recorder->status() == ZQCAudioRecorder::kInterrupted) {
        resetSatatus();
        recorder->setStatus(ZQCAudioRecorder::kNormal);
    } else {
        cancelRecoder();
    }
    if (auto host = host_.lock()) {
        host->setOtherButtonClickEnabled(true);
        host->setSlideEnabled(true);
    }
    setTitle(kHoldTitle);
}

void ZQCIMChatVoiceRecording::touchUpOutside() {
    // Cleared before the recorder is stopped, since didFinishRecording reads it later to choose
    // between sending the clip and removing it.
    canSend_ = false;
    if (ZQCAudioRecorder::sharedInstance()->isRecording()) {
        resetSatatus();
        stopRecord();
    } else {
        cancelRecoder();
    }
    if (auto host = host_.lock()) {
        host->setOtherButtonClickEnabled(true);
        host->setSlideEnabled(true);
    }
}

void ZQCIMChatVoiceRecording::touchCancel() {
    if (auto host = host_.lock())
        host->voiceTouchCancelled();
}

void ZQCIMChatVoiceRecording::stopRecord() {
    // The stop comes kStopDelay after the release, so canSend_ and uuid_ must stay valid until
    // didFinishRecording. The task captures nothing and is not tied to this object, so the shared
    // recorder is stopped even if this object has gone by then.
    base::RunLoop::main().performAfter(kStopDelay, [] { ZQCAudioRecorder::sharedInstance()->stopRecording(); });
}

void ZQCIMChatVoiceRecording::resetSatatus() {
    if (!meterView_)
        return;
    meterView_->resetSatatus();
    meterView_->setHidden(true);
}

// Ends a press that gave no usable clip. The button stays disabled for kTooShortShownFor, so a new
// press cannot begin while the meter still shows the notice and is about to be reset. A meter
// already in its cancel state keeps that display.
void ZQCIMChatVoiceRecording::cancelRecoder() {
    base::RunLoop::main().cancelPerforms({this, kStartKey});
    canSend_ = false;
    if (meterView_ && !meterView_->isCancel())
        meterView_->tooShort();
    if (auto button = recoderButton_.lock())
        button->setEnabled(false);
    base::RunLoop::main().performAfter(kTooShortShownFor, [weak = base::weakFrom(*this)] {
        auto self = weak.lock();
        if (!self)
            return;
        self->resetSatatus();
        if (auto button = self->recoderButton_.lock())
            button->setEnabled(true);
    });
}

void ZQCIMChatVoiceRecording::voicePeakDetection(ZQCAudioRecorder&, float level) {
    if (meterView_)
        meterView_->setWavePower(level);
}

// The recorder found the clip too short; it is handled just like a release that came before
// recording started.
void ZQCIMChatVoiceRecording::recordTimeTooShort(ZQCAudioRecorder& recorder, double) {
    recorder.setStatus(ZQCAudioRecorder::kNormal);
    cancelRecoder();
}

// Settles the clip by canSend_: when false, its files are removed from the chat's folder; when
// true and the recording finished with a file, its bytes are cached and the host is asked to show
// it. The upload waits for handleAudioRecorderAfterCreateMsgItem.
void ZQCIMChatVoiceRecording::didFinishRecording(ZQCAudioRecorder& recorder, bool finished, double recordTime,
                                                 const std::optional<std::filesystem::path>& amrFile) {
    recorder.setStatus(ZQCAudioRecorder::kNormal);
    auto host = host_.lock();
    if (!canSend_) {
        if (const auto nameSpace = host ? decimalNameSpace(host->voiceNameSpaceId()) : std::nullopt)
            ZQCVoiceFiles::removeRecordFilesByName(uuid_, nameSpace);
    } else if (amrFile && finished) {
        const std::string fileName = amrFile->filename().string();
        // The new message plays at once, from the cache.
        if (auto bytes = base::FileManager::readFile(*amrFile); bytes.ok())
            ZQCVoicePlayer::sharedInstance()->cache().setObj(base::Value(std::move(bytes.value())), fileName);
        if (host) {
            auto userInfo = base::Dictionary::create(
                {{"amrFile", amrFile->string()}, {"RecordTime", base::Value(recordTime)}});
            host->disPlayAudio(fileName, recordTime, uuid_, userInfo);
        }
        // At the longest time the recording can end while the button is still held, so the meter
        // and title are put back here without waiting for a release.
        if (recordTime >= ZQCAudioRecorder::kLongestRecordTime) {
            if (meterView_) {
                meterView_->keepOn();
                meterView_->setHidden(true);
            }
            setTitle(kHoldTitle);
        }
    }
    // The flag serves one recording only; startRecord has to set it again for the next.
    canSend_ = false;
}

void ZQCIMChatVoiceRecording::handleAudioRecorderAfterCreateMsgItem(
    const std::optional<std::filesystem::path>& amrFile, double recordTime,
    const std::shared_ptr<base::Dictionary>& userInfo) {
    if (!userInfo) {
        canSend_ = false;
        return;
    }
    if (amrFile)
        sendVoiceItem(uuid_, userInfo, *amrFile, recordTime);
}

// Takes only the file name from filePath and looks for the clip under the current chat's id. An
// existing amr file is uploaded directly; failing that, it is rebuilt from the recorded audio
// file; with neither, nothing is sent.
void ZQCIMChatVoiceRecording::sendVoiceItem(const std::string& name, const std::shared_ptr<base::Dictionary>& userInfo,
                                            const std::filesystem::path& filePath, double duration) {
    uuid_ = name;
    const std::string fileName = filePath.filename().string();
    // Four characters are cut off below as the extension, so a name this short would leave no clip
    // name, and one under four would make the subtraction wrap.
    if (fileName.size() <= 4)
        return;
    auto host = host_.lock();
    const auto nameSpace = host ? decimalNameSpace(host->voiceNameSpaceId()) : std::nullopt;
    if (!nameSpace)
        return;
    // Cuts from the end and not at the first dot, so "1700000000.250000.amr" keeps its full name
    // "1700000000.250000".
    const std::string clip = fileName.substr(0, fileName.size() - 4);
    // The clip is read from its own folder only, whatever path was handed in.
    const auto amr = ZQCVoiceFiles::amrFileUrlByName(clip, nameSpace);
    if (!amr)
        return;
    if (ZQCVoiceFiles::checkIfAMRFileExists(clip, nameSpace)) {
        uploadVoiceFile(userInfo, *amr, duration);
        return;
    }
    if (!ZQCVoiceFiles::checkIfAudioFileExists(clip, nameSpace))
        return;
    const auto caf = ZQCVoiceFiles::voiceFileUrlByName(clip, nameSpace);
    // The conversion runs off the main thread, then returns to it before touching
    // voiceUploaderArr_. If this object is gone by then, the file has been made but no upload
    // starts.
    base::DispatchQueue::global()->async([weak = base::weakFrom(*this), amr, caf, userInfo, duration] {
        ZQCVoiceFiles::recreateAmrfile(amr, caf);
        base::RunLoop::main().dispatch([weak, amr, userInfo, duration] {
            if (auto self = weak.lock())
                self->uploadVoiceFile(userInfo, *amr, duration);
        });
    });
}

void ZQCIMChatVoiceRecording::uploadVoiceFile(const std::shared_ptr<base::Dictionary>& userInfo,
                                              const std::filesystem::path& filePath, double duration) {
    const std::string recordId = userInfoText(userInfo, "recordId");
    auto uploader = ZQCVoiceUploader::create();
    uploader->setDelegate(base::weakFrom(*this));
    uploader->setFilePathKey(uuid_);
    uploader->setUserInfo(userInfo);
    // Filed before it starts: a failure may be told at once.
    if (auto old = voiceUploaderArr_.find(recordId); old != voiceUploaderArr_.end()) {
        // Sending the same record again replaces its running upload. The delegate goes first, so
        // cancelling the old one is not reported as a failure of the new.
        old->second->setDelegate({});
        old->second->cancelUploading();
    }
    voiceUploaderArr_[recordId] = uploader;
    uploader->uploadVoiceFile(filePath, duration);
}

void ZQCIMChatVoiceRecording::zqcVoiceUploaderSucceed(ZQCVoiceUploader& uploader, const std::string& voiceMD5,
                                                      const std::string& voiceDuration) {
    // endUpload may erase the map's reference to the uploader; this one keeps it alive until the
    // method returns. The failure handler does the same.
    auto keep = base::sharedFrom(uploader);
    const std::string localKey = userInfoText(uploader.userInfo(), "MD5");
    auto& cache = ZQCVoicePlayer::sharedInstance()->cache();
    if (!localKey.empty()) {
        // Moves the cached clip from its local key to voiceMD5, so later lookups by the new key
        // find the bytes. The copy is made before the old entry goes, and an empty cache result
        // changes nothing.
        if (auto bytes = cache.objectForKey(localKey); !bytes.isNothing()) {
            cache.setObj(bytes, voiceMD5);
            cache.removeObjcetForKey(localKey);
        }
    }
    // atof reads "3.5" as 3.5 and text that is no number as 0, so a malformed duration does not
    // stop the message from being sent.
    if (auto host = host_.lock())
        host->sendAudio(voiceMD5, std::atof(voiceDuration.c_str()), uploader.userInfo(), uuid_);
    endUpload(uploader);
}

void ZQCIMChatVoiceRecording::zqcVoiceUploaderFailed(ZQCVoiceUploader& uploader,
                                                     const std::optional<base::Error>& error) {
    auto keep = base::sharedFrom(uploader);
    if (auto host = host_.lock())
        host->voiceUploadFailed(userInfoText(uploader.userInfo(), "recordId"));
    std::string text;
    // The errmsg text is used only with a non-zero error code. No error, code 0 or an empty errmsg
    // all show kUploadFailedText.
    if (error && error->code() != 0)
        text = userInfoText(error->userInfo(), "errmsg");
    ZQCProgressHUD::showErrorWithStatus(text.empty() ? kUploadFailedText : text, kToastSeconds);
    endUpload(uploader);
}

void ZQCIMChatVoiceRecording::endUpload(ZQCVoiceUploader& uploader) {
    uploader.setDelegate({});
    uploader.cancelUploading();
    const auto found = voiceUploaderArr_.find(userInfoText(uploader.userInfo(), "recordId"));
    // Compares the uploader itself and not just the recordId: a newer upload may have taken the
    // same slot, and a late end of the old one must not remove it.
    if (found != voiceUploaderArr_.end() && found->second.get() == &uploader)
        voiceUploaderArr_.erase(found);
}

void ZQCIMChatVoiceRecording::abandonUploads(const std::function<void(const std::string& recordId)>& abandoned) {
    // The map is emptied before the callbacks run, so one that starts or ends an upload cannot
    // disturb this loop. The clear() is needed because a moved-from map is only promised to be
    // valid, not empty.
    auto uploaders = std::move(voiceUploaderArr_);
    voiceUploaderArr_.clear();
    for (auto& [recordId, uploader] : uploaders) {
        if (abandoned)
            abandoned(userInfoText(uploader->userInfo(), "recordId"));
        uploader->setDelegate({});
        uploader->cancelUploading();
    }
}

// With the delegate removed, didFinishRecording is not expected for this clip, so the flag, meter
// and title it would have settled are reset here. startRecord passes this object to the recorder
// again for the next recording.
void ZQCIMChatVoiceRecording::stopForBackground() {
    ZQCAudioRecorder::sharedInstance()->setDelegate({});
    canSend_ = false;
    stopRecord();
    if (meterView_) {
        meterView_->keepOn();
        meterView_->setHidden(true);
    }
    setTitle(kHoldTitle);
}
