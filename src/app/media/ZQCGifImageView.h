#pragma once

#include "app/media/ZQCGifImage.h"

#include "platform/ui/view/View.h"

#include <filesystem>
#include <memory>

namespace base {
class Timer;
}

// Plays a ZQCGifImage with a keyframe timer, so that every frame keeps its
// own delay: the timer adds its interval (not the time that passed) on each
// firing. Moving into a view hierarchy starts it, leaving stops it.
class ZQCGifImageView : public ui::View {
public:
    static constexpr double kKeyframeInterval = 0.005;

    static std::shared_ptr<ZQCGifImageView> create(const ui::Rect& frame = {});
    // Nothing for a file that cannot be read. An empty rectangle gives the
    // picture's own size.
    static std::shared_ptr<ZQCGifImageView> getZQCGifImageViewWithContentPath(const std::filesystem::path& path,
                                                                              const ui::Rect& frame);
    static std::shared_ptr<ZQCGifImageView> getZQCGifImageViewWithContentData(std::span<const uint8_t> bytes,
                                                                              const ui::Rect& frame);
    ~ZQCGifImageView() override;

    void setImage(std::shared_ptr<ZQCGifImage> image);
    const std::shared_ptr<ZQCGifImage>& image() const { return image_; }
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return timer_ != nullptr; }
    void changeKeyframe();

    size_t currentFrameIndex() const { return currentFrameIndex_; }
    double currentKeyframeElapsedTime() const { return elapsed_; }
    uint64_t loopCountdown() const { return loopCountdown_; }

protected:
    explicit ZQCGifImageView(const ui::Rect& frame) : ui::View(frame) {}
    void didMoveToSuperview() override;

private:
    void showCurrentFrame();

    std::shared_ptr<ZQCGifImage> image_;
    size_t currentFrameIndex_ = 0;
    double elapsed_ = 0;
    uint64_t loopCountdown_ = 0;
    std::shared_ptr<base::Timer> timer_;
};
