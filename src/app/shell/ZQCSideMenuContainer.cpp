/*
 * Shows a content screen with a menu behind it on either side, and slides and shrinks the content
 * to uncover one of them. Three layers lie in the root view: background image, menu container,
 * content container. Opening first puts the menu layer into a start layout, then animates it to
 * full size while the content moves aside; closing animates back to that same start layout. The
 * visible flags change when an opening animation ends but at once when closing begins, and the
 * delegate calls and the completion handlers depend on that order. Menus and content are child
 * controllers, so each swap follows the containment and appearance calls in pairs.
 */
#include "app/shell/ZQCSideMenuContainer.h"

#include "app/shell/ZQCSideMenuContainerDelegate.h"

#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/view/PanGestureRecognizer.h"
#include "platform/ui/view/Window.h"

#include <cmath>

namespace {

constexpr ui::AutoresizingMask kFlexibleSize = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
// Above this content y the content is shrunk and the menu's status bar applies.
constexpr double kShrunkContentY = 10;

bool isLandscape() {
    const auto orientation = ui::Application::shared().statusBarOrientation();
    return orientation == ui::InterfaceOrientation::LandscapeLeft ||
           orientation == ui::InterfaceOrientation::LandscapeRight;
}

} // namespace

std::shared_ptr<ZQCSideMenuContainer> ZQCSideMenuContainer::create(std::shared_ptr<ui::ViewController> content,
                                                                   std::shared_ptr<ui::ViewController> leftMenu,
                                                                   std::shared_ptr<ui::ViewController> rightMenu) {
    auto container = std::shared_ptr<ZQCSideMenuContainer>(new ZQCSideMenuContainer());
    container->commonInit(std::move(content), std::move(leftMenu), std::move(rightMenu));
    return container;
}

// The two containers are made here and not in viewDidLoad(), because the status bar methods read
// the content container's frame and may be asked before the view is loaded.
void ZQCSideMenuContainer::commonInit(std::shared_ptr<ui::ViewController> content,
                                      std::shared_ptr<ui::ViewController> leftMenu,
                                      std::shared_ptr<ui::ViewController> rightMenu) {
    menuViewContainer_ = ui::View::create();
    contentViewContainer_ = ui::View::create();
    content_ = std::move(content);
    leftMenu_ = std::move(leftMenu);
    rightMenu_ = std::move(rightMenu);
}

// The recognizer is shared and may be held elsewhere, so its delegate is cleared before this
// object goes.
ZQCSideMenuContainer::~ZQCSideMenuContainer() {
    if (panGestureRecognizer_)
        panGestureRecognizer_->setDelegate({});
}

void ZQCSideMenuContainer::viewDidLoad() {
    auto root = view();
    const auto bounds = root->bounds();
    root->setAutoresizingMask(kFlexibleSize);
    backgroundImageView_ = ui::ImageView::create(bounds);
    backgroundImageView_->setImage(backgroundImage_);
    backgroundImageView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    backgroundImageView_->setAutoresizingMask(kFlexibleSize);

    // Only created here. addContentButton() lays it over the content while a menu is open, so that
    // a tap on the uncovered strip of content closes the menu instead of reaching the content.
    contentButton_ = ui::Button::create(ui::ButtonType::Custom);
    contentButton_->addTarget(
        base::weakFrom(*this), [this](auto&&...) { hideMenuViewController(); }, ui::ControlEvent::TouchUpInside);

    // The order of adding is the order from back to front: the content covers the menus until it
    // is moved aside.
    root->addSubview(backgroundImageView_);
    root->addSubview(menuViewContainer_);
    root->addSubview(contentViewContainer_);
    menuViewContainer_->setFrame(bounds);
    menuViewContainer_->setAutoresizingMask(kFlexibleSize);
    // Both menus fill the same container, the right one above the left. The show methods therefore
    // hide the view of the side that is not wanted.
    installMenu(leftMenu_);
    installMenu(rightMenu_);

    contentViewContainer_->setFrame(bounds);
    contentViewContainer_->setAutoresizingMask(kFlexibleSize);
    if (content_) {
        addChildViewController(content_);
        content_->view()->setFrame(bounds);
        contentViewContainer_->addSubview(content_->view());
        content_->didMoveToParentViewController(sharedController());
    }

    // Sets out the closed state, from which the opening animation brings alpha to 1 and the
    // background to its natural size.
    menuViewContainer_->setAlpha(settings_.fadeMenuView ? 0 : 1);
    if (settings_.scaleBackgroundImageView)
        backgroundImageView_->setTransform(ui::AffineTransform::scale(kBackgroundStartScale, kBackgroundStartScale));
    if (settings_.panGestureEnabled)
        enablePanGestureRecognizer(true);
    updateContentViewShadow();
}

