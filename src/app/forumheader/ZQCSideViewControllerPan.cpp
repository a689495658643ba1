// The side-panel container: pans, slides, bounces and the tap view.
#include "app/forumheader/ZQCSideViewController.h"

#include "app/telemetry/ZQCNewStatisticLogService.h"

#include "platform/base/SharedRoot.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/application/TabBarController.h"
#include "platform/ui/view/PanGestureRecognizer.h"
#include "platform/ui/view/View.h"
#include "platform/ui/view/TapGestureRecognizer.h"

#include <cmath>

namespace {

constexpr int32_t kSliderStatType = 2;

} // namespace

// Tabs are looked through to their selected controller, recursively, and a navigation controller
// counts as top level only while its stack holds exactly one controller. Null gives false, also
// when it comes from a tab bar with nothing selected.
bool ZQCSideViewController::isOnTopLevelViewController(const std::shared_ptr<ui::ViewController>& controller) const {
    if (auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(controller))
        return navigation->viewControllers().size() == 1;
    if (auto tabs = std::dynamic_pointer_cast<ui::TabBarController>(controller))
        return isOnTopLevelViewController(tabs->selectedViewController());
    return controller != nullptr;
}

bool ZQCSideViewController::gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) {
    // Recognizers on the tap view skip every test below. It lies over the centre while a side is
    // open, so its pan must be able to start in either direction.
    if (tapView_ && recognizer.view() == tapView_)
        return true;
    if (panningLimitedToTopViewController && !isOnTopLevelViewController(centerPanel_))
        return false;
    auto* pan = dynamic_cast<ui::PanGestureRecognizer*>(&recognizer);
    if (!pan)
        return false;
    const auto move = pan->translationInView(centerPanelContainer_.get());
    // The swipe flags are named after the panel, not the finger: moving left (negative x) uncovers
    // the right panel and so needs allowRightSwipe, moving right needs allowLeftSwipe.
    if (move.x < 0 && !allowRightSwipe)
        return false;
    if (move.x > 0 && !allowLeftSwipe)
        return false;
    // Mostly sideways, or it is the list's scroll.
    const bool sideways = move.x != 0 && std::fabs(move.y) < std::fabs(move.x);
    if (!sideways)
        return false;
    // A drag may begin only towards a side that has a panel. The comparison above is strict, so a
    // move of (10, 9) gets this far while an exact diagonal of (10, 10) does not.
    if ((move.x > 0 && leftPanel_) || (move.x < 0 && rightPanel_))
        return true;
    // Dragging an open right side shut.
    return move.x > 0 && rightPanel_ && centerPanelContainer_->frame().x() < 0;
}

// Turns the finger's movement into the one the centre may make, measured from its resting x.
// Limits are checked on the resulting position, but the result is again a movement, which
// handlePan adds to the resting frame.
double ZQCSideViewController::correctMovement(double movement) const {
    const double position = centerPanelRestingFrame_.x() + movement;
    if (state_ == kStateCenterVisible) {
        // A side without a panel can't be uncovered: the centre stays at rest.
        if ((position > 0 && !leftPanel_) || (position < 0 && !rightPanel_))
            return 0;
        // With the centre resting at 0, a visible width of 200 and no left overpan, a movement of
        // 250 comes back as 200.
        if (!allowLeftOverpan && position > leftVisibleWidth())
            return leftVisibleWidth();
        if (allowRightOverpan)
            return movement;
        if (position < -rightVisibleWidth())
            return -rightVisibleWidth();
    } else if (state_ == kStateRightVisible && !allowRightOverpan) {
        // An open right side can't be pulled open further, so the centre stays where it rests.
        if (position < -rightVisibleWidth())
            return 0;
        // Closing stops at the container's own edge. With the centre resting at -260 and the
        // container at x 0, a movement of 300 would end at 40, so 0 - (-260) = 260 is returned and
        // the centre lands on 0.
        if (position > rightPanelContainer_->frame().x())
            return rightPanelContainer_->frame().x() - centerPanelRestingFrame_.x();
    } else if (state_ == kStateLeftVisible && !allowLeftOverpan) {
        if (position > leftVisibleWidth())
            return 0;
        if (position < leftPanelContainer_->frame().x())
            return leftPanelContainer_->frame().x() - centerPanelRestingFrame_.x();
    }
    return movement;
}

