/*
 * Runs one voice clip request at a time through a single shared player. A remote clip is looked up
 * in the cache and downloaded on a miss, a local one is read from disk; both meet in dataReady,
 * which decodes on a background queue and returns to the main queue to play. stopPlaying is the
 * common reset: new requests call it first, and it raises generation_ so that earlier queued work
 * finds itself outdated. Status changes pass through setPlayerStatus, which posts the fields as
 * they stand at that moment, so the order of assignments around it matters.
 */
#include "app/media/ZQCVoicePlayer.h"

#include "app/imtransport/ZQCIMSettings.h"
#include "app/media/NSStringUtilsUrls.h"
#include "app/media/ZQCAMRNBUtility.h"
#include "app/network/ZQCReachabilityService.h"
#include "app/request/ZQCToastPresenter.h"
#include "app/settings/ZQCServerConfig.h"

#include "mxp/core/network/MXPHttpRequest.h"
#include "mxp/core/network/MXPRequestResponder.h"
#include "mxp/core/storage/MXPCache.h"

#include "platform/base/AppHome.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/FileIo.h"
#include "platform/base/FileManager.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Timer.h"
#include "platform/base/Url.h"
#include "platform/media/AmrCodec.h"
#include "platform/media/AudioPlayer.h"
#include "platform/media/AudioSession.h"

#include <cmath>
#include <filesystem>
#include <mutex>

namespace {

constexpr const char* kNoNetwork = "你的网络有些问题，请重新再试试!";
constexpr const char* kNoSuchFile = "文件不存在";
constexpr const char* kDecodeFailed = "我不是故意的，音频转码失败了";
// A voice clip is a few hundred kilobytes at most.
constexpr uint64_t kMaxVoiceBytes = 8u << 20;

// The one slot that sharedInstance, isInitialized and resetForTesting share; looking into it does
// not create a player.
std::shared_ptr<ZQCVoicePlayer>& playerSlot() {
    static std::shared_ptr<ZQCVoicePlayer> player;
    return player;
}

media::AudioSession& audioSession() {
    return *media::AudioSession::sharedInstance();
}

} // namespace

const std::shared_ptr<ZQCVoicePlayer>& ZQCVoicePlayer::sharedInstance() {
    auto& player = playerSlot();
    if (!player) {
        player = std::shared_ptr<ZQCVoicePlayer>(new ZQCVoicePlayer);
        // Runs once a shared pointer owns the player, because setUp hands out weak references to
        // it.
        player->setUp();
    }
    return player;
}

bool ZQCVoicePlayer::isInitialized() {
    return playerSlot() != nullptr;
}

void ZQCVoicePlayer::resetForTesting() {
    if (auto& player = playerSlot()) {
        // Raising the generation makes cache reads and decodes still under way drop their results,
        // even if something else keeps the old player alive.
        player->generation_++;
        player->stopTimer();
        player->connection_.reset();
        player->player_.reset();
    }
    playerSlot().reset();
}

ZQCVoicePlayer::ZQCVoicePlayer()
    : mxpCache_(std::make_unique<MXPCache>(kCacheNameSpace, kMXPCacheFileOnly)),
      desURL_(base::AppHome::current()->caches() / kDecodedFileName) {
    mxpCache_->setDiskExpiredTime(kCacheExpiry);
}

void ZQCVoicePlayer::setUp() {
    responder_ = MXPRequestResponder::create([weak = base::weakFrom(*this)](const auto& request) {
        auto self = weak.lock();
        // A request is recognised by identity, not by generation: stopPlaying empties connection_
        // before cancelling, so a late end of that request no longer matches. This is why the
        // current generation_ can be passed on.
        if (self && request == self->connection_ && request->hasEnded())
            self->onDownloadEnded(request, self->generation_);
    });
    audioSession().setCategory(media::AudioSession::Category::Playback);
    // The session stays inactive until playTheVoice turns it on.
    audioSession().setActive(false);
    proximityObserver_ = base::NotificationCenter::defaultCenter().addObserver(
        media::AudioSession::kProximityStateDidChangeNotification, nullptr,
        [weak = base::weakFrom(*this)](const base::Notification&) {
            if (auto self = weak.lock())
                self->sensorStateChanged();
        });
    interruptionObserver_ = base::NotificationCenter::defaultCenter().addObserver(
        media::AudioSession::kInterruptionNotification, nullptr,
        [weak = base::weakFrom(*this)](const base::Notification& notification) {
            if (auto self = weak.lock())
                self->onInterruption(notification);
        });
}

