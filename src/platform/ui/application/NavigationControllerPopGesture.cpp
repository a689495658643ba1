/*
 * Runs the interactive pop from first touch to settled screens. The edge pan, built on first
 * request, reports to handlePopGesture(), which starts the pop, moves the leaving view with the
 * finger and settles it on release. The stack loses its top screen as soon as the pop begins, and
 * a pop given up pushes it back. poppingInteractively_ and transitioning_ stay set from that start
 * until the settling animation's completion clears them.
 */
#include "platform/ui/application/NavigationController.h"

#include "platform/ui/view/GestureRecognizerDelegate.h"
#include "platform/ui/application/NavigationControllerDelegate.h"
#include "platform/ui/application/TransitionCoordinator.h"
#include "platform/ui/view/PanGestureRecognizer.h"
#include "platform/ui/animation/Transition.h"
#include "platform/ui/view/View.h"

#include <algorithm>

namespace ui {

// A pan that only starts at the left edge of its view.
class NavigationController::EdgePan final : public PanGestureRecognizer {
public:
    static std::shared_ptr<EdgePan> create() { return std::shared_ptr<EdgePan>(new EdgePan); }

protected:
    // The base class goes first, so the state and touch count tested here already include the new
    // touch. Only a lone finger is judged: x = 20 may still pan, x = 21 fails.
    void touchesBegan(const Touches& touches, const Event& event) override {
        PanGestureRecognizer::touchesBegan(touches, event);
        if (state() != State::Possible || numberOfTouches() != 1)
            return;
        auto view = this->view();
        if (locationInView(view.get()).x > kEdgeWidth)
            setState(State::Failed);
    }

private:
    EdgePan() = default;
};

// The platform's rule for the interactive pop while nobody else decides.
class NavigationController::PopGate final : public GestureRecognizerDelegate {
public:
    explicit PopGate(NavigationController& owner) : owner_(owner) {}

