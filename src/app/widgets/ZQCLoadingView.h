#pragma once

#include "platform/ui/view/View.h"

#include <cstdint>
#include <memory>
#include <string>

namespace base {
class Timer;
} // namespace base

namespace ui {
class ImageView;
class Label;
} // namespace ui

// What a screen shows while it waits for its first data: a seven-frame
// animation over "加载中." whose dots count up every 0.25 s. Hidden until
// started; destroying it stops its timer, so a dropped view never ticks on.
class ZQCLoadingView : public ui::View {
public:
    static constexpr double kDotInterval = 0.25;
    static constexpr double kFramesDuration = 0.5;

    static std::shared_ptr<ZQCLoadingView> create(const ui::Rect& frame);
    ~ZQCLoadingView() override;

    bool isAnimating() const { return isAnimating_; }
    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<ui::Label>& infoLabel() const { return infoLabel_; }
    const std::shared_ptr<base::Timer>& timer() const { return timer_; }

    // Shows the view and starts the frames and the dots from one dot.
    void startAnimation();
    // `keepShown` false hides the view and stops everything. True stops only
    // the frames on a still one and shows `text` when it is not empty; the
    // dots go on counting until the next start or a stop that hides.
    void stopAnimation(const std::string& text, bool keepShown);

protected:
    explicit ZQCLoadingView(const ui::Rect& frame) : ui::View(frame) {}

private:
    void build();
    void doAnimation();
    void upLabel();
    void dropTimer();

    bool isAnimating_ = false;
    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<ui::Label> infoLabel_;
    std::shared_ptr<base::Timer> timer_;
    int32_t timerAniCount_ = 0;
};
