#include "platform/media/AudioRecorder.h"

#include "platform/media/AudioInput.h"
#include "platform/media/CafFile.h"

#include "platform/base/Clock.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Timer.h"

#include <cmath>
#include <cstdlib>

namespace media {

std::shared_ptr<AudioRecorder> AudioRecorder::create(std::filesystem::path file) {
    return std::shared_ptr<AudioRecorder>(new AudioRecorder(std::move(file)));
}

AudioRecorder::AudioRecorder(std::filesystem::path file) : path_(std::move(file)) {
}

AudioRecorder::~AudioRecorder() {
    if (timer_)
        timer_->invalidate();
    if (file_)
        std::fclose(file_);
}

bool AudioRecorder::prepareToRecord() {
    if (recording_)
        return true;
    if (file_)
        std::fclose(file_);
    file_ = std::fopen(path_.c_str(), "wb");
    if (!file_)
        return false;
    written_ = 0;
    if (!writeCafHeader(file_) || std::fflush(file_) != 0) {
        std::fclose(file_);
        file_ = nullptr;
        return false;
    }
    return true;
}

bool AudioRecorder::recordForDuration(double seconds) {
    if (!file_ || recording_)
        return false;
    recording_ = true;
    duration_ = seconds;
    startUptime_ = base::Clock::current().uptime();
    timer_ = base::Timer::scheduled(
        0.02, true,
        [weak = base::weakFrom(*this)](base::Timer&) {
            if (auto self = weak.lock()) {
                self->pull();
                if (self->recording_ && self->currentTime() >= self->duration_)
                    self->stop();
            }
        },
        base::RunLoopMode::Common);
    return true;
}

double AudioRecorder::currentTime() const {
    if (!recording_)
        return static_cast<double>(written_) / kVoiceSampleRate;
    return std::min(duration_, base::Clock::current().uptime() - startUptime_);
}

void AudioRecorder::pull() {
    if (!recording_ || !file_)
        return;
    const auto due = static_cast<uint64_t>(std::llround(currentTime() * kVoiceSampleRate));
    if (due <= written_)
        return;
    const auto samples = AudioInput::sharedInstance()->take(due - written_);
    std::vector<uint8_t> raw(samples.size() * 2);
    int16_t peak = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        raw[2 * i] = static_cast<uint8_t>(samples[i] & 0xFF);
        raw[2 * i + 1] = static_cast<uint8_t>((static_cast<uint16_t>(samples[i]) >> 8) & 0xFF);
        peak = std::max<int16_t>(peak, static_cast<int16_t>(std::min(32767, std::abs(int{samples[i]}))));
    }
    peak_ = std::max(peak_, peak);
    std::fwrite(raw.data(), 1, raw.size(), file_);
    std::fflush(file_);
    written_ = due;
}

void AudioRecorder::updateMeters() {
    peak_ = 0;
    pull();
}

float AudioRecorder::peakPowerForChannel(int) const {
    if (!metering_ || peak_ == 0)
        return -160.0f;
    return static_cast<float>(20.0 * std::log10(static_cast<double>(peak_) / 32767.0));
}

void AudioRecorder::stop() {
    if (!recording_)
        return;
    pull();
    finish(true);
}

void AudioRecorder::finish(bool successfully) {
    recording_ = false;
    if (timer_)
        timer_->invalidate();
    timer_.reset();
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
    base::RunLoop::main().dispatch([weak = base::weakFrom(*this), successfully] {
        auto self = weak.lock();
        if (self && self->finishHandler_)
            self->finishHandler_(successfully);
    });
}

} // namespace media
