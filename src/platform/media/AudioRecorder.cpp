/*
 * Writes recorded samples into a CAF file and keeps the count and loudness that go with them.
 * prepareToRecord() has to open the file first; appendSamples() then adds to it until finish()
 * closes it and tells the handler from the main loop. The mutex guards the file, the count and the
 * running peak, since samples may come from another thread.
 */
#include "platform/media/AudioRecorder.h"

#include "platform/media/CafFile.h"
#include "platform/media/ClockAudioRecorder.h"
#include "platform/media/MediaDevices.h"
#include "platform/media/PipelineAudioRecorder.h"

#include "platform/base/RunLoop.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace media {

std::shared_ptr<AudioRecorder> AudioRecorder::create(std::filesystem::path file) {
    auto& devices = *MediaDevices::sharedInstance();
    switch (devices.mode()) {
    case MediaDevices::Mode::System:
        if (devices.soundInputAnswers())
            return PipelineAudioRecorder::create(std::move(file), PipelineAudioRecorder::Source::Device);
        break;
    case MediaDevices::Mode::TestPipeline:
        return PipelineAudioRecorder::create(std::move(file), PipelineAudioRecorder::Source::TestTone);
    case MediaDevices::Mode::StandIn:
        break;
    }
    return ClockAudioRecorder::create(std::move(file));
}

AudioRecorder::~AudioRecorder() {
    if (file_)
        std::fclose(file_);
}

bool AudioRecorder::prepareToRecord() {
    if (recording_)
        return true;
    std::lock_guard lock(mutex_);
    // Preparing again starts afresh: "wb" empties the file and the count goes back to zero.
    if (file_)
        std::fclose(file_);
    file_ = std::fopen(path_.c_str(), "wb");
    if (!file_)
        return false;
    written_ = 0;
    if (!wtite_caffile_headers(file_) || std::fflush(file_) != 0) {
        std::fclose(file_);
        file_ = nullptr;
        return false;
    }
    return true;
}

double AudioRecorder::currentTime() const {
    return static_cast<double>(written()) / kVoiceSampleRate;
}

void AudioRecorder::appendSamples(std::span<const int16_t> samples) {
    std::vector<uint8_t> raw(samples.size() * 2);
    int16_t peak = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        raw[2 * i] = static_cast<uint8_t>(samples[i] & 0xFF);
        raw[2 * i + 1] = static_cast<uint8_t>((static_cast<uint16_t>(samples[i]) >> 8) & 0xFF);
        // Widened to int first, as the magnitude of -32768 is 32768, which int16_t cannot hold; it
        // is capped at 32767.
        peak = std::max<int16_t>(peak, static_cast<int16_t>(std::min(32767, std::abs(int{samples[i]}))));
    }
    std::lock_guard lock(mutex_);
    // Samples that arrive after finish() has closed the file are dropped.
    if (!file_)
        return;
    peakSinceMeters_ = std::max(peakSinceMeters_, peak);
    std::fwrite(raw.data(), 1, raw.size(), file_);
    std::fflush(file_);
    written_ += samples.size();
}

uint64_t AudioRecorder::written() const {
    std::lock_guard lock(mutex_);
    return written_;
}

bool AudioRecorder::hasFile() const {
    std::lock_guard lock(mutex_);
    return file_ != nullptr;
}

void AudioRecorder::updateMeters() {
    std::lock_guard lock(mutex_);
    peak_ = std::exchange(peakSinceMeters_, int16_t{0});
}

float AudioRecorder::peakPowerForChannel(int) const {
    // Zero is caught first because its logarithm is minus infinity. A peak of 16384 gives about -6
    // dB.
    if (!metering_ || peak_ == 0)
        return -160.0f;
    return static_cast<float>(20.0 * std::log10(static_cast<double>(peak_) / 32767.0));
}

void AudioRecorder::finish(bool successfully) {
    recording_ = false;
    {
        std::lock_guard lock(mutex_);
        if (file_)
            std::fclose(file_);
        file_ = nullptr;
    }
    // Queued after the file is closed, so the handler can open it for reading at once. The weak
    // reference lets the recorder go in the meantime, in which case the handler isn't called.
    base::RunLoop::main().dispatch([weak = base::weakFrom(*this), successfully] {
        auto self = weak.lock();
        if (self && self->finishHandler_)
            self->finishHandler_(successfully);
    });
}

} // namespace media
