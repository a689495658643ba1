// The side-panel container: its panels, containers, layout and appearance.
#include "app/forumheader/ZQCSideViewController.h"

#include "app/themes/ZQCSkinImage.h"
#include "app/uifoundation/ZQCViewControllerCategory.h"
#include "app/widgets/ZQCStatusHUD.h"

#include "platform/base/SharedRoot.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/application/NavigationItem.h"
#include "platform/ui/application/TabBarController.h"
#include "platform/ui/controls/BarButtonItem.h"
#include "platform/ui/image/BitmapContext.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/view/PanGestureRecognizer.h"
#include "platform/ui/view/Screen.h"

#include <cmath>

namespace {

// Presentations under which the container leaves the navigation bar hidden
// as it disappears; the start-up root knows their classes.
std::function<bool(const ui::ViewController&)>& barHidingPresentations() {
    // Built on first use and empty until setBarHidingPresentations fills it, so viewWillDisappear
    // tests it for emptiness before calling it. One predicate serves all containers.
    static std::function<bool(const ui::ViewController&)> predicate;
    return predicate;
}

} // namespace

// The constructor is protected, so std::make_shared could not reach it; hence the plain new.
// Shared ownership is needed from the start, because self() and the weak captures derive from it.
std::shared_ptr<ZQCSideViewController> ZQCSideViewController::create() {
    return std::shared_ptr<ZQCSideViewController>(new ZQCSideViewController());
}

std::shared_ptr<ZQCSideViewController> ZQCSideViewController::self() {
    return std::static_pointer_cast<ZQCSideViewController>(base::sharedFrom(static_cast<ui::ViewController&>(*this)));
}

void ZQCSideViewController::setBarHidingPresentations(std::function<bool(const ui::ViewController&)> predicate) {
    barHidingPresentations() = std::move(predicate);
}

// The recogniser is made on demand and may still be null here. Its delegate is this container, so
// the link is cut before the container goes.
ZQCSideViewController::~ZQCSideViewController() {
    if (centerPanelGestureRecognizer_)
        centerPanelGestureRecognizer_->setDelegate({});
}

// A hidden centre with resizing on gives the full width; otherwise a non-zero fixed width wins
// over the percentage. Before the view is loaded the width counts as 0, so only a fixed width
// gives anything but 0.
double ZQCSideViewController::leftVisibleWidth() const {
    const double width = viewIfLoaded() ? viewIfLoaded()->bounds().width() : 0;
    if (centerPanelHidden_ && shouldResizeLeftPanel)
        return width;
    if (leftFixedWidth != 0)
        return leftFixedWidth;
    // Rounded down to whole points: a width of 414 with the default 0.8 gives 331.2, hence 331.
    return std::floor(static_cast<float>(width) * static_cast<float>(leftGapPercentage));
}

double ZQCSideViewController::rightVisibleWidth() const {
    const double width = viewIfLoaded() ? viewIfLoaded()->bounds().width() : 0;
    if (centerPanelHidden_ && shouldResizeRightPanel)
        return width;
    if (rightFixedWidth != 0)
        return rightFixedWidth;
    return std::floor(static_cast<float>(width) * static_cast<float>(rightGapPercentage));
}

// Records which panel is showing and which side takes touches; it moves and hides nothing. The
// side containers are dereferenced, so viewDidLoad must have created them before the first change
// of state.
void ZQCSideViewController::setState(State state) {
    if (state == state_)
        return;
    state_ = state;
    switch (state) {
    case kStateCenterVisible:
        visiblePanel_ = centerPanel_;
        // Closing is what turns touches off for the sides, both at once; opening a side only turns
        // its own back on.
        leftPanelContainer_->setUserInteractionEnabled(false);
        rightPanelContainer_->setUserInteractionEnabled(false);
        break;
    case kStateLeftVisible:
        visiblePanel_ = leftPanel_;
        leftPanelContainer_->setUserInteractionEnabled(true);
        break;
    case kStateRightVisible:
        visiblePanel_ = rightPanel_;
        rightPanelContainer_->setUserInteractionEnabled(true);
        break;
    default:
        break;
    }
}

