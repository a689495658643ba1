/*
 * Reads a voice clip whole into memory and picks the player for it by the mode of MediaDevices.
 * The samples kept here give the duration and, by default, the part played so far. Subclasses
 * supply currentTime(), and reportFinish() passes the end on to the handler.
 */
#include "platform/media/AudioPlayer.h"

#include "platform/media/CafFile.h"
#include "platform/media/ClockAudioPlayer.h"
#include "platform/media/MediaDevices.h"
#include "platform/media/PipelineAudioPlayer.h"

#include "platform/base/FileManager.h"

#include <algorithm>
#include <cmath>

namespace media {

base::Result<std::vector<int16_t>> readVoiceSamples(const std::filesystem::path& file) {
    BASE_TRY_ASSIGN(auto bytes, base::FileManager::readFile(file));
    const auto offset = cafSamplesOffset(bytes);
    if (!offset)
        return base::Error("media.audio", 1);
    // The division drops an odd last byte, so the loop never reads past the end.
    std::vector<int16_t> samples((bytes.size() - *offset) / 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(bytes[*offset + 2 * i] | (bytes[*offset + 2 * i + 1] << 8));
    return samples;
}

base::Result<std::shared_ptr<AudioPlayer>> AudioPlayer::create(const std::filesystem::path& file) {
    BASE_TRY_ASSIGN(auto samples, readVoiceSamples(file));
    auto& devices = *MediaDevices::sharedInstance();
    switch (devices.mode()) {
    case MediaDevices::Mode::System:
        if (devices.soundOutputAnswers())
            return PipelineAudioPlayer::create(std::move(samples), PipelineAudioPlayer::Sink::Device);
        break;
    case MediaDevices::Mode::TestPipeline:
        return PipelineAudioPlayer::create(std::move(samples), PipelineAudioPlayer::Sink::Test);
    case MediaDevices::Mode::StandIn:
        break;
    }
    return ClockAudioPlayer::create(std::move(samples));
}

double AudioPlayer::duration() const {
    return static_cast<double>(samples_.size()) / kVoiceSampleRate;
}

std::vector<int16_t> AudioPlayer::playedSamples() const {
    // Half a second gives 4000 samples. Rounding keeps a time just under a whole sample from
    // losing it, and the minimum keeps the range inside the clip.
    const auto count = std::min(samples_.size(), static_cast<size_t>(std::llround(currentTime() * kVoiceSampleRate)));
    return {samples_.begin(), samples_.begin() + static_cast<std::ptrdiff_t>(count)};
}

void AudioPlayer::reportFinish(bool successfully) {
    // The handler may let this player go.
    auto protector = base::sharedFrom(*this);
    // Called through a copy, so a handler that sets another one doesn't destroy the function while
    // it runs.
    if (auto handler = finishHandler_)
        handler(successfully);
}

} // namespace media