// Follows the finger for the whole gesture: the start position is kept at Began, the centre is
// moved on each call, and the end either completes the slide or takes it back. A cancelled pan is
// always taken back.
void ZQCSideViewController::handlePan(ui::PanGestureRecognizer& pan) {
    if (!recognizesPanGesture_)
        return;
    using State = ui::GestureRecognizerState;
    // Both the movement judged at the end and calculatedDuration measure from this point, so it
    // has to be stored before the centre is moved.
    if (pan.state() == State::Began)
        locationBeforePan_ = centerPanelContainer_->frame().origin;
    const auto move = pan.translationInView(centerPanelContainer_.get());
    // Each step starts from the resting frame and adds the whole translation so far, not the last
    // change. Resetting the recognizer's translation during the pan would make the centre jump
    // back.
    auto frame = centerPanelRestingFrame_;
    frame.origin.x += std::round(correctMovement(move.x));
    // A frame beyond the leftmost limit is dropped, not clamped: the centre stays at the last
    // position it was given.
    if (frame.x() >= kLeftmostPan)
        centerPanelContainer_->setFrame(frame);
    // Panels are loaded only once the centre starts to uncover them. Crossing 0 within one drag
    // switches sides, since each load hides the other container.
    if (state_ == kStateCenterVisible) {
        if (frame.x() > 0)
            loadLeftPanel();
        else if (frame.x() < 0)
            loadRightPanel();
    }
    if (pan.state() == State::Ended) {
        // Taken from the frame really set, so a movement that correctMovement cut short counts
        // only for its shortened length.
        const double movement = centerPanelContainer_->frame().x() - locationBeforePan_.x;
        if (validateThreshold(movement))
            completePan(movement);
        else
            undoPan();
    } else if (pan.state() == State::Cancelled) {
        undoPan();
    }
}

// Tells whether the drag went far enough, and in the right direction, to change the state. A width
// of 375 and a fraction of 0.15 give 56.25, floored to 56: with the left side open -56 closes it,
// while -55 or +200 do not. Without a loaded view the minimum is 0.
bool ZQCSideViewController::validateThreshold(double movement) const {
    const double minimum = std::floor(static_cast<float>(viewIfLoaded() ? viewIfLoaded()->bounds().width() : 0) *
                                      static_cast<float>(minimumMovePercentage));
    switch (state_) {
    case kStateLeftVisible:
        return movement <= -minimum;
    case kStateCenterVisible:
        return std::fabs(movement) >= minimum;
    case kStateRightVisible:
        return movement >= minimum;
    default:
        return false;
    }
}

void ZQCSideViewController::completePan(double movement) {
    switch (state_) {
    case kStateCenterVisible:
        if (movement > 0) {
            showLeftPanel(true, bounceOnSidePanelOpen);
        } else {
            // Counts only a right side opened by dragging; toggleRightPanel goes to showRightPanel
            // directly and does not pass here.
            ZQCNewStatisticLogService::sharedInstance()->logStat("FRS_open_slider", kSliderStatType);
            showRightPanel(true, bounceOnSidePanelOpen);
        }
        break;
    case kStateLeftVisible:
    case kStateRightVisible:
        showCenterPanel(true, bounceOnSidePanelClose);
        break;
    default:
        break;
    }
}

// Shows the current state again, which slides the centre back to its resting frame without a
// bounce. From the centre state this also hides and unloads a side panel that the drag had
// uncovered.
void ZQCSideViewController::undoPan() {
    switch (state_) {
    case kStateLeftVisible:
        showLeftPanel(true, false);
        break;
    case kStateCenterVisible:
        showCenterPanel(true, false);
        break;
    case kStateRightVisible:
        showRightPanel(true, false);
        break;
    default:
        break;
    }
}

// Scales the time to the way still to go, so a half-finished drag ends at an even pace. From 0 to
// a resting x of 260, released at 130, it is 130 / 260, half the maximum. A pan that began at the
// resting x, as in undoPan, gets the full maximum, and so does a distance of zero.
double ZQCSideViewController::calculatedDuration() const {
    const double remaining = std::fabs(centerPanelContainer_->frame().x() - centerPanelRestingFrame_.x());
    const double total = locationBeforePan_.x == centerPanelRestingFrame_.x()
                             ? remaining
                             : std::fabs(locationBeforePan_.x - centerPanelRestingFrame_.x());
    return total > 0 ? maximumAnimationDuration * (remaining / total) : maximumAnimationDuration;
}