void ZQCVoicePlayer::onInterruption(const base::Notification& notification) {
    const auto info = notification.userInfo();
    // Without user info the type is empty, so neither branch below runs and info is not
    // dereferenced.
    const auto type = info ? info->get(media::AudioSession::kInterruptionTypeKey).stringOr() : std::string();
    if (type == "began") {
        stopPlaying();
        return;
    }
    // Playback resumes only when the system says so and it was still playing.
    if (type == "ended" && info->get(media::AudioSession::kShouldResumeKey).boolValue() && player_ &&
        (playerStatus_ == kPlaying || playerStatus_ == kCountdown)) {
        player_->play();
        startCountdownTimer();
    }
}

void ZQCVoicePlayer::playerWithRemoteFilePath(const std::optional<std::string>& voiceMD5,
                                              const std::string& identifier) {
    if (!voiceMD5)
        return;
    // Tested before the player is touched, so when offline a clip already playing goes on and no
    // status is posted.
    if (ZQCReachabilityService::sharedInstance()->netStatus() == 0) {
        ZQCToastPresenter::current().showError(kNoNetwork);
        return;
    }
    sharedInstance()->playWithRemoteFilePath(*voiceMD5, identifier);
}

void ZQCVoicePlayer::playerWithLocalFilePath(const std::optional<std::string>& path, const std::string& identifier) {
    if (path)
        sharedInstance()->playWithLocalFilePath(*path, identifier);
}

void ZQCVoicePlayer::stop() {
    // Avoids creating a player only to stop it.
    if (isInitialized())
        sharedInstance()->stopPlaying();
}

int32_t ZQCVoicePlayer::voiceStatusWithFilePath(const std::optional<std::string>& voicePath) {
    if (!isInitialized() || !voicePath)
        return kNone;
    const auto& player = sharedInstance();
    // Stopping and finishing clear voicePath_, so afterwards a clip reads as kNone here; kStopped
    // can be seen while that status is being posted.
    return player->voicePath_ == voicePath ? player->playerStatus_ : kNone;
}

int32_t ZQCVoicePlayer::remainingTime() {
    return sharedInstance()->remainingTime_;
}

void ZQCVoicePlayer::downloadVoiceDataWithURL(const std::string& voiceMD5,
                                              const std::shared_ptr<ZQCVoiceDownloaderDelegate>& delegate) {
    sharedInstance()->downloadVoiceData(voiceMD5, delegate);
}

void ZQCVoicePlayer::cancelDowndloaderWithDelegate(const std::shared_ptr<ZQCVoiceDownloaderDelegate>& delegate) {
    sharedInstance()->cancelDownloader(delegate);
}

bool ZQCVoicePlayer::isVoiceMD5(std::string_view text) {
    // The mask turns a negative char into 0 to 255, for example -1 into 255, as isxdigit is
    // undefined for other negative values than EOF.
    return text.size() == 32 && std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(c & 0xFF); });
}

std::optional<std::string> ZQCVoicePlayer::downloadAddress(std::string_view voiceMD5) {
    if (!isVoiceMD5(voiceMD5))
        return std::nullopt;
    return NSStringUtils::appendCommParamForUrl(ZQCServerConfig::forumServer() +
                                                "/c/p/voice?voice_md5=" + base::Url::percentEncode(voiceMD5));
}

