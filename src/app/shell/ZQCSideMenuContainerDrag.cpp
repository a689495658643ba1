// The horizontal drag of the side-menu container: it moves the content with
// the finger, reports its progress and settles on release.

#include "app/shell/ZQCSideMenuContainer.h"

#include "app/shell/ZQCSideMenuContainerDelegate.h"
#include "app/shell/ZQCSideMenuDrag.h"

#include "platform/ui/application/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/view/PanGestureRecognizer.h"
#include "platform/ui/view/Screen.h"
#include "platform/ui/view/Touch.h"
#include "platform/ui/view/Window.h"

// The recogniser is made once and reused, so calling with true twice adds the same one again
// rather than a second that would report each drag twice. Turning it off drops it, and the next
// call with true makes a new one.
void ZQCSideMenuContainer::enablePanGestureRecognizer(bool on) {
    auto root = view();
    if (on) {
        if (!panGestureRecognizer_) {
            panGestureRecognizer_ =
                ui::PanGestureRecognizer::create(base::weakFrom(*this), [this](ui::PanGestureRecognizer& recognizer) {
                    panGestureRecognized(recognizer);
                });
        }
        // This pointer shares ownership with the controller's own shared_ptr but points at its
        // GestureRecognizerDelegate part, so the object never gets a second, independent owner.
        panGestureRecognizer_->setDelegate(std::shared_ptr<ui::GestureRecognizerDelegate>(sharedController(), this));
        root->addGestureRecognizer(panGestureRecognizer_);
    } else if (panGestureRecognizer_) {
        root->removeGestureRecognizer(panGestureRecognizer_);
        panGestureRecognizer_->setDelegate({});
        panGestureRecognizer_.reset();
    }
}

bool ZQCSideMenuContainer::gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer& recognizer,
                                                               const ui::Touch& touch) {
    // With two or more screens in the content's navigation and its back-swipe enabled, the touch
    // is refused even while a menu is open, so the drag doesn't compete with the back-swipe.
    if (settings_.interactivePopGestureRecognizerEnabled) {
        auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(content_);
        if (navigation && navigation->viewControllers().size() >= 2 &&
            navigation->interactivePopGestureRecognizer()->isEnabled())
            return false;
    }
    // The edge test applies to the container's own recogniser while closed: a touch at x 39 may
    // start a drag, one at 40 may not. With a menu open, the touch may land anywhere.
    if (settings_.panFromEdge && &recognizer == panGestureRecognizer_.get() && !visible_) {
        auto recognizerView = recognizer.view();
        return touch.locationInView(recognizerView.get()).x < kPanEdgeWidth;
    }
    return true;
}

void ZQCSideMenuContainer::panGestureRecognized(ui::PanGestureRecognizer& recognizer) {
    if (auto delegate = delegate_.lock())
        delegate->sideMenuDidRecognizePanGesture(*this, recognizer);
    if (!settings_.panGestureEnabled)
        return;
    // Measured in the root view, which stays put while the content moves and shrinks, so the
    // content's own movement doesn't alter the reading.
    const auto translation = recognizer.translationInView(view().get());
    switch (recognizer.state()) {
    case ui::GestureRecognizerState::Began:
        panBegan();
        break;
    case ui::GestureRecognizerState::Changed:
        panChanged(recognizer, translation);
        break;
    case ui::GestureRecognizerState::Ended:
        panEnded(recognizer);
        break;
    default:
        break;
    }
}

void ZQCSideMenuContainer::panBegan() {
    updateContentViewShadow();
    const auto center = contentViewContainer_->center();
    const auto& size = contentViewContainer_->bounds().size;
    // Bounds ignore the transform, so this is the corner the content would have unscaled. A width
    // of 320 centred at 160 gives 0, which panChanged() reads as started closed; centred at 350 it
    // gives 190, read as started open.
    originalPoint_ = {center.x - size.width / 2, center.y - size.height / 2};
    // Transforms go back to identity before the frames are set, because a frame given to a scaled
    // view would be fitted to its scaled size.
    menuViewContainer_->setTransform(ui::AffineTransform::identity());
    const auto bounds = view()->bounds();
    if (settings_.scaleBackgroundImageView) {
        backgroundImageView_->setTransform(ui::AffineTransform::identity());
        backgroundImageView_->setFrame(bounds);
    }
    menuViewContainer_->setFrame(bounds);
    setX(*menuViewContainer_, originalPoint_.x == 0 ? -settings_.leftMenuOffset : 0);
    addContentButton();
    if (auto window = view()->window())
        window->endEditing(true);
    didNotifyDelegate_ = false;
}

