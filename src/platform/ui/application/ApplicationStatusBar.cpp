/*
 * Holds the application's status bar state and announces its changes through the default
 * notification centre. Hiding and turning follow one pattern: an unchanged value returns early,
 * will-change goes out with the coming value, the field is set, and did-change goes out with the
 * previous value. Observers that query the application during will-change therefore still read the
 * old state.
 */
#include "platform/ui/application/Application.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/application/ApplicationNotifications.h"
#include "platform/ui/view/Screen.h"

namespace ui {

namespace {

std::shared_ptr<base::Dictionary> frameInfo(const Rect& frame) {
    return base::Dictionary::create({{kApplicationStatusBarFrameUserInfoKey, toString(frame)}});
}

std::shared_ptr<base::Dictionary> orientationInfo(InterfaceOrientation orientation) {
    return base::Dictionary::create({{kApplicationStatusBarOrientationUserInfoKey, static_cast<int>(orientation)}});
}

} // namespace

// The device is modelled upright: the bar runs across the top of the
// screen's portrait bounds whatever the orientation says.
Rect Application::statusBarFrame() const {
    if (statusBarHidden_)
        return Rect();
    return Rect(0, 0, Screen::main().bounds().size.width, kStatusBarHeight);
}

void Application::setStatusBarHidden(bool hidden, StatusBarAnimation) {
    if (statusBarHidden_ == hidden)
        return;
    auto& center = base::NotificationCenter::defaultCenter();
    auto before = statusBarFrame();
    // Worked out by hand because statusBarFrame() reports the old state until the flag flips. On a
    // screen 320 wide, hiding announces an empty rectangle first and the 320-wide one afterwards.
    auto after = hidden ? Rect() : Rect(0, 0, Screen::main().bounds().size.width, kStatusBarHeight);
    center.post(kApplicationWillChangeStatusBarFrameNotification, nullptr, frameInfo(after));
    statusBarHidden_ = hidden;
    center.post(kApplicationDidChangeStatusBarFrameNotification, nullptr, frameInfo(before));
}

void Application::setStatusBarStyle(StatusBarStyle style, bool) {
    // A style change posts no notification.
    statusBarStyle_ = style;
}

void Application::setStatusBarOrientation(InterfaceOrientation orientation, bool) {
    if (statusBarOrientation_ == orientation)
        return;
    auto& center = base::NotificationCenter::defaultCenter();
    // Saved before the assignment, since did-change must report the orientation being left.
    auto before = statusBarOrientation_;
    center.post(kApplicationWillChangeStatusBarOrientationNotification, nullptr, orientationInfo(orientation));
    statusBarOrientation_ = orientation;
    center.post(kApplicationDidChangeStatusBarOrientationNotification, nullptr, orientationInfo(before));
}

} // namespace ui