void ZQCVoicePlayer::playWithRemoteFilePath(const std::string& voiceMD5, const std::string& identifier) {
    playWithFilePath(voiceMD5, identifier, true);
}

void ZQCVoicePlayer::playWithLocalFilePath(const std::string& path, const std::string& identifier) {
    playWithFilePath(path, identifier, false);
}

void ZQCVoicePlayer::playWithFilePath(const std::string& path, const std::string& identifier, bool remote) {
    // Comes before the new path and identifier are stored, so the kStopped it posts still
    // describes the old clip.
    stopPlaying();
    const uint64_t generation = ++generation_;
    voiceData_.reset();
    voicePath_ = path;
    identifier_ = identifier;
    remainingTime_ = 0;
    audioSession().setProximityMonitoringEnabled(true);
    setPlayerStatus(kLoading);
    const auto weak = base::weakFrom(*this);
    if (remote) {
        // The voice MD5 is the cache key. On a miss the object holds no data, voiceData_ stays
        // unset and dataReady goes on to download.
        mxpCache_->objectForKey(path, [weak, generation](bool, base::Value object) {
            auto self = weak.lock();
            if (!self || !self->isCurrent(generation))
                return;
            if (const auto* data = object.data())
                self->voiceData_ = *data;
            self->dataReady(generation);
        });
        return;
    }
    // The file is read off the main queue, but the result is handed back to it, because the
    // player's fields are used there.
    base::DispatchQueue::global()->async([weak, generation, path] {
        auto bytes = base::FileManager::readFile(path, kMaxVoiceBytes);
        base::DispatchQueue::main()->async([weak, generation, bytes = std::move(bytes)]() mutable {
            auto self = weak.lock();
            if (!self || !self->isCurrent(generation))
                return;
            // A file that cannot be read ends the request as failed, never
            // leaving the views showing "loading".
            if (!bytes.ok() || bytes.value().empty()) {
                self->setPlayerStatus(kFailed);
                return;
            }
            self->voiceData_ = std::move(bytes).value();
            self->dataReady(generation);
        });
    });
}

// Reached after the cache lookup, the file read and the download. Unset voiceData_ means the clip
// has still to be fetched; otherwise it is decoded.
void ZQCVoicePlayer::dataReady(uint64_t generation) {
    if (!voiceData_) {
        downloadVoice(generation);
        return;
    }
    setPlayerStatus(kDataReady);
    auto bytes = std::move(*voiceData_);
    // A moved-from optional still counts as set, so it is cleared explicitly.
    voiceData_.reset();
    const auto destination = desURL_;
    base::DispatchQueue::global()->async(
        [weak = base::weakFrom(*this), generation, bytes = std::move(bytes), destination] {
            // Each decode writes a file of its own and renames it over the
            // decoded file, so a player never opens a half-written clip.
            auto temporary = destination;
            // For generation 7 the name becomes VoiceDecoded.7.decoding, so overlapping decodes do
            // not share a file.
            temporary += "." + std::to_string(generation) + ".decoding";
            bool ok = ZQCAMRNBUtility::sharedInstance()->decodeAmrData2AudioFile(bytes, temporary);
            base::DispatchQueue::main()->async([weak, generation, ok, temporary, destination] {
                auto self = weak.lock();
                // The check and the rename run together on the main queue, where requests and
                // stops also happen, so no newer request can slip in between. An outdated or
                // failed decode only removes its temporary file.
                bool current = self && self->isCurrent(generation);
                std::error_code error;
                if (current && ok)
                    std::filesystem::rename(temporary, destination, error);
                else
                    std::filesystem::remove(temporary, error);
                if (current)
                    self->onDecoded(ok && !error, generation);
            });
        });
}

void ZQCVoicePlayer::onDecoded(bool ok, uint64_t) {
    if (ok) {
        playTheVoice();
        return;
    }
    // Posted before voicePath_ is cleared, so listeners learn which clip failed.
    setPlayerStatus(kFailed);
    voicePath_.reset();
    ZQCToastPresenter::current().showAttention(kDecodeFailed);
}

