/*
 * Presents a caller's view over a shrunken copy of the usual layout by moving the real screen's
 * view into this controller's view and making this controller the window's root. present() records
 * where everything came from, stacks screen, cover and popup container, then starts the
 * animations. dismissPopup() plays them backwards and restoreRootViewController() returns the
 * screen's view and the window's root. Because the window's root pointer keeps the popup alive,
 * current() can find it there and no separate registry is needed.
 */
#include "app/widgets/ZQCDepthModalViewController.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/image/Blur.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/image/Renderer.h"
#include "platform/ui/view/Screen.h"
#include "platform/ui/view/TapGestureRecognizer.h"
#include "platform/ui/view/Touch.h"
#include "platform/ui/view/Window.h"

#include <cmath>

namespace {

constexpr ui::AutoresizingMask kDepthFlexibleSize = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
constexpr ui::AutoresizingMask kDepthFlexibleMargins =
    ui::Autoresizing::FlexibleLeftMargin | ui::Autoresizing::FlexibleRightMargin | ui::Autoresizing::FlexibleTopMargin |
    ui::Autoresizing::FlexibleBottomMargin;
// Repeating a box blur brings it close to a Gaussian one.
constexpr int kBlurPasses = 3;

} // namespace

void ZQCDepthModalViewController::presentView(const std::shared_ptr<ui::View>& view) {
    presentView(view, std::nullopt, kPopupGrow, true, kPositionMiddle);
}

void ZQCDepthModalViewController::presentView(const std::shared_ptr<ui::View>& view,
                                              const std::optional<ui::Color>& backgroundColor,
                                              int32_t popupAnimationStyle, bool blur, int32_t modalPosition) {
    make()->present(view, nullptr, backgroundColor, popupAnimationStyle, blur, modalPosition);
}

void ZQCDepthModalViewController::presentView(const std::shared_ptr<ui::View>& view,
                                              const std::shared_ptr<ui::ViewController>& controller,
                                              const std::optional<ui::Color>& backgroundColor,
                                              int32_t popupAnimationStyle, bool blur, int32_t modalPosition) {
    // Stops here because a null controller would mean "the window's whole content" to present().
    if (!controller)
        return;
    make()->present(view, controller, backgroundColor, popupAnimationStyle, blur, modalPosition);
}

void ZQCDepthModalViewController::dismiss() {
    if (auto popup = current())
        popup->dismissPopup();
}

std::shared_ptr<ZQCDepthModalViewController> ZQCDepthModalViewController::current() {
    auto window = popupWindow();
    if (!window)
        return nullptr;
    // The cast gives null when the root is an ordinary screen, so dismiss() then does nothing.
    return std::dynamic_pointer_cast<ZQCDepthModalViewController>(window->rootViewController());
}

int ZQCDepthModalViewController::blurKernelForAmount(double amount) {
    if (amount < 0 || amount > 1)
        amount = 0.5;
    // An even side gains one and an odd side stays: 0.2 gives 8, then 9; 0.48 gives 19 and remains
    // 19. Results run from 1 to 41.
    int box = static_cast<int>(amount * 40);
    return box - box % 2 + 1;
}

std::shared_ptr<ZQCDepthModalViewController> ZQCDepthModalViewController::make() {
    return std::shared_ptr<ZQCDepthModalViewController>(new ZQCDepthModalViewController());
}

std::shared_ptr<ui::Window> ZQCDepthModalViewController::popupWindow() {
    return ui::Application::shared().keyWindow();
}

void ZQCDepthModalViewController::loadView() {
    ViewController::loadView();
    // Black is the default surround of the shrunken screen; present() replaces it when given a
    // colour.
    view()->setBackgroundColor(ui::Color::black());
    view()->setAutoresizingMask(kDepthFlexibleSize);
}

ui::InterfaceOrientationMask ZQCDepthModalViewController::supportedInterfaceOrientations() const {
    return ui::InterfaceOrientations::Portrait;
}

