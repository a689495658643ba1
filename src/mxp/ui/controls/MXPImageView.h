#pragma once

#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/view/View.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace base {
class Timer;
}

// A picture whose colour is revealed over a grey copy of itself as the
// progress goes from 0 to 1, from one side or by fading, optionally stepped
// by a timer over a set total duration.
//
// Directions: 0 colour rises from the bottom, 1 descends from the top, 2
// advances from the left, 3 from the right, 4 the grey copy fades out.
class MXPImageView : public ui::View {
public:
    static constexpr double kTickInterval = 0.01;
    // Durations up to this make every change immediate.
    static constexpr double kMinimumAnimatedDuration = 0.01;

    using Completion = std::function<void(double progress)>;

    static std::shared_ptr<MXPImageView> create(const ui::Rect& frame = {});
    // Sized to the picture.
    static std::shared_ptr<MXPImageView> create(std::shared_ptr<const ui::Image> image);
    ~MXPImageView() override;

    const std::shared_ptr<const ui::Image>& image() const { return image_; }
    void setImage(std::shared_ptr<const ui::Image> image);

    double progress() const { return progress_; }
    // Kept within 0 ... 1. Animated, the timer steps towards the value over
    // the part of totalAnimationDuration it covers and then runs the
    // completion; otherwise the value is set at once, leaving a running
    // animation alone.
    void setProgress(double progress, bool animated = false);
    // Stops a running animation where it is, without the completion.
    void stopAnimation();

    int32_t direction() const { return direction_; }
    void setDirection(int32_t direction);
    double totalAnimationDuration() const { return totalAnimationDuration_; }
    // Negative durations are 0.
    void setTotalAnimationDuration(double seconds);
    void setCompletionBlock(Completion completion) { completionBlock_ = std::move(completion); }

    double targetProgress() const { return targetProgress_; }
    uint64_t currentStep() const { return currentStep_; }
    uint64_t requiredSteps() const { return requiredSteps_; }
    bool isAnimating() const { return progressTimer_ != nullptr; }

    const std::shared_ptr<ui::ImageView>& startImageView() const { return startImageView_; }
    const std::shared_ptr<ui::ImageView>& endImageView() const { return endImageView_; }
    const std::shared_ptr<ui::View>& clippingView() const { return clippingView_; }

    // The picture's size; the current size without one.
    ui::Size sizeThatFits(ui::Size size) const override;
    void layoutSubviews() override;

    // A grey copy (0.3 red + 0.59 green + 0.11 blue, alpha kept) at the
    // picture's scale; nothing for no picture.
    static std::shared_ptr<const ui::Image> grayscaleImageForImage(const std::shared_ptr<const ui::Image>& image);

protected:
    explicit MXPImageView(const ui::Rect& frame);

private:
    void setUp();
    void setProgressNow(double progress);
    void tick();
    void replaceTimer(std::shared_ptr<base::Timer> timer);

    std::shared_ptr<const ui::Image> image_;
    double progress_ = 0;
    int32_t direction_ = 4;
    double totalAnimationDuration_ = 1.0;
    Completion completionBlock_;
    double targetProgress_ = 0;
    uint64_t currentStep_ = 0;
    uint64_t requiredSteps_ = 0;
    std::shared_ptr<ui::ImageView> startImageView_;
    std::shared_ptr<ui::ImageView> endImageView_;
    std::shared_ptr<ui::View> clippingView_;
    std::shared_ptr<base::Timer> progressTimer_;
};