// Computes where the centre rests in the present state and stores it, without moving the
// container; the caller applies the result. At width 400 with the right side open at 340, single
// active gives x -340 and the full width 400, while multiple active gives x 0 and width 60.
ui::Rect ZQCSideViewController::adjustCenterFrame() {
    auto frame = view()->bounds();
    const bool multiple = style_ == kStyleMultipleActive;
    switch (state_) {
    case kStateRightVisible:
        frame.origin.x = multiple ? 0 : -rightVisibleWidth();
        if (multiple)
            frame.size.width = view()->bounds().width() - rightVisibleWidth();
        break;
    case kStateLeftVisible:
        frame.origin.x = leftVisibleWidth();
        if (multiple)
            frame.size.width = view()->bounds().width() - leftVisibleWidth();
        break;
    case kStateCenterVisible:
        frame.origin.x = 0;
        frame.size.width = view()->bounds().width();
        break;
    default:
        break;
    }
    centerPanelRestingFrame_ = frame;
    return frame;
}

void ZQCSideViewController::configureContainers() {
    using ui::Autoresizing;
    // The left container keeps its width and sticks to the left edge when the parent resizes; the
    // right and centre ones stretch with it.
    leftPanelContainer_->setAutoresizingMask(Autoresizing::FlexibleRightMargin | Autoresizing::FlexibleHeight);
    rightPanelContainer_->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    centerPanelContainer_->setFrame(view()->bounds());
    centerPanelContainer_->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
}

void ZQCSideViewController::layoutSideContainers(bool animate, double duration) {
    const auto bounds = view()->bounds();
    // Landscape-shaped: the sides stay where they are.
    if (bounds.width() > bounds.height())
        return;
    if (style_ == kStyleMultipleActive) {
        // The sides are placed against the centre container's present frame, not its resting one.
        // With the centre at x 0 and 400 wide, a left width of 320 starts at -320 and the right
        // side starts at 400.
        const auto center = centerPanelContainer_->frame();
        leftPanelContainer_->setFrame({center.x() - leftVisibleWidth(), bounds.y(), leftVisibleWidth(), bounds.height()});
        rightPanelContainer_->setFrame({center.maxX(), bounds.y(), rightVisibleWidth(), bounds.height()});
    } else {
        // Here both sides fill the whole view and overlap each other, so hiding and stacking order
        // decide what is seen.
        leftPanelContainer_->setFrame(bounds);
        rightPanelContainer_->setFrame(bounds);
    }
    styleContainer(*leftPanelContainer_, animate, duration);
    styleContainer(*rightPanelContainer_, animate, duration);
}

// Gives frames only to panels whose view exists already; asking through viewIfLoaded keeps a
// layout pass from loading a side screen nobody has opened.
void ZQCSideViewController::layoutSidePanels() {
    if (rightPanel_ && rightPanel_->viewIfLoaded()) {
        auto frame = rightPanelContainer_->bounds();
        if (shouldResizeRightPanel) {
            // The origin must be taken before the width is replaced: in a 400-wide container with
            // 340 visible it is 60, which aligns the panel right. In the reverse order it would
            // come out as 0.
            frame.origin.x = frame.width() - rightVisibleWidth();
            frame.size.width = rightVisibleWidth();
        }
        rightPanel_->view()->setFrame(frame);
    }
    if (leftPanel_ && leftPanel_->viewIfLoaded()) {
        auto frame = leftPanelContainer_->bounds();
        if (shouldResizeLeftPanel)
            frame.size.width = leftVisibleWidth();
        leftPanel_->view()->setFrame(frame);
    }
}

// The animation arguments are unused here and exist for subclasses that restyle. With a clear
// shadow colour the 0.75 opacity draws nothing.
void ZQCSideViewController::styleContainer(ui::View& container, bool, double) {
    auto& layer = container.layer();
    layer.setCornerRadius(0);
    layer.setShadowColor(ui::Color::clear());
    layer.setShadowRadius(0);
    layer.setShadowOpacity(0.75);
    container.setClipsToBounds(false);
}

