#include "platform/media/AudioPlayer.h"

#include "platform/media/CafFile.h"

#include "platform/base/Clock.h"
#include "platform/base/FileManager.h"
#include "platform/base/Timer.h"

#include <algorithm>
#include <cmath>

namespace media {

base::Result<std::shared_ptr<AudioPlayer>> AudioPlayer::create(const std::filesystem::path& file) {
    BASE_TRY_ASSIGN(auto bytes, base::FileManager::readFile(file));
    const auto offset = cafSamplesOffset(bytes);
    if (!offset)
        return base::Error("media.audio", 1);
    std::vector<int16_t> samples((bytes.size() - *offset) / 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(bytes[*offset + 2 * i] | (bytes[*offset + 2 * i + 1] << 8));
    return std::shared_ptr<AudioPlayer>(new AudioPlayer(std::move(samples)));
}

AudioPlayer::AudioPlayer(std::vector<int16_t> samples) : samples_(std::move(samples)) {
}

AudioPlayer::~AudioPlayer() {
    if (endTimer_)
        endTimer_->invalidate();
}

double AudioPlayer::duration() const {
    return static_cast<double>(samples_.size()) / kVoiceSampleRate;
}

double AudioPlayer::currentTime() const {
    if (!playing_)
        return position_;
    return std::min(duration(), position_ + base::Clock::current().uptime() - startUptime_);
}

void AudioPlayer::setCurrentTime(double seconds) {
    const bool wasPlaying = playing_;
    pause();
    position_ = std::clamp(seconds, 0.0, duration());
    if (wasPlaying)
        play();
}

bool AudioPlayer::play() {
    if (playing_)
        return true;
    playing_ = true;
    startUptime_ = base::Clock::current().uptime();
    endTimer_ = base::Timer::scheduled(
        duration() - position_, false,
        [weak = base::weakFrom(*this)](base::Timer&) {
            if (auto self = weak.lock())
                self->reachEnd();
        },
        base::RunLoopMode::Common);
    return true;
}

void AudioPlayer::pause() {
    if (!playing_)
        return;
    position_ = currentTime();
    playing_ = false;
    if (endTimer_)
        endTimer_->invalidate();
    endTimer_.reset();
}

void AudioPlayer::stop() {
    pause();
}

void AudioPlayer::reachEnd() {
    playing_ = false;
    endTimer_.reset();
    position_ = 0;
    if (auto handler = finishHandler_)
        handler(true);
}

std::vector<int16_t> AudioPlayer::playedSamples() const {
    const auto count = std::min(samples_.size(), static_cast<size_t>(std::llround(currentTime() * kVoiceSampleRate)));
    return {samples_.begin(), samples_.begin() + static_cast<std::ptrdiff_t>(count)};
}

} // namespace media
