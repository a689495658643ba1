#pragma once

#include "platform/base/SharedRoot.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <span>

namespace media {

// Records 8,000 Hz 16-bit mono PCM into a CAF file that grows while it
// records, so a reader can follow it: from the default input through a
// GStreamer pipeline, from a test tone, or from the clock-driven stand-in
// that hears AudioInput (see MediaDevices). Main thread only; a pipeline's
// streaming thread appends through appendSamples().
class AudioRecorder : public base::SharedRoot {
public:
    // Told once when a recording ends, on a later turn of the main loop.
    using FinishHandler = std::function<void(bool successfully)>;

    static std::shared_ptr<AudioRecorder> create(std::filesystem::path file);
    virtual ~AudioRecorder();

    void setFinishHandler(FinishHandler handler) { finishHandler_ = std::move(handler); }
    void setMeteringEnabled(bool enabled) { metering_ = enabled; }

    // Creates the file with its header; false when it cannot be written.
    bool prepareToRecord();
    // Starts; ends by itself after `seconds`. False when not prepared.
    virtual bool recordForDuration(double seconds) = 0;
    bool isRecording() const { return recording_; }
    // Seconds recorded so far.
    virtual double currentTime() const;
    // Stops and reports the end; nothing when not recording.
    virtual void stop() = 0;

    // Takes in what is due and measures what came since the last call.
    virtual void updateMeters();
    // Decibels of the loudest sample measured, 0 for full scale, -160 for
    // silence.
    float peakPowerForChannel(int channel) const;

protected:
    explicit AudioRecorder(std::filesystem::path file) : path_(std::move(file)) {}

    // Appends to the file and flushes it, so a reader sees whole samples;
    // any thread.
    void appendSamples(std::span<const int16_t> samples);
    uint64_t written() const;
    bool hasFile() const;
    void setRecording(bool recording) { recording_ = recording; }
    // Closes the file and reports the end on a later turn.
    void finish(bool successfully);

private:
    std::filesystem::path path_;
    mutable std::mutex mutex_;
    std::FILE* file_ = nullptr;
    uint64_t written_ = 0;
    int16_t peakSinceMeters_ = 0;
    FinishHandler finishHandler_;
    bool metering_ = false;
    bool recording_ = false;
    int16_t peak_ = 0;
};

} // namespace media
