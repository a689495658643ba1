// Voice recording on the chat base screen: the hold-to-talk button, the
// meter, the recorder's reports and the clip's upload under its message's
// record id.
#include "app/chat/ZQCIMChatMessagesViewController.h"

#include "app/chat/ZQCIMMeterView.h"

#include "app/imchat/ZQCIMChatMsgUtility.h"
#include "app/items/ZQCIMMsgItem.h"
#include "app/media/ZQCAudioRecorder.h"
#include "app/media/ZQCVoiceFiles.h"
#include "app/media/ZQCVoicePlayer.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "mxp/core/MXPExtensionKeyPath.h"
#include "mxp/core/MXPExtensionDate.h"
#include "mxp/core/storage/MXPCache.h"
#include "mxp/ui/Hardware.h"

#include "platform/base/DispatchQueue.h"
#include "platform/base/FileManager.h"
#include "platform/base/RunLoop.h"
#include "platform/base/StringFormat.h"
#include "platform/base/StringUtils.h"
#include "platform/ui/controls/Button.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Records a clip while the talk button is held and uploads it once a message exists for it. Touch
// down shows the meter and schedules startRecord; the release stops the recorder or cancels the
// pending start. The recorder answers through didFinishRecording, where canSend_ decides whether
// the clip is deleted or handed to the delegate. handleAudioRecorderAfterCreateMsgItem then finds
// the file, sendVoiceItem makes sure there is an AMR copy, and uploadVoiceFile starts an uploader
// kept by record id. uuid_ names the clip last recorded or sent.
constexpr const char* kChatStartRecordKey = "startRecord";
constexpr double kChatStopRecordDelay = 0.5;
constexpr double kChatMeterIpadHalfHeight = 71;
constexpr double kChatMeterTop = 133;
constexpr double kChatVoiceToastSeconds = 2;

} // namespace

// Gives the id only if it has 1 to 19 ASCII digits: "1234" passes, while "12a", an empty string or
// 20 digits give nullopt. Callers take nullopt as a reason not to record, upload or touch clip
// files.
std::optional<std::string> ZQCIMChatMessagesViewController::uploadNameSpace() {
    auto owner = delegate();
    if (!owner || !owner->answersGetUploadNameSpaceId())
        return std::nullopt;
    auto nameSpace = owner->getUploadNameSpaceId();
    if (!nameSpace || nameSpace->empty() || nameSpace->size() > 19 ||
        !std::all_of(nameSpace->begin(), nameSpace->end(), base::isAsciiDigit))
        return std::nullopt;
    return nameSpace;
}

void ZQCIMChatMessagesViewController::setupVoice() {
    // Setup may run again on the same screen, so the earlier meter is taken out before a new one
    // is added.
    if (meterView_)
        meterView_->removeFromSuperview();
    const double width = screenWidth();
    // On iPad the meter is centred by height: a view 1024 high puts its top at 512 - 71 = 441.
    // Elsewhere the top is fixed.
    const double top = Hardware::isIpad() ? viewHeight() * 0.5 - kChatMeterIpadHalfHeight : kChatMeterTop;
    meterView_ = ZQCIMMeterView::create(
        {(width - ZQCIMMeterView::kWidth) / 2, top, ZQCIMMeterView::kWidth, ZQCIMMeterView::kHeight});
    meterView_->setHidden(true);
    meterView_->setAutoresizingMask(ui::Autoresizing::FlexibleTopMargin);
    view()->addSubview(meterView_);

    // Hooked afresh on every entry, so each touch reaches the screen once.
    auto button = recoderButton();
    button->removeTarget(this, ui::ControlEvent::AllTouchEvents);
    const std::weak_ptr<void> owner = base::weakFrom(*this);
    auto on = [&](ui::ControlEvents events, void (ZQCIMChatMessagesViewController::*handler)()) {
        // The block keeps only a weak pointer to the screen, so the button's targets can't keep it
        // alive. The handler is a member pointer copied into the block, which outlives this
        // helper.
        button->addTarget(
            owner,
            [weak = base::weakFrom(*this), handler](ui::Control&, const ui::Event&) {
                if (auto self = weak.lock())
                    ((*self).*handler)();
            },
            events);
    };
    on(ui::ControlEvent::TouchDown, &ZQCIMChatMessagesViewController::recoderTouchDown);
    on(ui::ControlEvent::TouchUpInside, &ZQCIMChatMessagesViewController::recoderTouchUpInside);
    on(ui::ControlEvent::TouchUpOutside, &ZQCIMChatMessagesViewController::recoderTouchUpOutside);
    on(ui::ControlEvent::TouchDragExit, &ZQCIMChatMessagesViewController::recoderTouchDragExit);
    on(ui::ControlEvent::TouchDragEnter, &ZQCIMChatMessagesViewController::recoderTouchDragEnter);
    on(ui::ControlEvent::TouchCancel, &ZQCIMChatMessagesViewController::recoderTouchCancel);

    view()->bringSubviewToFront(containerView());
    containerView()->bringSubviewToFront(button);
}

