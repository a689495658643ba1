#pragma once

#include "platform/base/Result.h"
#include "platform/base/SharedRoot.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace media {

// Plays the PCM of a voice CAF file where MediaDevices sends sound: the
// default output through a GStreamer pipeline, a test sink that keeps what
// reached it, or the clock-driven stand-in. The end is reported on the main
// loop (in every run-loop mode). Main thread only.
class AudioPlayer : public base::SharedRoot {
public:
    using FinishHandler = std::function<void(bool successfully)>;

    // Fails for a file that cannot be read or has no data chunk.
    static base::Result<std::shared_ptr<AudioPlayer>> create(const std::filesystem::path& file);
    virtual ~AudioPlayer() = default;

    void setFinishHandler(FinishHandler handler) { finishHandler_ = std::move(handler); }

    // Seconds of the clip.
    double duration() const;
    virtual double currentTime() const = 0;
    virtual void setCurrentTime(double seconds) = 0;
    virtual bool isPlaying() const = 0;
    virtual bool play() = 0;
    virtual void pause() = 0;
    // Stops where it is; play() goes on from there.
    virtual void stop() = 0;

    // What has been played so far: the samples that reached a test sink, or
    // the clip up to the current time.
    virtual std::vector<int16_t> playedSamples() const;

protected:
    explicit AudioPlayer(std::vector<int16_t> samples) : samples_(std::move(samples)) {}
    const std::vector<int16_t>& samples() const { return samples_; }
    // Tells the finish handler, which may let the player go.
    void reportFinish(bool successfully);

private:
    std::vector<int16_t> samples_;
    FinishHandler finishHandler_;
};

// The samples of a voice CAF file: signed 16-bit little-endian after its data
// chunk head.
base::Result<std::vector<int16_t>> readVoiceSamples(const std::filesystem::path& file);

} // namespace media
