#pragma once

#include "platform/base/SharedRoot.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace media {

// One decoded picture of a video: opaque pixels in the bitmap layout of the
// ui layer (32-bit words of alpha, red, green and blue; bytes blue, green,
// red, alpha in memory), rows of 4 × width bytes.
struct VideoFrame {
    int width = 0;
    int height = 0;
    // Seconds from the start of the video.
    double time = 0;
    std::shared_ptr<const std::vector<uint8_t>> pixels;
};

// What a playback has decoded so far, for whoever watches it.
struct VideoPlaybackCounts {
    uint64_t frames = 0;
    int width = 0;
    int height = 0;
    // The time of the last picture, seconds.
    double lastFrameTime = 0;
    // Sound frames (one sample per channel) that reached the sound sink.
    uint64_t soundFrames = 0;
    int soundRate = 0;
    int soundChannels = 0;
};

// Plays a video from an address (http, https or file) as MediaDevices says:
// decoded through GStreamer, each new picture handed to the frame handler
// on the main loop (the newest one when the loop falls behind), the sound to
// the default output or a test sink; in StandIn mode nothing decodes and
// the playback never ends by itself. Main thread only.
class VideoPlayer : public base::SharedRoot {
public:
    enum class FinishReason { Ended, Failed };
    using FrameHandler = std::function<void(const VideoFrame&)>;
    using FinishHandler = std::function<void(FinishReason)>;

    static std::shared_ptr<VideoPlayer> create(std::string uri);
    virtual ~VideoPlayer() = default;

    const std::string& uri() const { return uri_; }
    void setFrameHandler(FrameHandler handler) { frameHandler_ = std::move(handler); }
    void setFinishHandler(FinishHandler handler) { finishHandler_ = std::move(handler); }

    virtual void play() = 0;
    virtual void pause() = 0;
    // Stops and lets the decoding go; play() starts from the beginning.
    virtual void stop() = 0;
    // Back to the start, paused, showing the first picture.
    virtual void rewind() = 0;
    virtual bool isPlaying() const = 0;
    virtual double currentTime() const = 0;
    // Seconds; 0 until known.
    virtual double duration() const = 0;
    virtual VideoPlaybackCounts counts() const { return {}; }
    const std::optional<VideoFrame>& currentFrame() const { return currentFrame_; }

protected:
    explicit VideoPlayer(std::string uri) : uri_(std::move(uri)) {}
    void showFrame(VideoFrame frame);
    // Tells the finish handler, which may let the player go.
    void reportFinish(FinishReason reason);

private:
    std::string uri_;
    FrameHandler frameHandler_;
    FinishHandler finishHandler_;
    std::optional<VideoFrame> currentFrame_;
};

} // namespace media