// Slides the centre to its resting frame and, when asked, overshoots and returns in two further
// animations. The completion runs once, after the last of them, so showCenterPanel's clean-up
// can't hide a side the bounce still shows.
void ZQCSideViewController::animateCenterPanel(bool shouldBounce, std::function<void()> completion) {
    // Must be worked out before the slide, because afterwards the two positions are equal. From 60
    // to a resting x of 260 with a fraction of 0.1 it is 20: the centre goes on to 280, then back.
    const double bounceDistance =
        (centerPanelRestingFrame_.x() - centerPanelContainer_->frame().x()) * bouncePercentage;
    // A centre that narrows (multiple active) does not bounce.
    if (centerPanelRestingFrame_.width() > centerPanelContainer_->frame().width())
        shouldBounce = false;
    const double duration = calculatedDuration();
    auto self = this->self();
    ui::ViewAnimation::animate(
        duration, 0, ui::AnimationOption::CurveLinear | ui::AnimationOption::LayoutSubviews,
        [self, duration] {
            self->centerPanelContainer_->setFrame(self->centerPanelRestingFrame_);
            self->styleContainer(*self->centerPanelContainer_, true, duration);
            if (self->style_ == kStyleMultipleActive)
                self->layoutSideContainers(false, 0);
        },
        [self, shouldBounce, bounceDistance, completion](bool) {
            if (!shouldBounce) {
                if (completion)
                    completion();
                return;
            }
            // When closing, the overshoot carries the centre past its rest and uncovers the
            // opposite side, so that panel is loaded first. Coming from 260 to 0 the distance is
            // negative and the right panel shows.
            if (self->state_ == kStateCenterVisible) {
                if (bounceDistance > 0)
                    self->loadLeftPanel();
                else
                    self->loadRightPanel();
            }
            ui::ViewAnimation::animate(
                self->bounceDuration, 0, ui::AnimationOption::CurveEaseOut,
                [self, bounceDistance] {
                    auto frame = self->centerPanelRestingFrame_;
                    frame.origin.x += bounceDistance;
                    self->centerPanelContainer_->setFrame(frame);
                },
                [self, completion](bool) {
                    ui::ViewAnimation::animate(
                        self->bounceDuration, 0, ui::AnimationOption::CurveEaseIn,
                        [self] { self->centerPanelContainer_->setFrame(self->centerPanelRestingFrame_); },
                        [completion](bool) {
                            if (completion)
                                completion();
                        });
                });
        });
}

// Makes the left side ready to be seen. The right container is hidden first, even when there is no
// left panel. Calling it repeatedly during a pan is cheap, since it returns as soon as the left
// container is visible.
void ZQCSideViewController::loadLeftPanel() {
    rightPanelContainer_->setHidden(true);
    if (!leftPanelContainer_->isHidden() || !leftPanel_)
        return;
    // The view has no superview on first use or after unloadPanels took it out; only then is it
    // laid out, styled and attached again.
    if (!leftPanel_->view()->superview()) {
        layoutSidePanels();
        leftPanel_->view()->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
        stylePanel(*leftPanel_->view());
        leftPanelContainer_->addSubview(leftPanel_->view());
    }
    leftPanelContainer_->setHidden(false);
}

// The mirror image of loadLeftPanel: the left container is hidden in any case, then the right
// panel is attached if needed and shown.
void ZQCSideViewController::loadRightPanel() {
    leftPanelContainer_->setHidden(true);
    if (!rightPanelContainer_->isHidden() || !rightPanel_)
        return;
    if (!rightPanel_->view()->superview()) {
        layoutSidePanels();
        rightPanel_->view()->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
        stylePanel(*rightPanel_->view());
        rightPanelContainer_->addSubview(rightPanel_->view());
    }
    rightPanelContainer_->setHidden(false);
}