void ZQCSideMenuContainer::panChanged(ui::PanGestureRecognizer& recognizer, ui::Point translation) {
    namespace drag = ZQCSideMenuDrag;
    const auto& s = settings_;
    const auto viewFrame = view()->frame();
    const double progress = drag::progress(translation.x, originalPoint_.x, visible_, viewFrame.size.width);
    const double contentScale =
        drag::contentScale(progress, s.scaleContentView, s.contentViewScaleValue, s.bouncesHorizontally);
    const double menuScale = drag::menuScale(progress, s.bouncesHorizontally);

    menuViewContainer_->setAlpha(s.fadeMenuView ? progress : 1);
    if (auto delegate = delegate_.lock())
        delegate->sideMenuMenuViewControllerDidTransit(*this, progress);
    if (s.scaleBackgroundImageView)
        backgroundImageView_->setTransform(ui::AffineTransform::scale(menuScale, menuScale));
    if (s.scaleMenuView) {
        const double openLeft =
            showLeftMenuViewControllerCenterContainerFrame().x - contentViewContainer_->frame().size.width / 2;
        const double menuX = drag::menuX(translation.x, openLeft, s.leftMenuOffset);
        const bool startedOpen = originalPoint_.x != 0;
        // The menu container moves and scales on a leftward drag from an open start or a rightward
        // drag from a closed one; otherwise it keeps the place it already has.
        if ((startedOpen && translation.x < 0) || (!startedOpen && translation.x > 0)) {
            menuViewContainer_->setTransform(ui::AffineTransform::scale(menuScale, menuScale));
            setX(*menuViewContainer_, menuX);
        }
    }
    // The background must not shrink below the view and bare its edges. At progress 0.5 the scale
    // is 0.9 and is undone here; at 1.2 it is 1.04 and stays.
    if (s.scaleBackgroundImageView && menuScale < 1)
        backgroundImageView_->setTransform(ui::AffineTransform::identity());

    const auto contentFrame = contentViewContainer_->frame();
    translation.x = drag::limitedTranslation(translation.x, s.bouncesHorizontally, visible_, contentFrame.origin.x,
                                             contentFrame.size.width, ui::Screen::main().bounds().size.height);
    // The limited value is written back so that the recogniser goes on counting from it; otherwise
    // a finger turning round would first have to retrace the overshoot before the content
    // followed.
    recognizer.setTranslation(translation, view().get());

    // The flag is set on the first move whatever its direction, so a drag announces at most one
    // menu. The menu passed is null if that side has none.
    if (!didNotifyDelegate_) {
        if (auto delegate = delegate_.lock()) {
            if (translation.x > 0 && !visible_)
                delegate->sideMenuWillShowMenuViewController(*this, leftMenu_.get());
            else if (translation.x < 0 && !visible_)
                delegate->sideMenuWillShowMenuViewController(*this, rightMenu_.get());
        }
        didNotifyDelegate_ = true;
    }

    // A contentViewScaleValue above 1 is mirrored into a shrink: a value of 1.2 at progress 0.5
    // gives 1.1, applied as 0.9.
    const double scale = contentScale > 1 ? 2 - contentScale : contentScale;
    // Each move replaces the whole transform, built from the drag's total translation, so the
    // steps don't pile up on one another.
    contentViewContainer_->setTransform(ui::AffineTransform::scale(scale, scale).translated(translation.x, 0));

    const double x = contentViewContainer_->frame().origin.x;
    if (leftMenu_)
        leftMenu_->view()->setHidden(x < 0);
    if (rightMenu_)
        rightMenu_->view()->setHidden(x > 0);
    // Dragging towards a side without a menu puts the content back over the full view. Clearing
    // visible_ also makes the next move measure its progress against the view's width instead of
    // the starting x.
    if ((!leftMenu_ && x > 0) || (!rightMenu_ && x < 0)) {
        contentViewContainer_->setTransform(ui::AffineTransform::identity());
        contentViewContainer_->setFrame(view()->bounds());
        visible_ = false;
        if (!leftMenu_ && x > 0)
            leftMenuVisible_ = false;
        else
            rightMenuVisible_ = false;
    }
    statusBarNeedsAppearanceUpdate();
}

void ZQCSideMenuContainer::panEnded(ui::PanGestureRecognizer& recognizer) {
    didNotifyDelegate_ = false;
    // This x includes the scale and the translation of the last move, unlike originalPoint_, so
    // the decision rests on where the content's edge is seen.
    const double x = contentViewContainer_->frame().origin.x;
    const double velocity = recognizer.velocityInView(view().get()).x;
    switch (ZQCSideMenuDrag::releaseDecision(x, velocity, settings_.panMinimumOpenThreshold, leftMenu_ != nullptr,
                                             rightMenu_ != nullptr)) {
    case ZQCSideMenuDrag::Release::HideAnimated:
        hideMenuViewController();
        break;
    case ZQCSideMenuDrag::Release::HideAtOnce:
        // The content's edge is already at 0 here, so there is no distance to animate.
        hideMenuViewController(false);
        break;
    case ZQCSideMenuDrag::Release::ShowLeft:
        showLeftMenuViewController();
        break;
    case ZQCSideMenuDrag::Release::ShowRight:
        showRightMenuViewController();
        break;
    case ZQCSideMenuDrag::Release::Nothing:
        break;
    }
}