// Keeps the containment order: the child is added, its view goes into the hierarchy, and only then
// is it told that the move is done.
void ZQCSideMenuContainer::installMenu(const std::shared_ptr<ui::ViewController>& menu) {
    if (!menu)
        return;
    addChildViewController(menu);
    menu->view()->setFrame(view()->bounds());
    menu->view()->setAutoresizingMask(kFlexibleSize);
    menuViewContainer_->addSubview(menu->view());
    menu->didMoveToParentViewController(sharedController());
}

// An image set before the view is loaded is kept, and viewDidLoad() hands it to the image view.
void ZQCSideMenuContainer::setBackgroundImage(std::shared_ptr<const ui::Image> image) {
    backgroundImage_ = std::move(image);
    if (backgroundImageView_)
        backgroundImageView_->setImage(backgroundImage_);
}

// The start layout has to be in place before the animation begins, since the animation runs from
// whatever the views hold at that moment.
void ZQCSideMenuContainer::presentLeftMenuViewController() {
    presentMenuViewContainerWithMenuViewController(leftMenu_.get());
    showLeftMenuViewController();
}

void ZQCSideMenuContainer::presentRightMenuViewController() {
    presentMenuViewContainerWithMenuViewController(rightMenu_.get());
    showRightMenuViewController();
}

// Prepares the unanimated start layout for opening a menu. Transforms go back to identity before
// the frames are set, because a frame is measured with the transform applied: setting it under a
// leftover scale would give the view a wrong underlying size.
void ZQCSideMenuContainer::presentMenuViewContainerWithMenuViewController(ui::ViewController* menu) {
    const auto bounds = view()->bounds();
    menuViewContainer_->setTransform(ui::AffineTransform::identity());
    if (settings_.scaleBackgroundImageView) {
        backgroundImageView_->setTransform(ui::AffineTransform::identity());
        backgroundImageView_->setFrame(bounds);
    }
    menuViewContainer_->setFrame(bounds);
    if (settings_.scaleMenuView)
        menuViewContainer_->setTransform(ui::AffineTransform::scale(kMenuStartScale, kMenuStartScale));
    // Only the left menu starts displaced. This comes after the scaling, so it is the left edge of
    // the scaled container that lands at minus leftMenuOffset.
    if (menu && menu == leftMenu_.get())
        setX(*menuViewContainer_, -settings_.leftMenuOffset);
    menuViewContainer_->setAlpha(settings_.fadeMenuView ? 0 : 1);
    if (settings_.scaleBackgroundImageView)
        backgroundImageView_->setTransform(ui::AffineTransform::scale(kBackgroundStartScale, kBackgroundStartScale));
    // The delegate hears of the menu before it moves; the pointer is null when that side has no
    // menu.
    if (auto delegate = delegate_.lock())
        delegate->sideMenuWillShowMenuViewController(*this, menu);
}

