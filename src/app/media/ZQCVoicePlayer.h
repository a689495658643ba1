#pragma once

#include "platform/base/SharedRoot.h"
#include "platform/base/Value.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

class MXPCache;
class MXPHttpRequest;
class MXPRequestResponder;
namespace base {
class Notification;
class ObserverToken;
class Timer;
} // namespace base
namespace media {
class AudioPlayer;
}

// Receives a clip downloaded for someone else; held weakly.
class ZQCVoiceDownloaderDelegate {
public:
    virtual ~ZQCVoiceDownloaderDelegate() = default;
    virtual void didFinishDownLoaderWithVoiceData(const base::Data& voiceData) = 0;
};

// Plays one AMR voice clip at a time: from the voice cache, else downloaded
// by its voice MD5, decoded to a CAF file and played through the loudspeaker
// or the ear-piece; every change is posted as kNotification. A request tags
// its cache read and decode with a generation, so what a stopped or replaced
// request finishes is dropped. Main thread only.
class ZQCVoicePlayer final : public base::SharedRoot {
public:
    enum Status : int32_t {
        kNone = 0,
        kLoading = 1,
        kDataReady = 2,
        kPlaying = 3,
        kCountdown = 4,
        kStopped = 5,
        kFailed = 6,
    };

    static constexpr const char* kNotification = "ZQCVoicePlayerNotification";
    static constexpr const char* kCacheNameSpace = "ZQCVoicePlayer";
    static constexpr uint64_t kCacheExpiry = 4320;
    static constexpr const char* kDecodedFileName = "VoiceDecoded";

    static const std::shared_ptr<ZQCVoicePlayer>& sharedInstance();
    static bool isInitialized();
    static void resetForTesting();

    // Class operations of the screens.
    static void playerWithRemoteFilePath(const std::optional<std::string>& voiceMD5, const std::string& identifier);
    static void playerWithLocalFilePath(const std::optional<std::string>& path, const std::string& identifier);
    static void stop();
    static int32_t voiceStatusWithFilePath(const std::optional<std::string>& voicePath);
    static int32_t voiceStatusWithURL(const std::optional<std::string>& voicePath) {
        return voiceStatusWithFilePath(voicePath);
    }
    static int32_t remainingTime();
    static void downloadVoiceDataWithURL(const std::string& voiceMD5,
                                         const std::shared_ptr<ZQCVoiceDownloaderDelegate>& delegate);
    static void cancelDowndloaderWithDelegate(const std::shared_ptr<ZQCVoiceDownloaderDelegate>& delegate);

    void playWithRemoteFilePath(const std::string& voiceMD5, const std::string& identifier);
    void playWithLocalFilePath(const std::string& path, const std::string& identifier);
    void downloadVoiceData(const std::string& voiceMD5, const std::shared_ptr<ZQCVoiceDownloaderDelegate>& delegate);
    void cancelDownloader(const std::shared_ptr<ZQCVoiceDownloaderDelegate>& delegate);
    void stopPlaying();

    // A voice MD5 is 32 hexadecimal characters; nothing else names a clip.
    static bool isVoiceMD5(std::string_view text);
    // The download address of a clip; nothing for a text that is no MD5.
    static std::optional<std::string> downloadAddress(std::string_view voiceMD5);

    const std::optional<std::string>& voicePath() const { return voicePath_; }
    const std::string& identifier() const { return identifier_; }
    int32_t playerStatus() const { return playerStatus_; }
    int32_t remainingSeconds() const { return remainingTime_; }
    const std::filesystem::path& desURL() const { return desURL_; }
    MXPCache& cache() { return *mxpCache_; }

private:
    ZQCVoicePlayer();
    void setUp();

    void playWithFilePath(const std::string& path, const std::string& identifier, bool remote);
    void dataReady(uint64_t generation);
    void downloadVoice(uint64_t generation);
    void onDownloadEnded(const std::shared_ptr<MXPHttpRequest>& request, uint64_t generation);
    void onDecoded(bool ok, uint64_t generation);
    void playTheVoice();
    void updateRemainingTime();
    void onPlayFinished();
    void sensorStateChanged();
    void onInterruption(const base::Notification& notification);
    void routeForProximity();
    void setPlayerStatus(int32_t status);
    // The remaining time counted down once a second, in every mode, in place
    // of a running countdown.
    void startCountdownTimer();
    void stopTimer();
    void restoreBackgroundSound();
    bool isCurrent(uint64_t generation) const { return generation == generation_; }

    std::optional<std::string> voicePath_;
    std::unique_ptr<MXPCache> mxpCache_;
    std::shared_ptr<MXPRequestResponder> responder_;
    std::shared_ptr<MXPHttpRequest> connection_;
    std::optional<base::Data> voiceData_;
    std::shared_ptr<media::AudioPlayer> player_;
    int32_t playerStatus_ = kNone;
    std::shared_ptr<base::Timer> timer_;
    std::filesystem::path desURL_;
    std::string identifier_;
    int32_t remainingTime_ = 0;
    std::weak_ptr<ZQCVoiceDownloaderDelegate> downloaderDelegate_;
    bool downloadOnly_ = false;
    // Raised by every request and stop: work of an older one is dropped.
    uint64_t generation_ = 0;
    std::shared_ptr<base::ObserverToken> proximityObserver_;
    std::shared_ptr<base::ObserverToken> interruptionObserver_;
};