    bool gestureRecognizerShouldBegin(GestureRecognizer&) override {
        return owner_.viewControllers().size() > 1 && !owner_.isTransitioning();
    }

private:
    NavigationController& owner_;
};

// The default gate is set only when the recognizer is built, so a delegate the caller puts in its
// place survives later calls.
std::shared_ptr<PanGestureRecognizer> NavigationController::interactivePopGestureRecognizer() {
    if (!popGesture_) {
        popGesture_ = EdgePan::create();
        popGesture_->addTarget(base::weakFrom(*this), [this](GestureRecognizer& recognizer) {
            handlePopGesture(static_cast<PanGestureRecognizer&>(recognizer));
        });
        popGate_ = std::make_shared<PopGate>(*this);
        popGesture_->setDelegate(popGate_);
    }
    return popGesture_;
}

void NavigationController::handlePopGesture(PanGestureRecognizer& recognizer) {
    // Keeps the controller alive while delegate and screen callbacks run.
    auto protector = sharedController();
    auto view = viewIfLoaded();
    switch (recognizer.state()) {
    case GestureRecognizerState::Began:
        // Repeats the gate's conditions because a caller's own delegate may let the pan begin with
        // one screen or during a transition. beginInteractivePop() relies on there being two
        // screens.
        if (!poppingInteractively_ && !transitioning_ && viewControllers().size() > 1 &&
            appearanceState() == AppearanceState::Appeared)
            beginInteractivePop();
        break;
    case GestureRecognizerState::Changed:
        if (poppingInteractively_ && poppingInteractively_->isViewLoaded()) {
            auto moving = poppingInteractively_->viewIfLoaded();
            auto frame = moving->frame();
            // A drag to the left of the start is held at 0, so the screen never uncovers its right
            // side.
            frame.origin.x = std::max(0.0, recognizer.translationInView(view.get()).x);
            moving->setFrame(frame);
        }
        break;
    case GestureRecognizerState::Ended:
    case GestureRecognizerState::Cancelled: {
        if (!poppingInteractively_)
            break;
        const double width = view ? view->bounds().size.width : 0;
        // On a view 320 wide, a release at 200 gives 0.625: at rest it completes in the remaining
        // 0.375 of the duration, while at -600 points per second it goes back over 0.625 of it. A
        // release at 40 completes only with a flick of 500 or more. Cancelled never completes, and
        // a width of 0 counts as no progress.
        const double progress =
            width > 0 ? std::clamp(recognizer.translationInView(view.get()).x / width, 0.0, 1.0) : 0;
        const double velocity = recognizer.velocityInView(view.get()).x;
        const bool complete = recognizer.state() == GestureRecognizerState::Ended &&
                              (velocity >= kFlickVelocity || (progress >= 0.5 && velocity > -kFlickVelocity));
        endInteractivePop(complete, TransitionDuration::kNavigation * (complete ? 1 - progress : progress));
        break;
    }
    default:
        break;
    }
}

void NavigationController::beginInteractivePop() {
    auto leaving = topViewController();
    auto coming = viewControllers()[viewControllers().size() - 2];
    // Set before any callback, so a stack change asked for from one of them is refused. The
    // coordinator also has to exist before the will-calls, where screens look it up.
    transitioning_ = true;
    transitionCoordinator_ = TransitionCoordinator::create(true, true, TransitionDuration::kNavigation);
    poppingInteractively_ = leaving;
    leaving->willMoveToParentViewController(nullptr);
    // Only the list entry goes now; removeFromParentViewController() waits until the pop has
    // completed, since the screen may still come back.
    children_.pop_back();
    updateBarItems();
    leaving->movingFromParent_ = true;
    if (auto delegate = delegate_.lock())
        delegate->navigationControllerWillShow(*this, *coming, true);
    leaving->beginAppearanceTransition(false, true);
    coming->beginAppearanceTransition(true, true);
    placeTopView(coming, leaving);
}

void NavigationController::endInteractivePop(bool complete, double remaining) {
    auto self = std::static_pointer_cast<NavigationController>(sharedController());
    auto leaving = poppingInteractively_;
    // The stack was shortened at the start, so its top is the screen being uncovered. This must be
    // read before the leaving screen is pushed back below.
    auto coming = topViewController();
    auto coordinator = transitionCoordinator_;
    if (!complete) {
        coordinator->cancel();
        // Given up: the screen that was leaving comes back.
        children_.push_back(leaving);
        updateBarItems();
        leaving->movingFromParent_ = false;
        // Reverses the appearance calls made at the start, so the end calls in the completion
        // match the final outcome.
        leaving->beginAppearanceTransition(true, true);
        coming->beginAppearanceTransition(false, true);
    }
    // The screen slides on off the right edge, or back into its place.
    std::vector<TransitionMove> moves;
    if (auto view = leaving->viewIfLoaded()) {
        Rect place = contentFrame();
        // Starts from the dragged frame, so the motion goes on from where the finger let go.
        moves.push_back({view, view->frame(), complete ? place.offsetBy(place.width(), 0) : place});
    }
    coordinator->playAlongside(remaining);
    // Capturing self keeps the controller alive until the animation is over.
    runTransition(true, remaining, moves, [self, leaving, coming, complete, coordinator] {
        self->poppingInteractively_.reset();
        auto gone = complete ? leaving : coming;
        auto shown = complete ? coming : leaving;
        if (gone->isViewLoaded())
            gone->viewIfLoaded()->removeFromSuperview();
        gone->endAppearanceTransition();
        shown->endAppearanceTransition();
        if (complete)
            leaving->removeFromParentViewController();
        else
            leaving->didMoveToParentViewController(self);
        leaving->movingFromParent_ = false;
        // Cleared before did-show, so the delegate can start another transition from there. That
        // could replace transitionCoordinator_, which is why the captured coordinator is the one
        // ended.
        self->transitioning_ = false;
        self->layoutChildViews();
        if (auto delegate = self->delegate_.lock(); delegate && complete)
            delegate->navigationControllerDidShow(*self, *coming, true);
        self->endCoordinator(coordinator);
    });
}

} // namespace ui