void ZQCSideMenuContainer::showLeftMenuViewController() {
    if (!leftMenu_)
        return;
    leftMenu_->beginAppearanceTransition(true, true);
    leftMenu_->view()->setHidden(false);
    if (rightMenu_)
        rightMenu_->view()->setHidden(true);
    // Ends text input in the content, so the keyboard doesn't stay up over the menu.
    if (auto window = view()->window())
        window->endEditing(true);
    addContentButton();
    updateContentViewShadow();
    resetContentViewScale();

    // A scale of 1 makes the content slide aside at full size when shrinking is turned off.
    const double scale = settings_.scaleContentView ? settings_.contentViewScaleValue : 1;
    // Worked out before the animation changes the container. In a view 400 wide with an offset of
    // 30 the centre goes to x = 430; at a scale of 0.7 the content is 280 wide, its left edge
    // stands at 290, and a strip of 110 stays visible.
    const auto center = showLeftMenuViewControllerCenterContainerFrame();
    ui::ViewAnimation::animate(
        settings_.animationDuration,
        [this, scale, center] {
            contentViewContainer_->setTransform(ui::AffineTransform::scale(scale, scale));
            contentViewContainer_->setCenter(center);
            menuViewContainer_->setAlpha(1);
            // The scale is removed before setX() measures the frame; measured while still scaled,
            // the container would end up beside x = 0.
            menuViewContainer_->setTransform(ui::AffineTransform::identity());
            setX(*menuViewContainer_, 0);
            if (settings_.scaleBackgroundImageView)
                backgroundImageView_->setTransform(ui::AffineTransform::identity());
        },
        [weak = base::weakFrom(*this), menu = leftMenu_](bool) {
            // The container is held weakly, as it may be gone when the animation ends. The menu is
            // captured itself, so the transition is ended on the controller it was begun on even
            // if leftMenu_ has been replaced since.
            auto self = weak.lock();
            if (!self)
                return;
            menu->endAppearanceTransition();
            // Still false means the menu was closed before. Opening it again while it is open runs
            // the animation but sends no second message.
            if (!self->visible_) {
                if (auto delegate = self->delegate_.lock())
                    delegate->sideMenuDidShowMenuViewController(*self, menu.get());
            }
            self->visible_ = true;
            self->leftMenuVisible_ = true;
        });
    statusBarNeedsAppearanceUpdate();
}

void ZQCSideMenuContainer::showRightMenuViewController() {
    if (!rightMenu_)
        return;
    rightMenu_->beginAppearanceTransition(true, true);
    if (leftMenu_)
        leftMenu_->view()->setHidden(true);
    rightMenu_->view()->setHidden(false);
    if (auto window = view()->window())
        window->endEditing(true);
    addContentButton();
    updateContentViewShadow();
    resetContentViewScale();

    const double scale = settings_.scaleContentView ? settings_.contentViewScaleValue : 1;
    const double offset =
        isLandscape() ? settings_.contentViewInLandscapeOffsetCenterX : settings_.contentViewInPortraitOffsetCenterX;
    // The mirror image of the left side: with an offset of 30 the centre goes to x = -30, and
    // content 280 wide ends at 110, again leaving a strip of 110 in view.
    const ui::Point center{-offset, contentViewContainer_->center().y};
    ui::ViewAnimation::animate(
        settings_.animationDuration,
        [this, scale, center] {
            contentViewContainer_->setTransform(ui::AffineTransform::scale(scale, scale));
            contentViewContainer_->setCenter(center);
            menuViewContainer_->setAlpha(1);
            // No setX() is needed here, since the start layout displaces the container only for
            // the left menu.
            menuViewContainer_->setTransform(ui::AffineTransform::identity());
            if (settings_.scaleBackgroundImageView)
                backgroundImageView_->setTransform(ui::AffineTransform::identity());
        },
        [weak = base::weakFrom(*this), menu = rightMenu_](bool) {
            auto self = weak.lock();
            if (!self)
                return;
            menu->endAppearanceTransition();
            if (!self->rightMenuVisible_) {
                if (auto delegate = self->delegate_.lock())
                    delegate->sideMenuDidShowMenuViewController(*self, menu.get());
            }
            // The flags follow from where the content really is. If it is back at the origin in
            // full size when the animation ends, for instance because the menu was closed
            // meanwhile, the menu counts as closed.
            const auto frame = self->contentViewContainer_->frame();
            const auto bounds = self->view()->bounds();
            self->visible_ = !(frame.origin.x == 0 && frame.origin.y == 0 && frame.size == bounds.size);
            self->rightMenuVisible_ = self->visible_;
        });
    statusBarNeedsAppearanceUpdate();
}