void ZQCVoicePlayer::downloadVoice(uint64_t) {
    // Needed besides the check in playerWithRemoteFilePath: downloadVoiceData comes here directly,
    // and the network may drop during the cache lookup.
    if (ZQCReachabilityService::sharedInstance()->netStatus() == 0) {
        ZQCToastPresenter::current().showError(kNoNetwork);
        setPlayerStatus(kFailed);
        return;
    }
    voiceData_ = base::Data();
    const auto address = voicePath_ ? downloadAddress(*voicePath_) : std::nullopt;
    if (!address) {
        // Only a voice MD5 names a clip on the server.
        setPlayerStatus(kFailed);
        return;
    }
    connection_ = responder_->GET(*address, nullptr, {});
    if (!connection_)
        setPlayerStatus(kFailed);
}

void ZQCVoicePlayer::onDownloadEnded(const std::shared_ptr<MXPHttpRequest>& request, uint64_t) {
    // The request has ended, so it is forgotten first; the stopPlaying further down then has
    // nothing to cancel.
    connection_.reset();
    // A cancellation posts no status and shows no message.
    if (request->state() == MXPHttpRequest::kCancelled)
        return;
    const auto& response = request->response();
    if (!response) {
        // The connection failed.
        setPlayerStatus(kFailed);
        return;
    }
    // Only a whole clip is kept: an error page must not sit in the cache as
    // the clip until it expires.
    if (response->head.statusCode != 200 || !media::hasAmrMagic(response->body)) {
        voiceData_.reset();
        setPlayerStatus(kFailed);
        ZQCToastPresenter::current().showError(kNoSuchFile);
        return;
    }
    voiceData_ = response->body;
    // Stored under the same MD5 that playWithFilePath looks up, so the next play needs no
    // download. This also holds for clips fetched only for a delegate.
    mxpCache_->setObj(base::Value(*voiceData_), *voicePath_);
    if (downloadOnly_) {
        // The delegate is served before stopPlaying, which clears both it and voiceData_.
        if (auto delegate = downloaderDelegate_.lock())
            delegate->didFinishDownLoaderWithVoiceData(*voiceData_);
        stopPlaying();
        return;
    }
    dataReady(generation_);
}

void ZQCVoicePlayer::downloadVoiceData(const std::string& voiceMD5,
                                       const std::shared_ptr<ZQCVoiceDownloaderDelegate>& delegate) {
    // Must come before the delegate and downloadOnly_ are set, as it resets both.
    stopPlaying();
    ++generation_;
    downloaderDelegate_ = delegate;
    downloadOnly_ = true;
    voicePath_ = voiceMD5;
    // With an empty identifier the statuses of this download are posted without details. The cache
    // is not consulted on this path.
    identifier_.clear();
    voiceData_.reset();
    remainingTime_ = 0;
    audioSession().setProximityMonitoringEnabled(true);
    setPlayerStatus(kLoading);
    downloadVoice(generation_);
}

void ZQCVoicePlayer::cancelDownloader(const std::shared_ptr<ZQCVoiceDownloaderDelegate>& delegate) {
    // Only the delegate that asked may cancel. The null test matters because an expired weak
    // pointer also locks to null and would match.
    if (!delegate || downloaderDelegate_.lock() != delegate)
        return;
    downloaderDelegate_.reset();
    if (connection_)
        responder_->cancelRequests();
    connection_.reset();
}

void ZQCVoicePlayer::stopPlaying() {
    ++generation_;
    downloaderDelegate_.reset();
    downloadOnly_ = false;
    if (connection_) {
        // Moved out first, so that the end of the cancelled request does not match connection_ in
        // the responder's handler.
        auto connection = std::move(connection_);
        responder_->cancelRequests();
    }
    stopTimer();
    voiceData_.reset();
    if (player_)
        player_->stop();
    player_.reset();
    // voicePath_ is cleared after this, so the notification can still name the stopped clip.
    setPlayerStatus(kStopped);
    voicePath_.reset();
    restoreBackgroundSound();
    audioSession().setProximityMonitoringEnabled(false);
}

