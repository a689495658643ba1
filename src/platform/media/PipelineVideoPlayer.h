#pragma once

#include "platform/media/VideoPlayer.h"

#include <memory>

namespace media {

namespace gst {
class Pipeline;
}

// A video through GStreamer's player: pictures converted to the ui layer's
// bitmap layout in a sink of ours, sound to the default output (Device),
// dropped in time (Silent), or into a sink that counts it (Test, where
// pictures and sound come as fast as they decode).
class PipelineVideoPlayer final : public VideoPlayer {
public:
    enum class Sinks { Device, Silent, Test };

    static std::shared_ptr<VideoPlayer> create(std::string uri, Sinks sinks);
    ~PipelineVideoPlayer() override;

    void play() override;
    void pause() override;
    void stop() override;
    void rewind() override;
    bool isPlaying() const override { return playing_; }
    double currentTime() const override;
    double duration() const override;
    VideoPlaybackCounts counts() const override;

private:
    struct Shared;
    PipelineVideoPlayer(std::string uri, Sinks sinks);
    bool build();
    void onEnd(bool ended);
    void takeFrame();

    Sinks sinks_;
    std::unique_ptr<gst::Pipeline> pipeline_;
    std::shared_ptr<Shared> shared_;
    bool playing_ = false;
    mutable double duration_ = 0;
};

} // namespace media