// Closes whichever menu is open, at once or animated. Both ways go through applyClosedLayout() and
// finishHide(), so they end in the same state and send the same messages.
void ZQCSideMenuContainer::hideMenuViewController(bool animated) {
    // Read before the flags are cleared below. When the right flag is not set, the left menu is
    // the one taken.
    const bool hidingRight = rightMenuVisible_;
    auto menu = hidingRight ? rightMenu_ : leftMenu_;
    if (menu)
        menu->beginAppearanceTransition(false, animated);
    if (auto delegate = delegate_.lock())
        delegate->sideMenuWillHideMenuViewController(*this, menu.get());
    // Cleared before the animation, so that finishHide() can tell a finished closing from one
    // overtaken by a new opening, which sets visible_ again.
    visible_ = leftMenuVisible_ = rightMenuVisible_ = false;
    if (contentButton_)
        contentButton_->removeFromSuperview();

    if (animated) {
        auto weak = base::weakFrom(*this);
        ui::ViewAnimation::animate(
            settings_.animationDuration,
            [weak, hidingRight] {
                if (auto self = weak.lock())
                    self->applyClosedLayout(!hidingRight);
            },
            [weak, menu](bool) {
                if (auto self = weak.lock())
                    self->finishHide(menu);
            });
    } else {
        applyClosedLayout(!hidingRight);
        finishHide(menu);
    }
    statusBarNeedsAppearanceUpdate();
}

// Returns the content to the full bounds and the menu layer to the layout that opening starts
// from. As before, identity comes before the frame. The left offset is applied last, to the scaled
// container.
void ZQCSideMenuContainer::applyClosedLayout(bool hidingLeft) {
    contentViewContainer_->setTransform(ui::AffineTransform::identity());
    contentViewContainer_->setFrame(view()->bounds());
    if (settings_.scaleMenuView)
        menuViewContainer_->setTransform(ui::AffineTransform::scale(kMenuStartScale, kMenuStartScale));
    if (hidingLeft)
        setX(*menuViewContainer_, -settings_.leftMenuOffset);
    menuViewContainer_->setAlpha(settings_.fadeMenuView ? 0 : 1);
    if (settings_.scaleBackgroundImageView)
        backgroundImageView_->setTransform(ui::AffineTransform::scale(kBackgroundStartScale, kBackgroundStartScale));
}

void ZQCSideMenuContainer::finishHide(const std::shared_ptr<ui::ViewController>& menu) {
    if (menu)
        menu->endAppearanceTransition();
    // If a menu became visible again while the closing animation ran, the delegate is not told
    // that it was hidden.
    if (!visible_) {
        if (auto delegate = delegate_.lock())
            delegate->sideMenuDidHideMenuViewController(*this, menu.get());
    }
}

void ZQCSideMenuContainer::setContentViewController(std::shared_ptr<ui::ViewController> controller) {
    replaceController(content_, std::move(controller), true);
}

