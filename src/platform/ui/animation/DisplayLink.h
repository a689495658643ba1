#pragma once

#include "platform/base/SharedRoot.h"
#include "platform/ui/animation/AnimationClock.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace ui {

// A callback once per screen frame, 60 times a second on the animation clock
// (and so in every run-loop mode), from start() until invalidate(). Frames
// fall on a fixed grid from the moment the link starts or resumes; a late
// loop skips the frames it missed rather than running them in a burst.
//
// The clock holds links weakly: a link runs while its owner keeps it. The
// callback gets the link; capture the owner weakly in it.
class DisplayLink final : public AnimationClock::Client, public base::SharedRoot {
public:
    using Callback = std::function<void(DisplayLink&)>;

    static constexpr double kFrameDuration = 1.0 / 60;

    static std::shared_ptr<DisplayLink> create(Callback callback);

    void start();
    bool isPaused() const { return paused_; }
    void setPaused(bool paused);
    // Stops the link for good and releases the callback.
    void invalidate();
    bool isValid() const { return valid_; }

    // The uptime of the frame being delivered (of the last one, between
    // frames); 0 before the first.
    double timestamp() const { return timestamp_; }
    double targetTimestamp() const { return timestamp_ + kFrameDuration; }
    double duration() const { return kFrameDuration; }
    uint64_t frameCount() const { return frames_; }

    double nextDeadline() const override;
    void advance(double now) override;
    bool movesViews() const override { return false; }

private:
    explicit DisplayLink(Callback callback) : callback_(std::move(callback)) {}

    Callback callback_;
    bool started_ = false;
    bool paused_ = false;
    bool valid_ = true;
    double gridStart_ = 0;
    uint64_t gridFrames_ = 0; // frames since gridStart_
    double timestamp_ = 0;
    uint64_t frames_ = 0;
};

} // namespace ui
