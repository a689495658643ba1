#pragma once

#include "platform/ui/view/View.h"

#include <memory>

namespace base {
class Timer;
}
namespace ui {
class Image;
class ImageView;
} // namespace ui

// Told when the launch picture has ended.
class LaunchViewDelegate {
public:
    virtual ~LaunchViewDelegate() = default;
    virtual void applicationLaunchViewAnimationDidFinished() {}
};

// The launch advert or member picture over the window while the application
// starts; it takes itself away when its time is up.
class LaunchView : public ui::View {
public:
    static std::shared_ptr<LaunchView> create(const ui::Rect& frame, std::shared_ptr<const ui::Image> image,
                                              double duration);
    ~LaunchView() override;

    // The height left under the picture: the screen height ÷ 320 × 60.
    static double getADFootHeight();

    void setDelegate(std::weak_ptr<LaunchViewDelegate> delegate) { delegate_ = std::move(delegate); }
    // Shows the picture for `duration` + 3 s (4 s for none), then removes
    // the view and tells the delegate. False, doing nothing, without a
    // delegate or a picture.
    bool startAnimation(double duration);

    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }

protected:
    explicit LaunchView(const ui::Rect& frame);

private:
    void finish();

    std::shared_ptr<ui::ImageView> imageView_;
    std::weak_ptr<LaunchViewDelegate> delegate_;
    std::shared_ptr<base::Timer> timer_;
};