void ZQCSideViewController::stylePanel(ui::View& panel) {
    panel.layer().setCornerRadius(0);
    panel.setClipsToBounds(true);
}

// Drawn once at the main screen's scale and then shared. If no bitmap context can be had, the null
// result is kept as well and no second attempt is made.
std::shared_ptr<const ui::Image> ZQCSideViewController::defaultImage() {
    static const std::shared_ptr<const ui::Image> image = [] {
        auto context = ui::BitmapContext::create({20, 13}, ui::Screen::main().scale());
        if (!context)
            return std::shared_ptr<const ui::Image>();
        // Each bar is a 1-point black line over a 2-point white one. The last starts at 10 and
        // ends at 13, exactly the height of the picture.
        for (double y : {0.0, 5.0, 10.0}) {
            context->fillRect({0, y, 20, 1}, ui::Color::rgba(0, 0, 0, 1));
            context->fillRect({0, y + 1, 20, 2}, ui::Color::white(1));
        }
        return context->makeImage();
    }();
    return image;
}

std::shared_ptr<ui::BarButtonItem> ZQCSideViewController::leftButtonForCenterPanel() {
    auto item = ui::BarButtonItem::createWithImage(defaultImage());
    // The button ends up in a screen this container owns, so a strong capture would form a cycle
    // and keep both alive.
    std::weak_ptr<ZQCSideViewController> weak = base::weakFrom(*this);
    item->setAction(weak, [weak](ui::BarButtonItem&) {
        if (auto self = weak.lock())
            self->toggleLeftPanel();
    });
    return item;
}

// Called both when the left panel is set and when a centre is loaded, so the two may be set in
// either order. Inside a navigation controller the button goes to the root screen, and a left item
// already there is respected.
void ZQCSideViewController::placeButtonForLeftPanel() {
    if (!leftPanel_ || !centerPanel_)
        return;
    auto button = centerPanel_;
    if (auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(centerPanel_)) {
        const auto& screens = navigation->viewControllers();
        button = screens.empty() ? nullptr : screens.front();
    }
    if (button && !button->navigationItem()->leftBarButtonItem())
        button->navigationItem()->setLeftBarButtonItem(leftButtonForCenterPanel());
}

// The slot is a reference to the member for that side, so assigning it replaces the stored panel;
// null just clears it. Only the parent-child relation is set up here: the new panel's view is not
// added to a container.
void ZQCSideViewController::adoptSidePanel(std::shared_ptr<ui::ViewController>& slot,
                                           const std::shared_ptr<ui::ViewController>& panel, State sideState) {
    if (panel == slot)
        return;
    if (slot) {
        slot->willMoveToParentViewController(nullptr);
        if (const auto& old = slot->viewIfLoaded())
            old->removeFromSuperview();
        slot->removeFromParentViewController();
    }
    slot = panel;
    if (slot) {
        addChildViewController(slot);
        slot->didMoveToParentViewController(base::sharedFrom(static_cast<ui::ViewController&>(*this)));
    }
    // With this side open, the weak record of the visible panel has to follow the replacement.
    if (state_ == sideState)
        visiblePanel_ = slot;
}

void ZQCSideViewController::setLeftPanel(const std::shared_ptr<ui::ViewController>& panel) {
    adoptSidePanel(leftPanel_, panel, kStateLeftVisible);
    // Must come after the slot is filled, since no button is placed without a left panel.
    placeButtonForLeftPanel();
}

void ZQCSideViewController::setRightPanel(const std::shared_ptr<ui::ViewController>& panel) {
    adoptSidePanel(rightPanel_, panel, kStateRightVisible);
}