void ZQCSideMenuContainer::setContentViewController(std::shared_ptr<ui::ViewController> controller, bool animated) {
    // Setting the present content again must not remove and re-add its view.
    if (controller == content_)
        return;
    // A cross-fade needs a loaded view and an old content to fade over; in the other cases the
    // content is swapped directly.
    if (!animated || !isViewLoaded() || !content_) {
        setContentViewController(std::move(controller));
        return;
    }
    addChildViewController(controller);
    // The new view starts transparent on top of the old one, which stays until the fade is over,
    // so the background never shows through a gap.
    controller->view()->setAlpha(0);
    controller->view()->setFrame(contentViewContainer_->bounds());
    contentViewContainer_->addSubview(controller->view());
    ui::ViewAnimation::animate(
        settings_.animationDuration, [controller] { controller->view()->setAlpha(1); },
        [weak = base::weakFrom(*this), controller](bool) {
            auto self = weak.lock();
            if (!self)
                return;
            // The old controller leaves only now, and content_ changes with it. During the fade,
            // rotation and status bar questions are still answered by the old content.
            if (auto old = self->content_) {
                old->willMoveToParentViewController(nullptr);
                old->view()->removeFromSuperview();
                old->removeFromParentViewController();
            }
            controller->didMoveToParentViewController(self->sharedController());
            self->content_ = controller;
            self->statusBarNeedsAppearanceUpdate();
            self->updateContentViewShadow();
        });
}

void ZQCSideMenuContainer::setLeftMenuViewController(std::shared_ptr<ui::ViewController> controller) {
    replaceController(leftMenu_, std::move(controller), false);
}

void ZQCSideMenuContainer::setRightMenuViewController(std::shared_ptr<ui::ViewController> controller) {
    replaceController(rightMenu_, std::move(controller), false);
}

// Swaps one child controller for another in place; the slot is a reference to the member itself.
// Before the view is loaded only the pointer changes, and viewDidLoad() installs the controller
// later.
void ZQCSideMenuContainer::replaceController(std::shared_ptr<ui::ViewController>& slot,
                                             std::shared_ptr<ui::ViewController> controller, bool isContent) {
    if (!slot || !isViewLoaded()) {
        slot = std::move(controller);
        return;
    }
    // Takes the old child out in the reverse of the order of installing: it is told first, then
    // its view goes, then the controller.
    slot->willMoveToParentViewController(nullptr);
    slot->view()->removeFromSuperview();
    slot->removeFromParentViewController();
    slot = std::move(controller);
    // A null controller just empties the slot.
    if (!slot)
        return;
    addChildViewController(slot);
    slot->view()->setFrame(view()->bounds());
    if (isContent) {
        contentViewContainer_->addSubview(slot->view());
    } else {
        slot->view()->setAutoresizingMask(kFlexibleSize);
        menuViewContainer_->addSubview(slot->view());
    }
    slot->didMoveToParentViewController(sharedController());
    // New content gets the shadow settings again. After a menu is changed the content container is
    // brought to the front, so that it goes on covering the menus.
    if (isContent)
        updateContentViewShadow();
    else
        view()->bringSubviewToFront(contentViewContainer_);
}

// Gives the content's centre for an open left menu: the offset is counted from the right edge of
// the view, and y stays as it is. Before the view is loaded the width counts as 0.
ui::Point ZQCSideMenuContainer::showLeftMenuViewControllerCenterContainerFrame() const {
    const double width = viewIfLoaded() ? viewIfLoaded()->frame().size.width : 0;
    const double offset =
        isLandscape() ? settings_.contentViewInLandscapeOffsetCenterX : settings_.contentViewInPortraitOffsetCenterX;
    return {offset + width, contentViewContainer_->center().y};
}

// A button already in place is left alone, so opening twice adds it once. Being added last, it
// lies above the content's view and takes the touches.
void ZQCSideMenuContainer::addContentButton() {
    if (contentButton_->superview())
        return;
    contentButton_->setFrame(contentViewContainer_->bounds());
    contentButton_->setAutoresizingMask(kFlexibleSize);
    contentViewContainer_->addSubview(contentButton_);
}

