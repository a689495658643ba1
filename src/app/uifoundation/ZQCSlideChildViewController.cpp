/*
 * Moves a side bar between a closed x at the right screen edge and an open x to its left. The
 * bar's frame is itself the state: whether it is shown, and which way a toggle goes, is read from
 * its current x. A pan records the start x, shifts the bar by the finger's total travel, and on
 * release picks an end position. Toggles and pans both finish in animateTo(), which shows or hides
 * the whole view and calls the hooks.
 */
#include "app/uifoundation/ZQCSlideChildViewController.h"

#include "app/utils/ZQCScreenSize.h"

#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/view/PanGestureRecognizer.h"
#include "platform/ui/view/TapGestureRecognizer.h"
#include "platform/ui/view/Touch.h"
#include "platform/ui/view/View.h"

#include <cmath>

namespace {

// How far a pan must go to open the bar, and how far back an open bar may be
// dragged and still stay open.
constexpr double kOpeningPull = 40;
constexpr double kClosingPush = 30;

} // namespace

std::shared_ptr<ZQCSlideChildViewController> ZQCSlideChildViewController::create(unsigned directionType,
                                                                                 double slideLength) {
    return std::shared_ptr<ZQCSlideChildViewController>(new ZQCSlideChildViewController(directionType, slideLength));
}

// A zero or negative length falls back to 262.
ZQCSlideChildViewController::ZQCSlideChildViewController(unsigned directionType, double slideLength)
    : directionType_(directionType), slideLength_(slideLength > 0 ? slideLength : kDefaultSlideLength) {
}

double ZQCSlideChildViewController::closedX() const {
    return static_cast<double>(ZQCScreenWidth());
}

// The travel is kDefaultSlideLength whatever slideLength_ is, which sets only the bar's width. On
// a screen 375 wide the bar moves between 375 and 113.
double ZQCSlideChildViewController::openX() const {
    return closedX() - kDefaultSlideLength;
}

// Before viewDidLoad() has made the bar it reads as closed.
double ZQCSlideChildViewController::sidebarX() const {
    return contentView_ ? contentView_->frame().origin.x : closedX();
}

void ZQCSlideChildViewController::viewDidLoad() {
    ZQCBaseViewController::viewDidLoad();
    auto childView = view();
    childView->setBackgroundColor(ui::Color::clear());
    auto tap = ui::TapGestureRecognizer::create(base::weakFrom(static_cast<ui::ViewController&>(*this)),
                                                [this](ui::TapGestureRecognizer&) { autoShowHideSidebar(); });
    // The cast goes down to this class first, because the delegate interface is a separate base
    // that a ViewController pointer cannot be cast to directly. The screen must already be owned
    // by a shared_ptr here.
    tap->setDelegate(
        std::static_pointer_cast<ui::GestureRecognizerDelegate>(std::static_pointer_cast<ZQCSlideChildViewController>(
            base::sharedFrom(static_cast<ui::ViewController&>(*this)))));
    childView->addGestureRecognizer(tap);
    contentView_ = ui::View::create({closedX(), 0, slideLength_, childView->bounds().size.height});
    contentView_->setBackgroundColor(ui::Color::clear());
    childView->addSubview(contentView_);
    childView->setHidden(true);
}

bool ZQCSlideChildViewController::isSidebarShown() const {
    return sidebarX() < closedX();
}

void ZQCSlideChildViewController::showHideSidebar() {
    if (sidebarX() == closedX())
        beginShowSidebar();
    autoShowHideSidebar();
}

// Fixes the x that setSidebarOffset() counts from, so it must run before the first offset of a
// drag.
void ZQCSlideChildViewController::beginShowSidebar() {
    startContentOriginX_ = sidebarX();
}

void ZQCSlideChildViewController::setSidebarOriginX(double x) {
    if (!contentView_)
        return;
    auto frame = contentView_->frame();
    frame.origin.x = x;
    contentView_->setFrame(frame);
}

// The offset is the whole distance since beginShowSidebar(), not a step since the last call. With
// the bar starting at 375 and open at 113, an offset of -100 puts it at 275, and -300 is held at
// 113. A positive offset is held at the closed x in the same way.
void ZQCSlideChildViewController::setSidebarOffset(double offset) {
    double open = openX();
    double current = sidebarX();
    if (offset >= 0) {
        if (current >= open)
            setSidebarOriginX(std::min(startContentOriginX_ + offset, closedX()));
    } else if (current > open) {
        setSidebarOriginX(std::max(startContentOriginX_ + offset, open));
    }
}

// An opening bar needs the view visible before it moves, while a closing one hides it only on
// completion, or the slide would not be seen. The completion holds the screen weakly and does
// nothing once it is gone.
void ZQCSlideChildViewController::animateTo(double x, bool open, bool sendHook) {
    if (open)
        view()->setHidden(false);
    auto weak = base::weakFrom(static_cast<ui::ViewController&>(*this));
    ui::ViewAnimation::animate(
        kAnimationDuration, [this, x] { setSidebarOriginX(x); },
        [weak, open, sendHook](bool) {
            auto screen = std::static_pointer_cast<ZQCSlideChildViewController>(weak.lock());
            if (!screen)
                return;
            screen->isMoving_ = false;
            if (!open)
                screen->view()->setHidden(true);
            if (!sendHook)
                return;
            if (open)
                screen->sidebarDidShown();
            else
                screen->sidebarDidHide();
        });
}

void ZQCSlideChildViewController::autoShowHideSidebar() {
    if (isSidebarShown())
        animateTo(closedX(), false, true);
    else
        animateTo(openX(), true, true);
}

void ZQCSlideChildViewController::panDetected(ui::PanGestureRecognizer& pan) {
    panDetected(pan.state(), pan.locationInView(view().get()));
}

void ZQCSlideChildViewController::panDetected(ui::GestureRecognizerState state, ui::Point location) {
    // Means nothing in Began, where the start point is still that of the previous pan; that case
    // does not use it.
    double moved = location.x - startTouchPotin_.x;
    switch (state) {
    case ui::GestureRecognizerState::Began:
        isMoving_ = true;
        startTouchPotin_ = location;
        view()->setHidden(false);
        beginShowSidebar();
        setSidebarOffset(0);
        break;
    // From closed, a pull of 50 to the left opens the bar and one of 30 lets it fall back. From
    // open, a push of 20 to the right springs back to open and one of 30 or more closes it.
    case ui::GestureRecognizerState::Ended: {
        bool wasOpen = std::trunc(startContentOriginX_) == openX();
        if (moved < -kOpeningPull || (wasOpen && moved > 0 && moved < kClosingPush)) {
            slideToRightOccured();
            animateTo(openX(), true, true);
        } else {
            // sidebarDidHide() therefore also follows a pull that was too short to open the bar.
            animateTo(closedX(), false, true);
        }
        break;
    }
    // Closes even a bar that was open when the pan began, and calls no hook.
    case ui::GestureRecognizerState::Cancelled:
        animateTo(closedX(), false, false);
        break;
    default:
        // Moves count only after a Began; the end of an animation clears the flag again.
        if (isMoving_)
            setSidebarOffset(moved);
        break;
    }
}

// The limit is the open x, not the bar's current one, so touches on the open bar are kept from the
// closing tap.
bool ZQCSlideChildViewController::gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch& touch) {
    return touch.locationInView(view().get()).x <= openX();
}