void ZQCDepthModalViewController::present(const std::shared_ptr<ui::View>& view,
                                          const std::shared_ptr<ui::ViewController>& hostController,
                                          const std::optional<ui::Color>& backgroundColor, int32_t popupAnimationStyle,
                                          bool blur, int32_t modalPosition) {
    auto window = popupWindow();
    // Without a screen to shrink nothing is presented, so no cover can stay
    // over nothing.
    if (!view || !window || !window->rootViewController())
        return;
    // Held weakly, since the window owns this controller as its root and a strong pointer back
    // would form a cycle.
    window_ = window;
    if (backgroundColor)
        this->view()->setBackgroundColor(*backgroundColor);
    // Must be saved before the window's root is replaced below, and held strongly because the
    // window then lets go of it.
    windowsRootViewController_ = window->rootViewController();
    bool inController = hostController != nullptr;
    bool presented = false;
    if (inController) {
        window->setBackgroundColor(ui::Color::black());
        auto shown = hostController->presentedViewController();
        presented = shown != nullptr;
        // If the host already presents a screen, that one is on top, so it is shrunk instead.
        rootViewController_ = presented ? shown : hostController;
        auto content = rootViewController_->view();
        // Parent and frame have to be read before the view is moved, or there would be nothing to
        // put it back by.
        viewControllerParentView_ = content->superview();
        oriViewRect_ = content->frame();
    } else {
        // The saved parent stays empty on this route, so restoring only has to give the window its
        // root back.
        rootViewController_ = windowsRootViewController_;
    }
    auto rootView = rootViewController_->view();
    // Read before the transform is cleared below, because a frame depends on the transform.
    auto size = rootView->frame().size;
    if (!ui::Application::shared().isStatusBarHidden())
        rootView->layer().setCornerRadius(ui::Screen::main().idiom() == ui::UserInterfaceIdiom::Pad ? 6 : 4);

    // The screen's transform moves to the enclosing view, so the content keeps its orientation
    // while its own transform starts from identity for the scaling. restoreRootViewController()
    // hands it back.
    this->view()->setTransform(rootView->transform());
    rootView->setTransform(ui::AffineTransform::identity());
    rootView->setFrame({0, 0, size.width, size.height});
    this->view()->addSubview(rootView);
    // From here the window keeps this controller alive; the pointer from make() ends with the
    // calling statement.
    window->setRootViewController(sharedController());

    // The cover leaves the status bar uncovered and ends at the screen's
    // bottom edge, so a view placed on its bottom edge is seen whole.
    auto coverFrame = rootView->bounds();
    // A 320 by 568 screen gets a cover at y 20 with height 548. With a host controller the cover
    // fills the whole bounds.
    if (!inController) {
        coverFrame.origin.y += kStatusBarHeight;
        coverFrame.size.height -= kStatusBarHeight;
    }
    coverView_ = ui::View::create(coverFrame);
    coverView_->setAutoresizingMask(kDepthFlexibleSize);
    coverView_->setBackgroundColor(ui::Color::white(0, 0.5));
    // A sibling of the screen's view rather than a child, so the cover and popup do not shrink
    // with it.
    this->view()->insertSubviewAbove(coverView_, rootView);
    auto tap = ui::TapGestureRecognizer::create(base::weakFrom(static_cast<ui::ViewController&>(*this)),
                                                [this](ui::TapGestureRecognizer&) { handleCloseAction(); });
    tap->setDelegate(std::static_pointer_cast<ZQCDepthModalViewController>(sharedController()));
    coverView_->addGestureRecognizer(tap);

    if (blur) {
        // Taken before the blur view is added and before the shrinking starts, so it shows the
        // plain screen. Without a snapshot blurView_ stays null, which the animations check for.
        if (auto shot = ui::Renderer::snapshot(*rootView, 1)) {
            auto blurred = ui::Blur::opaqueBoxBlur(*shot, blurKernelForAmount(kBlurAmount), kBlurPasses);
            blurView_ = ui::ImageView::create(rootView->bounds());
            if (blurred)
                blurView_->setImage(ui::Image::create(std::move(*blurred), 1));
            blurView_->setAutoresizingMask(kDepthFlexibleSize);
            blurView_->setAlpha(0);
            // Placed inside the screen's view so that it shrinks along with it.
            rootView->addSubview(blurView_);
        }
    }

    // Animations move and scale this container, leaving the caller's view with its own transform.
    auto container = ui::View::create(view->frame());
    container->setAutoresizingMask(kDepthFlexibleMargins);
    container->addSubview(view);
    coverView_->addSubview(container);
    auto cover = coverView_->bounds();
    if (modalPosition != kPositionMiddle) {
        presentView_ = container;
        // Starts wholly below the cover: with height 548 and a view of 200 the centre is at 748,
        // so the top edge is at 648.
        presentView_->setCenter({cover.width() / 2, cover.height() + view->frame().height()});
        animatePresent(view, presented ? kStatusBarHeight : 0);
    } else {
        popupView_ = container;
        popupView_->setCenter({cover.width() / 2, cover.height() / 2});
        animatePopupWithStyle(popupAnimationStyle);
    }

    // The fade's starting value; the container is the cover's child and fades in with it.
    coverView_->setAlpha(0);
    // Clipping makes the corner radius cut the content and the blur as well.
    rootView->setClipsToBounds(true);
    ui::ViewAnimation::animate(kAnimationDuration, [this, rootView] {
        rootView->setTransform(ui::AffineTransform::scale(kContentScale, kContentScale));
        coverView_->setAlpha(1);
        if (blurView_)
            blurView_->setAlpha(1);
    });
}