// Before the view is loaded the panel is only stored, and viewDidLoad attaches it. Passing the
// current centre again while a side is open swaps nothing but still closes the side, with the same
// slide out and in.
void ZQCSideViewController::setCenterPanel(const std::shared_ptr<ui::ViewController>& panel) {
    auto previous = centerPanel_;
    if (panel != previous) {
        centerPanel_ = panel;
        if (state_ == kStateCenterVisible)
            visiblePanel_ = panel;
    }
    if (!isViewLoaded())
        return;
    if (state_ == kStateCenterVisible) {
        swapCenter(previous, panel);
        return;
    }
    // A side is open: the old centre leaves the screen first, then the new
    // one slides in.
    const bool leftOpen = state_ == kStateLeftVisible;
    // Set before the animation, so the sides stop taking touches and the new centre already counts
    // as visible while the old one slides away.
    setState(kStateCenterVisible);
    // The strong capture keeps the container alive until the completion has run.
    auto self = this->self();
    const double width = view()->bounds().width();
    ui::ViewAnimation::animate(
        0.2,
        [self, leftOpen, width] {
            auto frame = self->centerPanelContainer_->frame();
            // The centre continues in the direction it is already shifted: at width 400 to x 400
            // when the left side is open, to -400 when the right one is. The exchange then happens
            // out of sight.
            frame.origin.x = leftOpen ? width : -width;
            self->centerPanelContainer_->setFrame(frame);
        },
        [self, previous, panel](bool) {
            self->swapCenter(previous, panel);
            self->showCenterPanel(true, false);
        });
}

// The centerPanel_ member must already be the new panel, because loadCenterPanel and
// attachCenterGesture work on it and not on the argument. Equal panels are left untouched, and a
// null one only removes the old.
void ZQCSideViewController::swapCenter(const std::shared_ptr<ui::ViewController>& previous,
                                       const std::shared_ptr<ui::ViewController>& next) {
    if (previous == next)
        return;
    if (previous) {
        previous->willMoveToParentViewController(nullptr);
        if (const auto& old = previous->viewIfLoaded())
            old->removeFromSuperview();
        previous->removeFromParentViewController();
    }
    if (!next)
        return;
    loadCenterPanel();
    addChildViewController(next);
    centerPanelContainer_->addSubview(next->view());
    // The pan sits on the panel's own view, not on the container, so each new centre needs it
    // attached again, once its view is loaded.
    attachCenterGesture();
    next->didMoveToParentViewController(base::sharedFrom(static_cast<ui::ViewController&>(*this)));
}

void ZQCSideViewController::loadCenterPanel() {
    placeButtonForLeftPanel();
    const auto& panelView = centerPanel_->view();
    panelView->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleTopMargin |
                                   ui::Autoresizing::FlexibleHeight);
    panelView->setFrame(centerPanelContainer_->bounds());
    stylePanel(*panelView);
}

// Created at the first request, which needs the container to be owned by a shared_ptr already. As
// delegate, the container decides whether a pan may begin, and only one-finger pans count.
const std::shared_ptr<ui::PanGestureRecognizer>& ZQCSideViewController::centerPanelGestureRecognizer() {
    if (!centerPanelGestureRecognizer_) {
        std::weak_ptr<ZQCSideViewController> weak = base::weakFrom(*this);
        centerPanelGestureRecognizer_ =
            ui::PanGestureRecognizer::create(weak, [weak](ui::PanGestureRecognizer& pan) {
                if (auto self = weak.lock())
                    self->handlePan(pan);
            });
        centerPanelGestureRecognizer_->setDelegate(
            std::static_pointer_cast<ui::GestureRecognizerDelegate>(self()));
        centerPanelGestureRecognizer_->setMaximumNumberOfTouches(1);
        centerPanelGestureRecognizer_->setMinimumNumberOfTouches(1);
    }
    return centerPanelGestureRecognizer_;
}

void ZQCSideViewController::attachCenterGesture() {
    if (!recognizesPanGesture_ || !centerPanel_ || !centerPanel_->viewIfLoaded())
        return;
    const auto& pan = centerPanelGestureRecognizer();
    const auto& panelView = centerPanel_->view();
    // Skips a view that already carries the recogniser.
    if (pan->view() != panelView)
        panelView->addGestureRecognizer(pan);
}