void ZQCIMChatMessagesViewController::recoderTouchDown() {
    enableScreenGestureRecognizer(true);
    setOtherButtonClickEnabled(false);
    if (meterView_)
        meterView_->setHidden(false);
    setIsSlideEnabled(false);
    // The start waits for kStartRecordDelay, so a short tap records nothing. The pair of screen
    // and key lets the drag and cancel handlers withdraw it before it fires.
    base::RunLoop::main().performAfter({this, kChatStartRecordKey}, kStartRecordDelay, [weak = base::weakFrom(*this)] {
        if (auto self = weak.lock())
            self->startRecord();
    });
    recoderButton()->setTitle(std::string(kReleaseTitle));
}

void ZQCIMChatMessagesViewController::startRecord() {
    const auto nameSpace = uploadNameSpace();
    if (!nameSpace)
        return;
    // Set before recording begins. Letting go outside or cancelling clears it, and
    // didFinishRecording then throws the clip away.
    canSend_ = true;
    ZQCVoicePlayer::stop();
    // The clip's name is the current time with six decimals, so a time of 12.5 would give
    // "12.500000". The same name later finds the clip's files.
    uuid_ = base::format("%lf", MXPExtension::timeIntervalSince1970());
    ZQCAudioRecorder::sharedInstance()->beginRecord(
        *uuid_, *nameSpace, std::static_pointer_cast<ZQCAudioRecorderDelegate>(base::sharedFrom(*this)));
}

// Only a start that is still pending is withdrawn. A recording already under way goes on, and the
// place where the finger lifts decides its fate.
void ZQCIMChatMessagesViewController::recoderTouchDragExit() {
    base::RunLoop::main().cancelPerforms({this, kChatStartRecordKey});
    if (meterView_)
        meterView_->cancel();
    recoderButton()->setTitle(std::string(kTalkTitle));
}

void ZQCIMChatMessagesViewController::recoderTouchDragEnter() {
    base::RunLoop::main().cancelPerforms({this, kChatStartRecordKey});
    if (meterView_)
        meterView_->keepOn();
    recoderButton()->setTitle(std::string(kReleaseTitle));
}

// Three cases: a running recording is stopped and stays sendable, an interrupted one only has its
// state cleared, and anything else is treated as a press that was too short.
void ZQCIMChatMessagesViewController::recoderTouchUpInside() {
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
    setOtherButtonClickEnabled(true);
    setIsSlideEnabled(true);
    recoderButton()->setTitle(std::string(kTalkTitle));
}

void ZQCIMChatMessagesViewController::recoderTouchUpOutside() {
    // Cleared before the stop, because the recorder reports its end later and didFinishRecording
    // reads this flag to delete the clip.
    canSend_ = false;
    if (ZQCAudioRecorder::sharedInstance()->isRecording()) {
        resetSatatus();
        stopRecord();
    } else {
        cancelRecoder();
    }
    setOtherButtonClickEnabled(true);
    setIsSlideEnabled(true);
}

void ZQCIMChatMessagesViewController::recoderTouchCancel() {
    enterBackground();
}

void ZQCIMChatMessagesViewController::resetSatatus() {
    if (!meterView_)
        return;
    meterView_->resetSatatus();
    meterView_->setHidden(true);
}

// Returns at once; the clip is dealt with when the recorder calls didFinishRecording.
void ZQCIMChatMessagesViewController::stopRecord() {
    // The last half second is still recorded; nothing cancels the stop.
    base::RunLoop::main().performAfter(kChatStopRecordDelay,
                                       [] { ZQCAudioRecorder::sharedInstance()->stopRecording(); });
}

void ZQCIMChatMessagesViewController::cancelRecoder() {
    base::RunLoop::main().cancelPerforms({this, kChatStartRecordKey});
    canSend_ = false;
    // A meter already in its cancel state keeps it and does not switch to the too-short notice.
    if (meterView_ && !meterView_->isCancel())
        meterView_->tooShort();
    // The button is off while the notice shows, so a new press can't begin and then have its meter
    // hidden by the delayed reset below.
    recoderButton()->setEnabled(false);
    base::RunLoop::main().performAfter(kTooShortShownFor, [weak = base::weakFrom(*this)] {
        if (auto self = weak.lock()) {
            self->resetSatatus();
            self->recoderButton()->setEnabled(true);
        }
    });
}

