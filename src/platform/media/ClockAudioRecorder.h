#pragma once

#include "platform/media/AudioRecorder.h"

namespace base {
class Timer;
}

namespace media {

// The stand-in input, driven by the clock: what the time since the start
// calls for is taken from AudioInput and appended every 20 ms (and on
// updateMeters()).
class ClockAudioRecorder final : public AudioRecorder {
public:
    static std::shared_ptr<AudioRecorder> create(std::filesystem::path file);
    ~ClockAudioRecorder() override;

    bool recordForDuration(double seconds) override;
    double currentTime() const override;
    void stop() override;
    void updateMeters() override;

private:
    using AudioRecorder::AudioRecorder;
    void pull();

    std::shared_ptr<base::Timer> timer_;
    double startUptime_ = 0;
    double duration_ = 0;
};

} // namespace media