void ZQCDepthModalViewController::animatePopupWithStyle(int32_t style) {
    double start = style == kPopupGrow ? 0.8 : style == kPopupShrink ? 1.5 : 1;
    popupView_->setTransform(ui::AffineTransform::scale(start, start));
    // Remembered so that closing returns the popup to its starting scale, 0.8 when it grew and 1.5
    // when it shrank.
    initialPopupTransform_ = popupView_->transform();
    if (style != kPopupGrow && style != kPopupShrink)
        return;
    ui::ViewAnimation::animate(kAnimationDuration,
                               [this] { popupView_->setTransform(ui::AffineTransform::identity()); });
}

void ZQCDepthModalViewController::animatePresent(const std::shared_ptr<ui::View>& view, double lift) {
    double width = coverView_->bounds().width();
    // Puts the view's bottom edge on the cover's, less the lift: 548 - 200 / 2 - 0 = 448, which
    // spans 348 to 548.
    double endY = coverView_->bounds().height() - view->frame().height() / 2 - lift;
    ui::ViewAnimation::animate(kAnimationDuration, [this, width, endY] { presentView_->setCenter({width / 2, endY}); });
}

bool ZQCDepthModalViewController::gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch& touch) {
    // Touches on the popup or its children report another view, so they do not close it.
    return touch.view() == coverView_;
}

void ZQCDepthModalViewController::handleCloseAction() {
    // Tested here as well as in dismissPopup(), since the notification is posted first and would
    // otherwise go out again on a second tap. Closing through dismiss() posts none.
    if (dismissing_)
        return;
    base::NotificationCenter::defaultCenter().post(kSendReplayFinishNotification);
    dismissPopup();
}

void ZQCDepthModalViewController::dismissPopup() {
    if (dismissing_)
        return;
    dismissing_ = true;
    auto rootView = rootViewController_->view();
    // Restoring the window's root drops the window's pointer to this controller; the copy captured
    // by the completion keeps it alive until that work is done.
    auto protector = sharedController();
    ui::ViewAnimation::animate(
        kAnimationDuration,
        [this, rootView] {
            coverView_->setAlpha(0);
            rootView->setTransform(ui::AffineTransform::identity());
            // Null for a popup at the bottom edge, which only fades out with the cover.
            if (popupView_)
                popupView_->setTransform(initialPopupTransform_);
            if (blurView_)
                blurView_->setAlpha(0);
        },
        [protector, this, rootView](bool) {
            rootView->setClipsToBounds(false);
            if (blurView_) {
                blurView_->removeFromSuperview();
                blurView_.reset();
            }
            restoreRootViewController();
            rootView->layer().setCornerRadius(0);
        });
}

void ZQCDepthModalViewController::restoreRootViewController() {
    auto rootView = rootViewController_->view();
    // Detached first, so the view is free to go back under its earlier owner.
    rootView->removeFromSuperview();
    rootView->setTransform(view()->transform());
    if (auto window = window_.lock()) {
        // Another root set in the meantime is left in place.
        if (window->rootViewController().get() == this)
            window->setRootViewController(windowsRootViewController_);
    }
    // Set only when a host controller was given; if that parent is gone, the view is not attached
    // again.
    if (auto parent = viewControllerParentView_.lock()) {
        parent->addSubview(rootView);
        rootView->setFrame(oriViewRect_);
    }
}