void ZQCSideViewController::hideSideContainers() {
    leftPanelContainer_->setHidden(true);
    rightPanelContainer_->setHidden(true);
}

void ZQCSideViewController::screenEdgeGesturedEnable(bool enabled) {
    auto navigation = navigationController();
    if (auto gesture = navigation ? navigation->interactivePopGestureRecognizer() : nullptr)
        gesture->setEnabled(enabled);
}

void ZQCSideViewController::viewDidLoad() {
    ZQCSlideBackViewController::viewDidLoad();
    // The back picture, with no action of its own.
    auto back = ui::ImageView::create();
    back->setImage(ZQCSkinImage::imageForKey("icon_back_bar"));
    back->sizeToFit();
    ZQCCategory::setLeftBarItem(*this, back);
    view()->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    // The three containers have to exist before configureContainers and setState, which use them
    // unchecked.
    centerPanelContainer_ = ui::View::create(view()->bounds());
    centerPanelRestingFrame_ = centerPanelContainer_->frame();
    centerPanelHidden_ = false;
    leftPanelContainer_ = ui::View::create(view()->bounds());
    leftPanelContainer_->setHidden(true);
    rightPanelContainer_ = ui::View::create(view()->bounds());
    rightPanelContainer_->setHidden(true);
    configureContainers();
    view()->addSubview(centerPanelContainer_);
    view()->addSubview(leftPanelContainer_);
    view()->addSubview(rightPanelContainer_);
    // The state starts as none, so this is a real change and sets the visible panel and the touch
    // flags.
    setState(kStateCenterVisible);
    // Attaches a centre that was set before the view was loaded; there is no previous one to
    // remove.
    swapCenter(nullptr, centerPanel_);
    // The sides were added last and would otherwise lie over the centre.
    view()->bringSubviewToFront(centerPanelContainer_);
    // Undoes the clipping that stylePanel applied, for this first centre only; one swapped in
    // later stays clipped.
    if (centerPanel_)
        centerPanel_->view()->setClipsToBounds(false);
}

void ZQCSideViewController::viewWillAppear(bool animated) {
    ZQCSlideBackViewController::viewWillAppear(animated);
    // Everything is laid out again from the current bounds, as those at load time need not be the
    // final ones.
    layoutSideContainers(false, 0);
    layoutSidePanels();
    centerPanelContainer_->setFrame(adjustCenterFrame());
    styleContainer(*centerPanelContainer_, false, 0);
    if (auto navigation = navigationController())
        navigation->setNavigationBarHidden(true, animated && !presentedViewController());
}

void ZQCSideViewController::viewDidAppear(bool animated) {
    ZQCSlideBackViewController::viewDidAppear(animated);
    // Called for its side effect: the stored resting frame is brought up to date, while the
    // container stays where it is.
    adjustCenterFrame();
    if (!animated) {
        if (auto navigation = navigationController())
            navigation->setNavigationBarHidden(true, false);
    }
    if (centerPanel_ && centerPanel_->viewIfLoaded()) {
        const auto& panelView = centerPanel_->view();
        panelView->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleTopMargin |
                                       ui::Autoresizing::FlexibleHeight);
        panelView->setFrame(centerPanelContainer_->bounds());
    }
}

void ZQCSideViewController::viewWillDisappear(bool animated) {
    ZQCSlideBackViewController::viewWillDisappear(animated);
    // The bar comes back for whatever follows, unless the installed test recognises the presented
    // screen. Under a presentation it returns without animation; otherwise it follows the
    // transition.
    const auto presented = presentedViewController();
    const bool keepsBarHidden = presented && barHidingPresentations() && barHidingPresentations()(*presented);
    if (!keepsBarHidden) {
        if (auto navigation = navigationController())
            navigation->setNavigationBarHidden(false, presented ? false : animated);
    }
    ZQCStatusHUD::dismiss();
}