void ZQCIMChatMessagesViewController::voicePeakDetection(ZQCAudioRecorder&, float level) {
    if (meterView_)
        meterView_->setWavePower(level);
}

// The pending start, the flag and the notice are handled by cancelRecoder, as for a short press.
// The recorder's status is set back first, ready for the next press.
void ZQCIMChatMessagesViewController::recordTimeTooShort(ZQCAudioRecorder& recorder, double) {
    recorder.setStatus(ZQCAudioRecorder::kNormal);
    cancelRecoder();
    // Too short to send: nothing of it stays.
    if (const auto nameSpace = uploadNameSpace())
        ZQCVoiceFiles::removeRecordFilesByName(uuid_, nameSpace);
}

void ZQCIMChatMessagesViewController::didFinishRecording(ZQCAudioRecorder& recorder, bool finished, double recordTime,
                                                         const std::optional<std::filesystem::path>& amrFile) {
    recorder.setStatus(ZQCAudioRecorder::kNormal);
    if (!canSend_) {
        // Cancelled or abandoned: nothing of it stays.
        if (const auto nameSpace = uploadNameSpace())
            ZQCVoiceFiles::removeRecordFilesByName(uuid_, nameSpace);
    } else if (amrFile && finished) {
        // The file name is also the cache key, and the delegate gets the same name to play the
        // clip by. A failed read skips the cache but not the delegate call.
        const std::string fileName = amrFile->filename().string();
        // The new message plays at once, from the cache.
        if (auto bytes = base::FileManager::readFile(*amrFile); bytes.ok())
            ZQCVoicePlayer::sharedInstance()->cache().setObj(base::Value(std::move(bytes.value())), fileName);
        if (auto owner = delegate(); owner && owner->answersVoiceOperations()) {
            owner->disPlayAudioWithAudioMD5(
                fileName, recordTime, uuid_.value_or(""),
                base::Dictionary::create({{"amrFile", amrFile->string()}, {"RecordTime", base::Value(recordTime)}}));
        }
        // At the longest time the recorder may have stopped with the finger still down, so the
        // meter and the title are put back here without waiting for the release.
        if (recordTime >= ZQCAudioRecorder::kLongestRecordTime) {
            if (meterView_) {
                meterView_->keepOn();
                meterView_->setHidden(true);
            }
            recoderButton()->setTitle(std::string(kTalkTitle));
        }
    }
    // Read by the branches above, so it is cleared last. The next clip needs a fresh startRecord
    // to become sendable.
    canSend_ = false;
}

void ZQCIMChatMessagesViewController::handleAudioRecorderAfterCreateMsgItem(
    const std::shared_ptr<ZQCIMMsgItem>& item, double recordTime, const std::shared_ptr<base::Dictionary>& userInfo) {
    if (!userInfo || !item) {
        canSend_ = false;
        return;
    }
    // The clip the message names, whatever was recorded since.
    std::optional<std::string> clip = uuid_;
    if (auto parts = ZQCIMChatMsgUtility::convertContent2Arr(item->content); parts && !parts->empty())
        if (auto part = (*parts)[0].dictionary(); part && !MXPExtension::stringAtPath(part, "uuuid", "").empty())
            clip = MXPExtension::stringAtPath(part, "uuuid", "");
    const auto file = ZQCVoiceFiles::amrFileUrlByName(clip, uploadNameSpace());
    if (file)
        sendVoiceItem(item, userInfo, file->string(), recordTime);
}

void ZQCIMChatMessagesViewController::sendVoiceItem(const std::shared_ptr<ZQCIMMsgItem>&,
                                                    const std::shared_ptr<base::Dictionary>& userInfo,
                                                    const std::string& filePath, double duration) {
    const std::string fileName = std::filesystem::path(filePath).filename().string();
    // The last four characters are taken as the extension, so a name must be longer than that.
    // "12.500000.amr" becomes the clip name "12.500000".
    if (fileName.size() <= 4)
        return;
    const auto nameSpace = uploadNameSpace();
    if (!nameSpace)
        return;
    const std::string clip = fileName.substr(0, fileName.size() - 4);
    // uploadVoiceFile reads uuid_ as the uploader's file path key, so it has to name this clip
    // before the upload starts.
    uuid_ = clip;
    // The clip is read from its chat's own folder, whatever path came in.
    const auto amr = ZQCVoiceFiles::amrFileUrlByName(clip, nameSpace);
    if (!amr)
        return;
    // An existing AMR file is uploaded directly. Otherwise it is made from the recorded audio
    // file, and with neither present nothing is uploaded.
    if (ZQCVoiceFiles::checkIfAMRFileExists(clip, nameSpace)) {
        uploadVoiceFile(userInfo, *amr, duration);
        return;
    }
    if (!ZQCVoiceFiles::checkIfAudioFileExists(clip, nameSpace))
        return;
    const auto caf = ZQCVoiceFiles::voiceFileUrlByName(clip, nameSpace);
    // The conversion runs off the main thread to keep the screen responsive. The upload goes back
    // to the main run loop, where the screen and voiceUploaderArr_ are used.
    base::DispatchQueue::global()->async([weak = base::weakFrom(*this), amr, caf, userInfo, duration] {
        ZQCVoiceFiles::recreateAmrfile(amr, caf);
        base::RunLoop::main().dispatch([weak, amr, userInfo, duration] {
            if (auto self = weak.lock())
                self->uploadVoiceFile(userInfo, *amr, duration);
        });
    });
}