// Takes out the panel views that may be unloaded; the controllers stay, and the next load attaches
// the views again. Asking viewIfLoaded first keeps a view from being created just to be removed.
void ZQCSideViewController::unloadPanels() {
    if (canUnloadLeftPanel && leftPanel_ && leftPanel_->viewIfLoaded())
        leftPanel_->view()->removeFromSuperview();
    if (canUnloadRightPanel && rightPanel_ && rightPanel_->viewIfLoaded())
        rightPanel_->view()->removeFromSuperview();
}

void ZQCSideViewController::showLeftPanel(bool animated, bool bounce) {
    setState(kStateLeftVisible);
    loadLeftPanel();
    moveCenterAside(animated, bounce);
}

void ZQCSideViewController::showRightPanel(bool animated, bool bounce) {
    // The screen-edge gesture stays off while the right side is open; showCenterPanel turns it on
    // again.
    screenEdgeGesturedEnable(false);
    setState(kStateRightVisible);
    loadRightPanel();
    moveCenterAside(animated, bounce);
}

// The shared second half of opening either side. The caller must have set the state and loaded the
// panel before the centre moves off it.
void ZQCSideViewController::moveCenterAside(bool animated, bool bounce) {
    adjustCenterFrame();
    if (animated) {
        animateCenterPanel(bounce, nullptr);
    } else {
        centerPanelContainer_->setFrame(centerPanelRestingFrame_);
        styleContainer(*centerPanelContainer_, false, 0);
        if (style_ == kStyleMultipleActive)
            layoutSideContainers(false, 0);
    }
    // Only in this style is the centre covered by a tap view, so that a tap on it closes the side
    // instead of reaching its content.
    if (style_ == kStyleSingleActive)
        installTapView();
}

void ZQCSideViewController::showCenterPanel(bool animated, bool bounce) {
    screenEdgeGesturedEnable(true);
    setState(kStateCenterVisible);
    adjustCenterFrame();
    if (animated) {
        auto self = this->self();
        // Hiding and unloading wait for the animation to end, as the side panel is still in sight
        // while the centre slides over it.
        animateCenterPanel(bounce, [self] {
            self->hideSideContainers();
            self->unloadPanels();
        });
    } else {
        centerPanelContainer_->setFrame(centerPanelRestingFrame_);
        styleContainer(*centerPanelContainer_, false, 0);
        if (style_ == kStyleMultipleActive)
            layoutSideContainers(false, 0);
        hideSideContainers();
        unloadPanels();
    }
    // The tap view goes at once, without waiting for the slide.
    setTapView(nullptr);
}

void ZQCSideViewController::showLeftPanelAnimated(bool animated) {
    showLeftPanel(animated, false);
}

void ZQCSideViewController::showRightPanelAnimated(bool animated) {
    showRightPanel(animated, false);
}

void ZQCSideViewController::showCenterPanelAnimated(bool animated) {
    // The centre is brought back while a side state still holds, because
    // setCenterPanelHiddenAnimated does nothing once the state is kStateCenterVisible.
    if (centerPanelHidden_)
        setCenterPanelHidden(false);
    showCenterPanel(animated, false);
}

// Switches between the centre and the left side only; while the right side is open it does
// nothing.
void ZQCSideViewController::toggleLeftPanel() {
    if (state_ == kStateLeftVisible)
        showCenterPanel(true, false);
    else if (state_ == kStateCenterVisible)
        showLeftPanel(true, false);
}

void ZQCSideViewController::toggleRightPanel() {
    if (state_ == kStateRightVisible) {
        screenEdgeGesturedEnable(true);
        showCenterPanel(true, false);
    } else if (state_ == kStateCenterVisible) {
        screenEdgeGesturedEnable(false);
        showRightPanel(true, false);
    }
}

void ZQCSideViewController::installTapView() {
    setTapView(ui::View::create());
}

