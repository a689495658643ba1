#pragma once

#include "app/media/ZQCAudioRecorder.h"
#include "app/media/ZQCVoiceUploader.h"

#include "platform/base/SharedRoot.h"
#include "platform/base/Value.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

class ZQCIMMeterView;
namespace ui {
class Button;
class View;
} // namespace ui

// What the voice recording needs of the chat screen around it.
class ZQCIMChatVoiceHost {
public:
    virtual ~ZQCIMChatVoiceHost() = default;
    // The folder of recordings and uploads; nothing when the chat has none
    // (then nothing records or uploads).
    virtual std::optional<std::string> voiceNameSpaceId() = 0;
    // Table scrolling, bar buttons, picture taps and voice playback.
    virtual void setOtherButtonClickEnabled(bool enabled) = 0;
    virtual void setSlideEnabled(bool enabled) = 0;
    virtual void enableScreenGestureRecognizer(bool enabled) = 0;
    // The system took the touch away: the screen abandons what runs.
    virtual void voiceTouchCancelled() = 0;
    // A recording may be sent: the subclass shows and creates its message.
    virtual void disPlayAudio(const std::string& fileName, double recordTime, const std::string& uuid,
                              const std::shared_ptr<base::Dictionary>& userInfo) = 0;
    virtual void sendAudio(const std::string& voiceMD5, double duration,
                           const std::shared_ptr<base::Dictionary>& userInfo, const std::string& uuid) = 0;
    virtual void voiceUploadFailed(const std::string& recordId) = 0;
};

// The hold-to-talk button of the chat screen: holding records a clip while
// the meter shows the level, sliding off and releasing cancels, releasing on
// the button hands the clip to the screen; then the clip's upload, kept by
// the message's record id. The start waits 0.1 s (a tap records nothing) and
// the stop 0.5 s (the last half second is kept). Main thread, except the
// re-encoding of a resent clip.
class ZQCIMChatVoiceRecording final : public ZQCAudioRecorderDelegate,
                                      public ZQCVoiceUploaderDelegate,
                                      public base::SharedRoot {
public:
    static constexpr const char* kHoldTitle = "按住说话";
    static constexpr const char* kReleaseTitle = "松开结束";
    static constexpr const char* kUploadFailedText = "语音上传失败";
    static constexpr double kStartDelay = 0.1;
    static constexpr double kStopDelay = 0.5;
    static constexpr double kTooShortShownFor = 1.5;

    static std::shared_ptr<ZQCIMChatVoiceRecording> create(std::weak_ptr<ZQCIMChatVoiceHost> host);
    ~ZQCIMChatVoiceRecording() override;

    // Entering voice mode: a new hidden meter in `view` (W wide, H high, the
    // iPad centring it), and the button's six touch events hooked once.
    void setupVoice(ui::View& view, const std::shared_ptr<ui::Button>& recoderButton, double width, double height,
                    bool isIpad);

    void touchDown();
    void touchUpInside();
    void touchUpOutside();
    void touchDragExit();
    void touchDragEnter();
    void touchCancel();

    void startRecord();
    void stopRecord();
    // The meter back to recording's look, hidden.
    void resetSatatus();
    void cancelRecoder();

    // The message of the clip exists: upload it under its record id.
    void handleAudioRecorderAfterCreateMsgItem(const std::optional<std::filesystem::path>& amrFile, double recordTime,
                                               const std::shared_ptr<base::Dictionary>& userInfo);
    // Also the resend of a failed clip: the AMR file is re-made from the
    // recording when it is gone.
    void sendVoiceItem(const std::string& name, const std::shared_ptr<base::Dictionary>& userInfo,
                       const std::filesystem::path& filePath, double duration);
    void uploadVoiceFile(const std::shared_ptr<base::Dictionary>& userInfo, const std::filesystem::path& filePath,
                         double duration);

    // Leaving or the background: every upload under way is dropped, each
    // record id handed to `abandoned`.
    void abandonUploads(const std::function<void(const std::string& recordId)>& abandoned);
    // The background: the recorder forgets the screen and the clip under
    // way is stopped and thrown away.
    void stopForBackground();

    void didFinishRecording(ZQCAudioRecorder&, bool finished, double recordTime,
                            const std::optional<std::filesystem::path>& amrFile) override;
    void voicePeakDetection(ZQCAudioRecorder&, float level) override;
    void recordTimeTooShort(ZQCAudioRecorder&, double recordTime) override;
    void zqcVoiceUploaderSucceed(ZQCVoiceUploader& uploader, const std::string& voiceMD5,
                                 const std::string& voiceDuration) override;
    void zqcVoiceUploaderFailed(ZQCVoiceUploader& uploader, const std::optional<base::Error>& error) override;

    const std::shared_ptr<ZQCIMMeterView>& meterView() const { return meterView_; }
    bool canSend() const { return canSend_; }
    const std::string& uuid() const { return uuid_; }
    const std::map<std::string, std::shared_ptr<ZQCVoiceUploader>>& voiceUploaderArr() const {
        return voiceUploaderArr_;
    }

private:
    explicit ZQCIMChatVoiceRecording(std::weak_ptr<ZQCIMChatVoiceHost> host);
    void hookButton(const std::shared_ptr<ui::Button>& button);
    void setTitle(const char* title);
    void endUpload(ZQCVoiceUploader& uploader);

    std::weak_ptr<ZQCIMChatVoiceHost> host_;
    std::shared_ptr<ZQCIMMeterView> meterView_;
    std::weak_ptr<ui::Button> recoderButton_;
    bool hooked_ = false;
    bool canSend_ = false;
    std::string uuid_;
    std::map<std::string, std::shared_ptr<ZQCVoiceUploader>> voiceUploaderArr_;
};