void ZQCIMChatMessagesViewController::uploadVoiceFile(const std::shared_ptr<base::Dictionary>& userInfo,
                                                      const std::filesystem::path& filePath, double duration) {
    const std::string recordId = MXPExtension::stringAtPath(userInfo, "recordId", "");
    auto uploader = ZQCVoiceUploader::create();
    uploader->setDelegate(std::static_pointer_cast<ZQCVoiceUploaderDelegate>(base::sharedFrom(*this)));
    uploader->setFilePathKey(uuid_.value_or(""));
    uploader->setUserInfo(userInfo);
    if (auto old = voiceUploaderArr_.find(recordId); old != voiceUploaderArr_.end()) {
        // The old uploader for this record loses its delegate before it is cancelled, so its end
        // can't be reported as that of the new one.
        old->second->setDelegate({});
        old->second->cancelUploading();
    }
    // Filed before it starts: a failure may be told at once.
    voiceUploaderArr_[recordId] = uploader;
    uploader->uploadVoiceFile(filePath, duration);
}

namespace {

void dropVoiceUploader(std::map<std::string, std::shared_ptr<ZQCVoiceUploader>>& uploaders,
                       ZQCVoiceUploader& uploader) {
    uploader.setDelegate({});
    uploader.cancelUploading();
    const auto found = uploaders.find(MXPExtension::stringAtPath(uploader.userInfo(), "recordId", ""));
    // A newer uploader may be filed under the same record id; comparing the pointers leaves that
    // one in place.
    if (found != uploaders.end() && found->second.get() == &uploader)
        uploaders.erase(found);
}

} // namespace

void ZQCIMChatMessagesViewController::zqcVoiceUploaderSucceed(ZQCVoiceUploader& uploader, const std::string& voiceMD5,
                                                              const std::string& voiceDuration) {
    // Holds the uploader until the method ends, since the drop below may erase the last other
    // reference to it.
    auto keep = base::sharedFrom(uploader);
    const std::string localKey = MXPExtension::stringAtPath(uploader.userInfo(), "MD5", "");
    auto& cache = ZQCVoicePlayer::sharedInstance()->cache();
    if (!localKey.empty()) {
        // The clip's bytes move from the local key to the server's MD5, so playing the sent
        // message finds them in the cache. If they are no longer cached, nothing is moved.
        if (auto bytes = cache.objectForKey(localKey); bytes.hasValue()) {
            cache.setObj(bytes, voiceMD5);
            cache.removeObjcetForKey(localKey);
        }
    }
    // The duration arrives as text: "3.5" becomes 3.5, and text that isn't a number becomes 0.
    if (auto owner = delegate(); owner && owner->answersVoiceOperations())
        owner->sendAudioWithAudioMD5(voiceMD5, std::atof(voiceDuration.c_str()), uploader.userInfo(),
                                     uuid_.value_or(""));
    dropVoiceUploader(voiceUploaderArr_, uploader);
}

void ZQCIMChatMessagesViewController::zqcVoiceUploaderFailed(ZQCVoiceUploader& uploader,
                                                             const std::optional<base::Error>& error) {
    auto keep = base::sharedFrom(uploader);
    // The delegate is told which message failed before the uploader is dropped, by the record id
    // in the uploader's user info.
    if (auto owner = delegate(); owner && owner->answersVoiceOperations())
        owner->voiceUploadFailedWithKey(MXPExtension::stringAtPath(uploader.userInfo(), "recordId", ""));
    std::string text;
    // A message is taken only from an error with a non-zero code; without one the fixed failure
    // text is shown.
    if (error && error->code() != 0)
        text = MXPExtension::stringAtPath(error->userInfo(), "errmsg", "");
    ZQCProgressHUD::showErrorWithStatus(text.empty() ? kVoiceUploadFailedText : text, kChatVoiceToastSeconds);
    dropVoiceUploader(voiceUploaderArr_, uploader);
}
