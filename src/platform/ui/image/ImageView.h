#pragma once

#include "platform/ui/image/Image.h"
#include "platform/ui/view/View.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace base {
class Timer;
}

namespace ui {

// Shows a picture, or plays a sequence of them on the main run loop (in the
// common modes, so a scrolling list does not stop it).
//
// A sequence is either animationImages, shown for animationDuration in
// equal parts, or the frames of an animated image with their own durations.
// An animated image starts playing as soon as it is set and plays its loop
// count; animationImages play after startAnimating(), animationRepeatCount
// times (0: until stopped). When a sequence ends the view shows its image.
class ImageView : public View {
public:
    static std::shared_ptr<ImageView> create(const Rect& frame = {});
    // Sized to the image.
    static std::shared_ptr<ImageView> create(std::shared_ptr<const Image> image,
                                             std::shared_ptr<const Image> highlightedImage = nullptr);
    ~ImageView() override;

    const std::shared_ptr<const Image>& image() const { return image_; }
    void setImage(std::shared_ptr<const Image> image);
    const std::shared_ptr<const Image>& highlightedImage() const { return highlightedImage_; }
    void setHighlightedImage(std::shared_ptr<const Image> image);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);

    const std::vector<std::shared_ptr<const Image>>& animationImages() const { return animationImages_; }
    // Stops a sequence that is playing.
    void setAnimationImages(std::vector<std::shared_ptr<const Image>> images);
    // 0: 1/30 s per image.
    double animationDuration() const { return animationDuration_; }
    void setAnimationDuration(double seconds);
    // 0: until stopped.
    size_t animationRepeatCount() const { return animationRepeatCount_; }
    void setAnimationRepeatCount(size_t count);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return timer_ != nullptr; }

    // What is shown now: the frame of a playing sequence, else the
    // highlighted image while highlighted (when there is one), else the image.
    std::shared_ptr<const Image> currentImage() const;

    // The size of the image.
    Size sizeThatFits(Size size) const override;
    // The current image, placed by the content mode.
    void draw(DrawingContext& context, const Rect& rect) const override;

protected:
    explicit ImageView(const Rect& frame);

private:
    struct Frame {
        std::shared_ptr<const Image> image;
        double duration = 0;
    };

    std::vector<Frame> sequence() const;
    size_t repeatCount() const;
    void showFrame(size_t index);
    void advance();

    std::shared_ptr<const Image> image_;
    std::shared_ptr<const Image> highlightedImage_;
    bool highlighted_ = false;
    std::vector<std::shared_ptr<const Image>> animationImages_;
    double animationDuration_ = 0;
    size_t animationRepeatCount_ = 0;

    std::vector<Frame> frames_;
    size_t frameIndex_ = 0;
    size_t loopsPlayed_ = 0;
    size_t loopsToPlay_ = 0;
    std::shared_ptr<base::Timer> timer_;
};

} // namespace ui