// Replaces the tap view, or removes it when given null. The old view loses its recognizers and its
// place in the centre before the new one is set up.
void ZQCSideViewController::setTapView(std::shared_ptr<ui::View> view) {
    if (view == tapView_)
        return;
    if (tapView_) {
        // Loops over a copy, since removing a recognizer changes the view's own list.
        for (const auto& recognizer : std::vector(tapView_->gestureRecognizers())) {
            recognizer->setDelegate({});
            recognizer->removeTarget(this);
            tapView_->removeGestureRecognizer(recognizer);
        }
        tapView_->removeFromSuperview();
    }
    tapView_ = std::move(view);
    if (!tapView_)
        return;
    tapView_->setFrame(centerPanelContainer_->bounds());
    tapView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    std::weak_ptr<void> owner = base::weakFrom(static_cast<ui::ViewController&>(*this));
    auto self = this->self();
    // The handlers hold the controller weakly: it owns the tap view, which owns the recognizers,
    // so a strong reference would close a cycle.
    std::weak_ptr<ZQCSideViewController> weak = self;
    tapView_->addGestureRecognizer(ui::TapGestureRecognizer::create(owner, [weak](ui::TapGestureRecognizer&) {
        if (auto container = weak.lock())
            container->showCenterPanelAnimated(true);
    }));
    if (recognizesPanGesture_) {
        auto pan = ui::PanGestureRecognizer::create(owner, [weak](ui::PanGestureRecognizer& recognizer) {
            if (auto container = weak.lock())
                container->handlePan(recognizer);
        });
        pan->setMaximumNumberOfTouches(1);
        pan->setMinimumNumberOfTouches(1);
        // As delegate the controller is asked in gestureRecognizerShouldBegin, which lets this pan
        // through by its view.
        pan->setDelegate(std::static_pointer_cast<ui::GestureRecognizerDelegate>(self));
        tapView_->addGestureRecognizer(pan);
    }
    centerPanelContainer_->addSubview(tapView_);
}

// The flag alone stops handlePan. An open tap view is adjusted here as well, and without one the
// next setTapView reads the flag.
void ZQCSideViewController::enablePanGesture(bool enabled) {
    recognizesPanGesture_ = enabled;
    if (!tapView_)
        return;
    if (!enabled) {
        for (const auto& recognizer : std::vector(tapView_->gestureRecognizers())) {
            if (dynamic_cast<ui::PanGestureRecognizer*>(recognizer.get()))
                tapView_->removeGestureRecognizer(recognizer);
        }
        return;
    }
    // A fresh tap view brings its pan with it; a tap view exists only while a
    // side is open.
    tapView_.reset();
    installTapView();
}

// Moves the centre fully off the screen while a side is open, or brings it back. It does nothing
// in the centre state, where no side would be left to see, or when the flag already has the wanted
// value.
void ZQCSideViewController::setCenterPanelHiddenAnimated(bool hidden, bool animated, double duration) {
    if (hidden == centerPanelHidden_ || state_ == kStateCenterVisible)
        return;
    centerPanelHidden_ = hidden;
    const double time = animated ? duration : 0;
    auto self = this->self();
    if (hidden) {
        ui::ViewAnimation::animate(
            time,
            [self] {
                auto frame = self->centerPanelContainer_->frame();
                // Pushed away from the open side by its own width: 320 wide, it goes to 320 with
                // the left side open and to -320 with the right.
                frame.origin.x = self->state_ == kStateLeftVisible ? frame.width() : -frame.width();
                self->centerPanelContainer_->setFrame(frame);
                if (self->shouldResizeLeftPanel || self->shouldResizeRightPanel)
                    self->layoutSidePanels();
            },
            [self](bool) {
                // The centre may have been asked back while it was still sliding out; then it must
                // stay visible and attached.
                if (!self->centerPanelHidden_)
                    return;
                self->centerPanelContainer_->setHidden(true);
                if (self->centerPanel_ && self->centerPanel_->viewIfLoaded())
                    self->centerPanel_->view()->removeFromSuperview();
            });
        return;
    }
    centerPanelContainer_->setHidden(false);
    if (centerPanel_ && !centerPanel_->view()->superview()) {
        loadCenterPanel();
        centerPanelContainer_->addSubview(centerPanel_->view());
    }
    // The unanimated show sets the frames directly inside this block, so the surrounding animation
    // supplies the movement and its duration.
    ui::ViewAnimation::animate(time, [self] {
        if (self->state_ == kStateLeftVisible)
            self->showLeftPanel(false, false);
        else
            self->showRightPanel(false, false);
        if (self->shouldResizeLeftPanel || self->shouldResizeRightPanel)
            self->layoutSidePanels();
    });
}
