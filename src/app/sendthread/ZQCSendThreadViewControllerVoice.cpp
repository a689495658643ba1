// The composer's side of the voice recorder: its dots, and the screen held
// still while a clip is recorded.
#include "app/sendthread/ZQCSendThreadViewController.h"

#include "app/reply/ZQCRichMediaPanel.h"
#include "app/widgets/ZQCAudioRecordView.h"
#include "app/widgets/ZQCPlaceHolderTextView.h"

#include "platform/ui/controls/BarButtonItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/TextField.h"

namespace {

// The recorder's state codes the composer reacts to.
constexpr int32_t kIdle = 0;
constexpr int32_t kRecorded = 1;
constexpr int32_t kRecording = 2;
// Code 3 has no constant here, and falls into the default branch below.
constexpr int32_t kRecordDeleted = 4;

} // namespace

// Needs voiceView_ to exist. The recorder is held by the composer and holds these callbacks, so a
// strong capture would tie the two in a cycle; the weak one avoids it.
void ZQCSendThreadViewController::setupVoiceCallbacks() {
    std::weak_ptr<ZQCSendThreadViewController> weak =
        std::static_pointer_cast<ZQCSendThreadViewController>(base::sharedFrom(*this));
    voiceView_->setFileReadyCallBack([weak](bool ready) {
        auto composer = weak.lock();
        if (!composer || !composer->richMediaPanel_)
            return;
        // This is the dot inside the rich-media panel, so a result that arrives before the panel
        // exists is dropped.
        if (const auto& dot = composer->richMediaPanel_->dotImageForAudio())
            dot->setHidden(!ready);
    });
    voiceView_->setStateChangedCallBack([weak](int32_t state) {
        auto composer = weak.lock();
        if (!composer)
            return;
        switch (state) {
        case kRecording:
            composer->beforeRecordVoice();
            break;
        // Both codes release the lock that kRecording took. Codes not listed leave the lock as it
        // stands.
        case kIdle:
        case kRecorded:
            composer->finishedRecordVoice();
            break;
        case kRecordDeleted:
            composer->cleanVoiceCache();
            break;
        default:
            break;
        }
    });
}

void ZQCSendThreadViewController::beforeRecordVoice() {
    setRecordingLock(true);
}

void ZQCSendThreadViewController::finishedRecordVoice() {
    setRecordingLock(false);
}

// The one place for both directions, so whatever is locked is also released. Earlier states are
// not remembered: unlocking enables every control here. The send button and the panel may be
// missing, but the title and text views must exist.
void ZQCSendThreadViewController::setRecordingLock(bool locked) {
    // Nothing but the recorder reacts while a clip is recorded.
    if (sendButton_)
        sendButton_->setEnabled(!locked);
    if (richMediaPanel_ && richMediaPanel_->audioButton())
        richMediaPanel_->audioButton()->setEnabled(!locked);
    titleField_->setUserInteractionEnabled(!locked);
    contentView_->setUserInteractionEnabled(!locked);
    setIsSlideEnabled(!locked);
}