void ZQCVoicePlayer::playTheVoice() {
    if (playerStatus_ == kStopped)
        return;
    auto created = media::AudioPlayer::create(desURL_);
    if (!created.ok()) {
        setPlayerStatus(kFailed);
        return;
    }
    player_ = std::move(created).value();
    player_->setFinishHandler([weak = base::weakFrom(*this)](bool) {
        if (auto self = weak.lock())
            self->onPlayFinished();
    });
    // Whole seconds, rounded down: a clip of 5.8 seconds starts at 5.
    remainingTime_ = static_cast<int32_t>(std::trunc(player_->duration()));
    if (ZQCIMSettings::sharedInstance()->isEarPhoneMode()) {
        // Ear-phone mode fixes the category for the whole clip; otherwise the proximity sensor
        // chooses it now and on each later change.
        audioSession().setCategory(media::AudioSession::Category::PlayAndRecord);
    } else {
        audioSession().setProximityMonitoringEnabled(true);
        routeForProximity();
    }
    audioSession().setActive(true);
    player_->play();
    setPlayerStatus(kPlaying);
    startCountdownTimer();
}

void ZQCVoicePlayer::updateRemainingTime() {
    --remainingTime_;
    // Starting from 5, the ticks post 4, 3, 2, 1 and 0; a further tick posts nothing, and the
    // timer runs until playback finishes or is stopped.
    if (remainingTime_ >= 0)
        setPlayerStatus(kCountdown);
}

// The natural end of a clip. Unlike stopPlaying it leaves generation_ alone and has no download to
// cancel.
void ZQCVoicePlayer::onPlayFinished() {
    audioSession().setProximityMonitoringEnabled(false);
    restoreBackgroundSound();
    stopTimer();
    setPlayerStatus(kStopped);
    voicePath_.reset();
    player_.reset();
}

void ZQCVoicePlayer::sensorStateChanged() {
    // Without a player there is nothing to route, and ear-phone mode keeps the category set by
    // playTheVoice.
    if (!player_ || ZQCIMSettings::sharedInstance()->isEarPhoneMode())
        return;
    routeForProximity();
}

void ZQCVoicePlayer::routeForProximity() {
    audioSession().setCategory(audioSession().proximityState() ? media::AudioSession::Category::PlayAndRecord
                                                               : media::AudioSession::Category::Playback);
}

void ZQCVoicePlayer::setPlayerStatus(int32_t status) {
    playerStatus_ = status;
    // A failed request never reaches onPlayFinished, so monitoring switched on at its start is
    // ended here.
    if (status == kFailed)
        audioSession().setProximityMonitoringEnabled(false);
    auto info = base::Dictionary::create();
    // Without a path or identifier the notification still goes out, but with an empty dictionary.
    if (voicePath_ && !identifier_.empty()) {
        info->set("Status", status);
        info->set("VoiceURL", *voicePath_);
        info->set("remainingTime", remainingTime_);
        info->set("identifier", identifier_);
    }
    base::NotificationCenter::defaultCenter().post(kNotification, nullptr, info);
}

void ZQCVoicePlayer::startCountdownTimer() {
    // Keeps two timers from counting the same seconds twice, for example when playback resumes
    // after an interruption.
    stopTimer();
    timer_ = base::Timer::scheduled(
        1.0, true,
        [weak = base::weakFrom(*this)](base::Timer&) {
            if (auto self = weak.lock())
                self->updateRemainingTime();
        },
        base::RunLoopMode::Common);
}

void ZQCVoicePlayer::stopTimer() {
    if (timer_)
        timer_->invalidate();
    timer_.reset();
}

void ZQCVoicePlayer::restoreBackgroundSound() {
    // Only the session's activity ends; its category stays as last set.
    audioSession().setActive(false);
}