// Runs again at each opening and content change, so altered settings take effect then. With the
// shadow disabled it leaves the layer untouched.
void ZQCSideMenuContainer::updateContentViewShadow() {
    if (!settings_.contentViewShadowEnabled)
        return;
    auto& layer = contentViewContainer_->layer();
    layer.setShadowColor(settings_.contentViewShadowColor);
    layer.setShadowOffset(settings_.contentViewShadowOffset);
    layer.setShadowOpacity(settings_.contentViewShadowOpacity);
    layer.setShadowRadius(settings_.contentViewShadowRadius);
}

// Reduces the content's transform to a plain uniform scale without moving it on screen. The scale
// is the length of (a, c): a = 0.7 and c = 0 give 0.7, and a turned a = 0.6, c = 0.8 gives 1, with
// the turn dropped. The frame is read before the transform changes and set again after it, which
// restores the place.
void ZQCSideMenuContainer::resetContentViewScale() {
    const auto t = contentViewContainer_->transform();
    const double scale = std::sqrt(t.a * t.a + t.c * t.c);
    const auto frame = contentViewContainer_->frame();
    contentViewContainer_->setTransform(ui::AffineTransform::scale(scale, scale));
    contentViewContainer_->setFrame(frame);
}

// Moves the view by the difference between the wanted and the present left edge: from x = -50 with
// the centre at 150, a target of 0 puts the centre at 200. Moving the centre works under a scale
// too, where setting the frame would alter the underlying size.
void ZQCSideMenuContainer::setX(ui::View& view, double x) {
    auto frame = view.frame();
    auto center = view.center();
    center.x += x - frame.origin.x;
    view.setCenter(center);
}

// Brings the application's status bar in line with the two preferences below. It asks for the view
// only if it is loaded, so a call made early does not force loading.
void ZQCSideMenuContainer::statusBarNeedsAppearanceUpdate() {
    // Only the window's root screen speaks for the status bar.
    auto window = viewIfLoaded() ? viewIfLoaded()->window() : nullptr;
    if (!window || window->rootViewController().get() != this)
        return;
    auto& application = ui::Application::shared();
    application.setStatusBarStyle(preferredStatusBarStyle(), true);
    // Changed only on a difference, so the fade is not started for nothing.
    if (application.isStatusBarHidden() != prefersStatusBarHidden())
        application.setStatusBarHidden(prefersStatusBarHidden(), ui::StatusBarAnimation::Fade);
}

bool ZQCSideMenuContainer::shouldAutorotate() const {
    return content_ ? content_->shouldAutorotate() : true;
}

ui::StatusBarStyle ZQCSideMenuContainer::preferredStatusBarStyle() const {
    // The content keeps its vertical centre, so shrinking pushes its top down. At a height of 800
    // and a scale of 0.7 the top lies at 120 and the menu's style applies; at 0.98 it lies at 8
    // and the content's own style stays. Content that slides without shrinking keeps its own style
    // as well.
    if (contentViewContainer_->frame().origin.y > kShrunkContentY)
        return settings_.menuPreferredStatusBarStyle;
    return content_ ? content_->preferredStatusBarStyle() : ui::StatusBarStyle::Default;
}

bool ZQCSideMenuContainer::prefersStatusBarHidden() const {
    // Uses the same threshold as the style, so both switch together. Without content the bar is
    // shown.
    if (contentViewContainer_->frame().origin.y > kShrunkContentY)
        return settings_.menuPrefersStatusBarHidden;
    return content_ && content_->prefersStatusBarHidden();
}

// Walks up the parents to the nearest menu container, or returns null when there is none. The
// controller itself is not considered, even if it is such a container.
std::shared_ptr<ZQCSideMenuContainer> sideMenuViewController(const ui::ViewController& controller) {
    const ui::ViewController* current = &controller;
    for (auto parent = controller.parentViewController(); parent; parent = parent->parentViewController()) {
        // A controller that is its own parent would keep the loop going for ever, so the search
        // ends there.
        if (parent.get() == current)
            return nullptr;
        if (auto container = std::dynamic_pointer_cast<ZQCSideMenuContainer>(parent))
            return container;
        current = parent.get();
    }
    return nullptr;
}
