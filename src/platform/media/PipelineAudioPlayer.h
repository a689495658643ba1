#pragma once

#include "platform/media/AudioPlayer.h"

#include <memory>
#include <mutex>

namespace media {

namespace gst {
class Pipeline;
}

// A voice clip through GStreamer: the samples enter an application source,
// are converted and resampled for the sink, and play on the default output
// (Device) or reach a sink that keeps them (Test, as fast as they come).
class PipelineAudioPlayer final : public AudioPlayer {
public:
    enum class Sink { Device, Test };

    static std::shared_ptr<AudioPlayer> create(std::vector<int16_t> samples, Sink sink);
    ~PipelineAudioPlayer() override;

    double currentTime() const override;
    void setCurrentTime(double seconds) override;
    bool isPlaying() const override { return playing_; }
    bool play() override;
    void pause() override;
    void stop() override;
    std::vector<int16_t> playedSamples() const override;

private:
    struct Arrivals;
    PipelineAudioPlayer(std::vector<int16_t> samples, Sink sink);
    bool build();
    void tearDown();
    void onEnd(bool ended);

    Sink sink_;
    std::unique_ptr<gst::Pipeline> pipeline_;
    std::shared_ptr<Arrivals> arrivals_;
    bool playing_ = false;
    // Where the current pipeline's first sample lies in the clip.
    double offset_ = 0;
    // Where playback stands while no pipeline runs.
    double position_ = 0;
};

} // namespace media
