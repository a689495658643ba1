#pragma once

#include "platform/base/SharedRoot.h"

#include <atomic>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>

namespace base {
class Notification;
class ObserverToken;
class Timer;
} // namespace base
namespace media {
class AudioRecorder;
}

class ZQCAudioRecorder;

// Told how a clip ended; held weakly and forgotten after each clip.
class ZQCAudioRecorderDelegate {
public:
    virtual ~ZQCAudioRecorderDelegate() = default;
    // finished: the AMR file and the clip's length; otherwise 0 and nothing.
    virtual void didFinishRecording(ZQCAudioRecorder&, bool finished, double recordTime,
                                    const std::optional<std::filesystem::path>& amrFile) = 0;
    // The input level, 0 to 1, every 0.01 s while recording.
    virtual void voicePeakDetection(ZQCAudioRecorder&, float /*level*/) {}
    virtual void recordTimeTooShort(ZQCAudioRecorder&, double /*recordTime*/) {}
};

// Records one voice clip at a time (8,000 Hz 16-bit mono CAF) and encodes it
// to AMR-NB while it records, on a thread of its own that follows the file,
// so the AMR file is ready soon after the end. Enforces the shortest and the
// longest clip (300 s). Main thread only, except the encoders: each clip has
// its own recording flag and encoder, the main thread never waits for one,
// and an encoder starts only once the previous clip's has ended, since a
// clip may reuse the previous one's files.
class ZQCAudioRecorder final : public base::SharedRoot {
public:
    static constexpr double kLongestRecordTime = 300;
    static constexpr const char* kAppWillEnterBackgroundNotification = "kZQClientAppWillEnterBackground";
    enum Status : int32_t { kNormal = 0, kInterrupted = 3 };

    static const std::shared_ptr<ZQCAudioRecorder>& sharedInstance();
    static void resetForTesting();
    ~ZQCAudioRecorder();

    // Nothing at all while a phone call holds the audio.
    void beginRecord(const std::string& fileName, const std::string& nameSpace,
                     const std::shared_ptr<ZQCAudioRecorderDelegate>& delegate);
    // A shortest time of 0 or less means 1 second.
    void beginRecord(const std::string& fileName, const std::string& nameSpace, double shortestTime,
                     const std::shared_ptr<ZQCAudioRecorderDelegate>& delegate);
    void stopRecording();
    // The object told of the recording; none detaches the last one.
    void setDelegate(std::weak_ptr<ZQCAudioRecorderDelegate> delegate) { delegate_ = std::move(delegate); }

    int32_t status() const { return status_; }
    void setStatus(int32_t status) { status_ = status; }
    bool isRecording() const { return isRecording_ && *isRecording_; }
    double recordTime() const { return recordTime_; }
    const std::optional<std::filesystem::path>& recordFileUrl() const { return recordFileUrl_; }
    const std::optional<std::filesystem::path>& amrFileUrl() const { return amrFileUrl_; }

private:
    ZQCAudioRecorder() = default;
    void setUp();

    void innerRecord(const std::string& fileName, const std::string& nameSpace, double shortestTime);
    bool setupAudioRecorder(const std::filesystem::path& file);
    void beginRecording();
    void detectVoicePeakPower();
    void killVoicePeakDetectionTimer();
    void convertAudio2AmrFile();
    void onRecordFinished(bool successfully);
    void onConvertFinished(bool ok, uint64_t clip);
    void onConvert2AmrFinished();
    void onRecordError();
    void onAppWillEnterBackground();
    void onInterruption(const base::Notification& notification);
    void showMicroPhoneSettingGuide();
    double minimumTime() const { return shortestRecordTime_ > 0 ? shortestRecordTime_ : 1.0; }
    void clearClip();

    int32_t status_ = kNormal;
    // The current clip's flag, shared with its encoder, which follows the
    // file while it holds; every clip gets a new one.
    std::shared_ptr<std::atomic<bool>> isRecording_;
    std::shared_ptr<media::AudioRecorder> audioRecorder_;
    std::weak_ptr<ZQCAudioRecorderDelegate> delegate_;
    std::optional<std::filesystem::path> recordFileUrl_;
    std::optional<std::filesystem::path> amrFileUrl_;
    std::string fileName_;
    std::string nameSpace_;
    double recordTime_ = 0;
    double shortestRecordTime_ = 0;
    std::shared_ptr<base::Timer> voiceDetectionTimer_;
    // Ready once the last clip's encoder has ended.
    std::shared_future<void> encoderDone_;
    // Raised by every start: an encoder's answer for an older clip is dropped.
    uint64_t clip_ = 0;
    std::shared_ptr<base::ObserverToken> backgroundObserver_;
    std::shared_ptr<base::ObserverToken> interruptionObserver_;
    bool isInterruption_ = false;
};
