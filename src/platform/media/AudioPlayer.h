#pragma once

#include "platform/base/Result.h"
#include "platform/base/SharedRoot.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace base {
class Timer;
}

namespace media {

// Plays the PCM of a voice CAF file through a clock-driven sink: the samples
// count as played as time passes, and the end is reported on the main loop
// when the clip's time is up (in every run-loop mode). Main thread only.
class AudioPlayer final : public base::SharedRoot {
public:
    using FinishHandler = std::function<void(bool successfully)>;

    // Fails for a file that cannot be read or has no data chunk.
    static base::Result<std::shared_ptr<AudioPlayer>> create(const std::filesystem::path& file);
    ~AudioPlayer();

    void setFinishHandler(FinishHandler handler) { finishHandler_ = std::move(handler); }

    // Seconds of the clip.
    double duration() const;
    double currentTime() const;
    void setCurrentTime(double seconds);
    bool isPlaying() const { return playing_; }
    bool play();
    void pause();
    void stop();

    // What the sink has played so far.
    std::vector<int16_t> playedSamples() const;

private:
    explicit AudioPlayer(std::vector<int16_t> samples);
    void reachEnd();

    std::vector<int16_t> samples_;
    FinishHandler finishHandler_;
    std::shared_ptr<base::Timer> endTimer_;
    bool playing_ = false;
    double position_ = 0;
    double startUptime_ = 0;
};

} // namespace media
