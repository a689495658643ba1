#pragma once

#include "app/uifoundation/ZQCBaseViewController.h"

#include <memory>

// The base of screens that are pushed on the navigation stack and left by a
// swipe to the right. The swipe is the navigation controller's own back
// gesture, switched per screen by slideBackEnabled(); the screenshot-driven
// slide of systems without it is never open here, so the flags below are
// kept for the screens that set them and change nothing else.
class ZQCSlideBackViewController : public ZQCBaseViewController {
public:
    static std::shared_ptr<ZQCSlideBackViewController> create();

    bool isOpenSlideBack() const { return false; }
    bool isSlideEnabled() const { return isSlideEnabled_; }
    void setIsSlideEnabled(bool enabled) { isSlideEnabled_ = enabled; }
    bool isSimultaneouslyWithGestureRecognizer() const { return simultaneous_; }
    void setIsSimultaneouslyWithGestureRecognizer(bool simultaneous) { simultaneous_ = simultaneous; }

    // No swipe leaves the screen until reAddSliderGesture() (while a voice
    // clip is recorded over it).
    void removeSliderGesture() { setSlideBackEnabled(false); }
    void reAddSliderGesture() { setSlideBackEnabled(true); }

    // Runs just before a swipe pops the screen: dismisses the progress HUD.
    // Screens close their panels, keyboards and menus here.
    virtual void cleanBeforeReturn();

protected:
    ZQCSlideBackViewController() = default;

private:
    bool isSlideEnabled_ = true;
    bool simultaneous_ = false;
};
