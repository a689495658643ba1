#pragma once

#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/view/View.h"

#include <functional>
#include <memory>
#include <string>

namespace base {
class Timer;
}
namespace ui {
class Image;
class ImageView;
} // namespace ui

class LaunchViewDelegate {
public:
    virtual ~LaunchViewDelegate() = default;
    // Nothing means the delegate does not answer the finish call.
    virtual bool answersAnimationDidFinished() const { return true; }
    virtual void applicationLaunchViewAnimationDidFinished() {}
};

// Covers the window while the application starts. The cross-fade form
// fades the start picture into a second picture and removes itself; the
// advert form shows the start advert over the start picture, stays for the
// advert's duration plus kExtraAdvertTime, opens the advert's link on a tap
// and removes itself. In both the delegate hears of the end exactly once,
// however the animation ends.
class LaunchView : public ui::View {
public:
    using InAppLinkOpener = std::function<void(const std::string& link)>;

    static constexpr long kStartPictureTag = 1225;
    static constexpr long kAdvertPictureTag = 1226;
    static constexpr double kAdvertFadeDuration = 0.5;
    static constexpr double kExtraAdvertTime = 3;
    static constexpr double kDefaultAdvertTime = 4;
    static constexpr double kFinishAfterTap = 0.5;
    static constexpr double kCrossFadeDuration = 2.5;
    // The second picture finishes this much after the first has gone.
    static constexpr double kCrossFadeOverlap = 0.5;

    // In-application links ("1") go through the opener the start-up root
    // installs (the application's redirector); this area cannot reach it.
    static void setInAppLinkOpener(InAppLinkOpener opener);
    static const InAppLinkOpener& inAppLinkOpener();

    // The advert footer's height: the screen's height / 320 × 60.
    static double getADFootHeight();
    // The advert form: the start picture over the whole window, the advert
    // picture in `frame` above it, faded out until startAnimation().
    static std::shared_ptr<LaunchView> create(const ui::Rect& frame, std::shared_ptr<const ui::Image> advert);
    // The cross-fade form; its animations start at once, so the delegate is
    // set right after.
    static std::shared_ptr<LaunchView> createCrossFade(const ui::Rect& frame, double duration = kCrossFadeDuration,
                                                       ui::AnimationOptions options = 0);
    ~LaunchView() override;

    void setDelegate(std::weak_ptr<LaunchViewDelegate> delegate) { delegate_ = std::move(delegate); }
    // False when the view cannot run (no delegate that hears the end, a
    // picture missing); the caller then removes it.
    bool startAnimation(double duration);
    // The advert's link by its type: "1" in the application, "2" outside,
    // and then only an http or https address.
    void clickToAdView();
    void finishAnimation();

protected:
    explicit LaunchView(const ui::Rect& frame) : ui::View(frame) {}

private:
    void startCrossFade(double duration, ui::AnimationOptions options);
    void finishCrossFade();

    std::weak_ptr<LaunchViewDelegate> delegate_;
    std::shared_ptr<base::Timer> finishTimer_;
    bool finished_ = false;
};
