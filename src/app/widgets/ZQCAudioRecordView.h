#pragma once

#include "app/media/ZQCAudioRecorder.h"
#include "app/widgets/ZQCMicrophoneView.h"
#include "app/widgets/ZQCRecorderTipView.h"
#include "app/widgets/ZQCRoundProgressView.h"

#include "platform/ui/controls/ActionSheet.h"
#include "platform/ui/view/View.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class MXPCache;
namespace base {
class ObserverToken;
class Timer;
} // namespace base
namespace media {
class AudioPlayer;
}
namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

// The composers' voice panel: hold the microphone to record, see the time and
// the level while speaking, then play the clip back or record again. Tells
// the composer through two callbacks when a clip is ready or gone and when
// its state changes. Main thread only.
class ZQCAudioRecordView final : public ui::View, public ZQCAudioRecorderDelegate, public ui::ActionSheetDelegate {
public:
    enum State : int32_t { kIdle = 0, kRecording = 1, kRecorded = 2, kPlaying = 3 };
    // Passed to the state callback after a confirmed re-record.
    static constexpr int32_t kReRecordedCode = 4;
    static constexpr const char* kCacheNameSpace = " ZQCAudioRecordView (Cache)";

    static std::shared_ptr<ZQCAudioRecordView> create(const ui::Rect& frame);
    ~ZQCAudioRecordView() override;

    void setRecordFileName(std::string name, std::string nameSpace);
    void setFileReadyCallBack(std::function<void(bool)> callback) { fileReadyCallBack_ = std::move(callback); }
    void setStateChangedCallBack(std::function<void(int32_t)> callback) { stateChangedCallBack_ = std::move(callback); }
    const std::function<void(int32_t)>& stateChangedCallBack() const { return stateChangedCallBack_; }
    void setEnable(bool enabled);
    void stopRecordingAndPlaying();
    void removeRecordInfo();
    // The user confirmed the re-record sheet.
    void reRecord();
    // After the composer restored the clip's URL and length from a draft.
    void existDraftAfterLoadDraft();
    MXPCache& cache();

    // The microphone and the play button as the user works them.
    void microphoneTouchDown();
    void microphoneTouchLoosen();
    void playButtonTapped();
    // Asks before the clip is thrown away.
    void reRecordButtonTapped();
    void actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, long buttonIndex) override;

    State state() const { return state_; }
    bool voiceFileReady() const { return voiceFileReady_; }
    const std::optional<std::filesystem::path>& amrFileUrl() const { return amrFileUrl_; }
    void setAmrFileUrl(std::optional<std::filesystem::path> url) { amrFileUrl_ = std::move(url); }
    double voiceDuration() const { return voiceDuration_; }
    void setVoiceDuration(double seconds) { voiceDuration_ = seconds; }
    bool voiceHasUploaded() const { return voiceHasUploaded_; }
    void setVoiceHasUploaded(bool uploaded) { voiceHasUploaded_ = uploaded; }
    const std::string& voiceUploadedMD5() const { return voiceUploadedMD5_; }
    void setVoiceUploadedMD5(std::string md5) { voiceUploadedMD5_ = std::move(md5); }
    const std::string& stateText() const;
    const std::string& playDurationText() const;
    const std::shared_ptr<ui::Label>& playDurationLabel() const { return playDurationLabel_; }
    const std::string& tipText() const;
    // The bubble above the microphone and its text's frame and font size.
    ui::Rect tipFrame() const;
    ui::Rect tipLabelFrame() const;
    double tipFontSize() const { return tipView_->fontSize(); }
    bool isTipShown() const { return tipView_->isShown(); }
    const std::shared_ptr<ZQCRecorderTipView>& tipView() const { return tipView_; }
    const std::shared_ptr<ZQCMicrophoneView>& microPhoneView() const { return microPhoneView_; }
    const std::shared_ptr<ui::Button>& playButton() const { return playButton_; }
    // Behind the play controls while they show.
    const std::shared_ptr<ui::ImageView>& playBgImageView() const { return playBgImageView_; }
    float playProgress() const { return playProgressBar_->progress(); }
    // Under the play button; shown while the clip plays.
    const std::shared_ptr<ZQCRoundProgressView>& playProgressBar() const { return playProgressBar_; }

    // "t"" below a minute, else "m' s"" (seconds not filled to two digits).
    static std::string timeStringWithTime(double seconds, bool alwaysShowMin = false);

    void didFinishRecording(ZQCAudioRecorder&, bool finished, double recordTime,
                            const std::optional<std::filesystem::path>& amrFile) override;
    void voicePeakDetection(ZQCAudioRecorder&, float level) override;
    void recordTimeTooShort(ZQCAudioRecorder&, double recordTime) override;

private:
    explicit ZQCAudioRecordView(const ui::Rect& frame);
    void setUp();

    void setLayoutByState(State state);
    void setVoiceFileReady(bool ready);
    void beginRecord();
    void endRecord();
    void recordSucceeded();
    void beginPlay();
    void setPlaying(bool playing);
    void stopPlaying();
    void onPlayFinished();
    void updatePlayProgress();
    void showTip(const std::string& text, double seconds);
    void setRecordViewHidden(bool hidden);
    void setPlayViewHidden(bool hidden);
    void showPlayBackground(bool show);

    State state_ = kIdle;
    bool voiceFileReady_ = false;
    std::optional<std::filesystem::path> amrFileUrl_;
    double voiceDuration_ = 0;
    bool voiceHasUploaded_ = false;
    std::string voiceUploadedMD5_;
    std::string recordFileName_;
    std::string recordFileNameSpace_;
    std::function<void(bool)> fileReadyCallBack_;
    std::function<void(int32_t)> stateChangedCallBack_;
    std::shared_ptr<ui::Label> stateLabel_;
    std::shared_ptr<ui::Label> playDurationLabel_;
    std::shared_ptr<ZQCRecorderTipView> tipView_;
    std::shared_ptr<ZQCMicrophoneView> microPhoneView_;
    std::shared_ptr<ui::Button> playButton_;
    std::shared_ptr<ui::Button> reRecordButton_;
    std::shared_ptr<ui::ImageView> playBgImageView_;
    std::shared_ptr<media::AudioPlayer> player_;
    std::shared_ptr<base::Timer> playDurationTimer_;
    std::unique_ptr<MXPCache> audioViewCache_;
    std::shared_ptr<ZQCRoundProgressView> playProgressBar_;
    bool playing_ = false;
    bool maybeCrazyClick_ = false;
    std::shared_ptr<base::ObserverToken> backgroundObserver_;
    std::shared_ptr<base::ObserverToken> proximityObserver_;
};
