#pragma once

#include "platform/media/AudioPlayer.h"

namespace base {
class Timer;
}

namespace media {

// The stand-in output: the samples count as played as the clock passes, and
// the end comes when the clip's time is up.
class ClockAudioPlayer final : public AudioPlayer {
public:
    static std::shared_ptr<AudioPlayer> create(std::vector<int16_t> samples);
    ~ClockAudioPlayer() override;

    double currentTime() const override;
    void setCurrentTime(double seconds) override;
    bool isPlaying() const override { return playing_; }
    bool play() override;
    void pause() override;
    void stop() override { pause(); }

private:
    using AudioPlayer::AudioPlayer;
    void reachEnd();

    std::shared_ptr<base::Timer> endTimer_;
    bool playing_ = false;
    double position_ = 0;
    double startUptime_ = 0;
};

} // namespace media
