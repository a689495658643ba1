#pragma once

#include "platform/base/SharedRoot.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>

namespace base {
class Timer;
}

namespace media {

// Records 8,000 Hz 16-bit mono PCM from AudioInput into a CAF file, driven
// by the clock: what the time since the start calls for is taken from the
// input and appended every 20 ms (and on updateMeters()), so a reader can
// follow the file as it grows. Main thread only.
class AudioRecorder final : public base::SharedRoot {
public:
    // Told once when a recording ends, on a later turn of the main loop.
    using FinishHandler = std::function<void(bool successfully)>;

    static std::shared_ptr<AudioRecorder> create(std::filesystem::path file);
    ~AudioRecorder();

    void setFinishHandler(FinishHandler handler) { finishHandler_ = std::move(handler); }
    void setMeteringEnabled(bool enabled) { metering_ = enabled; }

    // Creates the file with its header; false when it cannot be written.
    bool prepareToRecord();
    // Starts; ends by itself after `seconds`. False when not prepared.
    bool recordForDuration(double seconds);
    bool isRecording() const { return recording_; }
    // Seconds recorded so far.
    double currentTime() const;
    // Stops and reports the end; nothing when not recording.
    void stop();

    // Takes in what is due and measures it.
    void updateMeters();
    // Decibels of the loudest sample since the last updateMeters(), 0 for
    // full scale, -160 for silence.
    float peakPowerForChannel(int channel) const;

private:
    explicit AudioRecorder(std::filesystem::path file);
    void pull();
    void finish(bool successfully);

    std::filesystem::path path_;
    std::FILE* file_ = nullptr;
    FinishHandler finishHandler_;
    std::shared_ptr<base::Timer> timer_;
    bool metering_ = false;
    bool recording_ = false;
    double startUptime_ = 0;
    double duration_ = 0;
    uint64_t written_ = 0;
    int16_t peak_ = 0;
};

} // namespace media
