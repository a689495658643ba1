#pragma once

#include "platform/media/VideoPlayer.h"

#include "platform/base/SharedRoot.h"

#include <cstdint>
#include <memory>
#include <string>

namespace base {
class Timer;
}
namespace ui {
class Button;
class ImageView;
class Label;
class View;
} // namespace ui

namespace media {

// The platform's movie player: plays one address in its view (the picture
// fitted in black, a bar with Done and the time above it, a play and pause
// button and the progress below it) and posts kPlaybackDidFinishNotification
// with itself as object when the video ends, fails, or the user taps Done.
// The video starts when the view first comes on screen; at the end it stays
// where it is, and whoever observes decides. Main thread.
class MoviePlayerController : public base::SharedRoot {
public:
    static constexpr const char* kPlaybackDidFinishNotification = "MPMoviePlayerPlaybackDidFinishNotification";
    static constexpr const char* kPlaybackDidFinishReasonKey = "MPMoviePlayerPlaybackDidFinishReasonUserInfoKey";
    enum FinishReason : int64_t { kPlaybackEnded = 0, kPlaybackError = 1, kUserExited = 2 };
    static constexpr const char* kDoneTitle = "完成";
    static constexpr double kBarHeight = 44;

    static std::shared_ptr<MoviePlayerController> create(std::string contentURL);
    ~MoviePlayerController();

    const std::string& contentURL() const { return player_->uri(); }
    const std::shared_ptr<VideoPlayer>& player() const { return player_; }
    // Made on first use.
    const std::shared_ptr<ui::View>& view();
    const std::shared_ptr<ui::ImageView>& pictureView();
    const std::shared_ptr<ui::Button>& doneButton();
    const std::shared_ptr<ui::Button>& playButton();

    void play();
    void pause();
    void stop();
    bool isPlaying() const { return player_->isPlaying(); }
    double currentPlaybackTime() const { return player_->currentTime(); }
    // Only 0 is offered: back to the start, showing the first picture.
    void setCurrentPlaybackTime(double seconds);

private:
    explicit MoviePlayerController(std::shared_ptr<VideoPlayer> player) : player_(std::move(player)) {}
    void buildView();
    void onFrame(const VideoFrame& frame);
    void onFinish(VideoPlayer::FinishReason reason);
    void postFinish(FinishReason reason);
    void updateControls();
    void scheduleProgress(bool running);

    std::shared_ptr<VideoPlayer> player_;
    std::shared_ptr<ui::View> view_;
    std::shared_ptr<ui::ImageView> pictureView_;
    std::shared_ptr<ui::Button> doneButton_;
    std::shared_ptr<ui::Button> playButton_;
    std::shared_ptr<ui::Label> timeLabel_;
    std::shared_ptr<ui::View> progressView_;
    std::shared_ptr<base::Timer> progressTimer_;
};

} // namespace media
