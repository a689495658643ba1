#include "platform/media/VideoPlayer.h"

#include "platform/media/MediaDevices.h"
#include "platform/media/PipelineVideoPlayer.h"

#include "platform/base/Clock.h"

namespace media {

namespace {

// The stand-in: decodes nothing, shows no picture, and keeps time by the
// clock until stopped.
class StandInVideoPlayer final : public VideoPlayer {
public:
    explicit StandInVideoPlayer(std::string uri) : VideoPlayer(std::move(uri)) {}

    void play() override {
        if (playing_)
            return;
        // Reached just when not already playing; restarting the count during playback would lose
        // the time since the last start.
        playing_ = true;
        startUptime_ = base::Clock::current().uptime();
    }
    void pause() override {
        // Read before playing_ is cleared, since currentTime() adds the running time while it is
        // set. Started at uptime 100 from position 3 and paused at 102.5, it keeps 5.5.
        position_ = currentTime();
        playing_ = false;
    }
    void stop() override {
        playing_ = false;
        position_ = 0;
    }
    void rewind() override { stop(); }
    bool isPlaying() const override { return playing_; }
    double currentTime() const override {
        return playing_ ? position_ + base::Clock::current().uptime() - startUptime_ : position_;
    }
    double duration() const override { return 0; }

private:
    bool playing_ = false;
    double position_ = 0;
    double startUptime_ = 0;
};

} // namespace

std::shared_ptr<VideoPlayer> VideoPlayer::create(std::string uri) {
    auto& devices = *MediaDevices::sharedInstance();
    switch (devices.mode()) {
    case MediaDevices::Mode::System:
        return PipelineVideoPlayer::create(std::move(uri), devices.soundOutputAnswers()
                                                               ? PipelineVideoPlayer::Sinks::Device
                                                               : PipelineVideoPlayer::Sinks::Silent);
    case MediaDevices::Mode::TestPipeline:
        return PipelineVideoPlayer::create(std::move(uri), PipelineVideoPlayer::Sinks::Test);
    case MediaDevices::Mode::StandIn:
        break;
    }
    return std::make_shared<StandInVideoPlayer>(std::move(uri));
}

void VideoPlayer::showFrame(VideoFrame frame) {
    currentFrame_ = std::move(frame);
    // The handler is called through a copy, so it may replace or clear itself while it runs. The
    // frame is stored first, so currentFrame() already agrees with it.
    if (auto handler = frameHandler_)
        handler(*currentFrame_);
}

void VideoPlayer::reportFinish(FinishReason reason) {
    auto protector = base::sharedFrom(*this);
    if (auto handler = finishHandler_)
        handler(reason);
}

} // namespace media
