// Opening the photo browser out of the tapped view, and closing it: Done,
// a single tap, pan-to-dismiss and the flight back onto the tapped view.
#include "app/widgets/ZQCZoomingPhotoBrowser.h"

#include "app/widgets/ZQCBrowserPhoto.h"
#include "app/widgets/ZQCPhotoZoomingScrollView.h"

#include "platform/base/Timer.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/image/Renderer.h"
#include "platform/ui/view/PanGestureRecognizer.h"
#include "platform/ui/view/Screen.h"
#include "platform/ui/view/Window.h"

#include <cmath>

namespace {

// Runs the browser's entrance and exit. Each flight animates a temporary image view and backdrop
// on the window, while the browser's own view stays invisible until the opening lands and is
// hidden again when the closing starts. The opening records the sender view's window frame and its
// own image view, and the closing flight reads both back, so it relies on an opening having run.
// Done goes through a short timer to finishDone(), which picks the flight or a plain dismissal. A
// long enough drag reaches the same flight directly, or throws the page off screen and then takes
// the Done route.
constexpr double kDoneRotationDuration = 0.2;

// A screen-sized backdrop and the picture flying over it, both on the
// window when there is one.
struct BrowserFlight {
    std::shared_ptr<ui::View> fade;
    std::shared_ptr<ui::ImageView> flying;
};

// The backdrop is added before the picture, so the picture lies on top. Without a window both
// views are still created and returned, so callers animate and remove them the same way. The
// caller must remove them when its flight ends.
BrowserFlight startBrowserFlight(const std::shared_ptr<ui::Window>& window, const ui::Color& fadeColour,
                                 std::shared_ptr<const ui::Image> picture, const ui::Rect& frame,
                                 const ui::Color& background) {
    auto screen = ui::Screen::main().bounds().size;
    auto fade = ui::View::create({0, 0, screen.width, screen.height});
    fade->setBackgroundColor(fadeColour);
    auto flying = ui::ImageView::create(frame);
    flying->setImage(std::move(picture));
    // Aspect fill covers the whole frame even where its proportions differ from the picture's, and
    // clipping cuts off what would stick out during the flight.
    flying->setClipsToBounds(true);
    flying->setContentMode(ui::ContentMode::ScaleAspectFill);
    flying->setBackgroundColor(background);
    if (window) {
        window->addSubview(fade);
        window->addSubview(flying);
    }
    return {fade, flying};
}

} // namespace

void ZQCZoomingPhotoBrowser::setOriginImage(std::shared_ptr<const ui::Image> image, ui::Size size) {
    originImage_ = std::move(image);
    originImageSize_ = size;
}

// Must be set before performPresentAnimation(), which checks these values once to choose the kind
// of opening.
void ZQCZoomingPhotoBrowser::setCachedImage(bool shouldLoadFromCache, std::shared_ptr<const ui::Image> image,
                                            ui::Size size) {
    shouldLoadFromCache_ = shouldLoadFromCache;
    cachedImage_ = std::move(image);
    cachedImageSize_ = size;
}

// The origin image and its size are required too, although the cached opening flies only the
// cached picture. One missing image or empty size selects the ordinary opening.
bool ZQCZoomingPhotoBrowser::hasCachedImageCondition() const {
    return shouldLoadFromCache_ && originImage_ && originImageSize_ != ui::Size() && cachedImage_ &&
           cachedImageSize_ != ui::Size();
}

ui::Color ZQCZoomingPhotoBrowser::browserColor(double alpha) const {
    return useWhiteBackgroundColor_ ? ui::Color::white(1, alpha) : ui::Color::rgba(0, 0, 0, alpha);
}

// The opening stores its window here weakly, so the closing uses the same one while it lives.
// Otherwise the key window is used, which may be null.
std::shared_ptr<ui::Window> ZQCZoomingPhotoBrowser::applicationWindow() const {
    if (auto window = applicationWindow_.lock())
        return window;
    return ui::Application::shared().keyWindow();
}

ui::Rect ZQCZoomingPhotoBrowser::senderFrameInWindow() const {
    // A view's frame is in its superview's coordinates, so the superview does the conversion. A
    // sender view that has been taken out of its hierarchy gives an empty rectangle.
    return senderView_ && senderView_->superview()
               ? senderView_->superview()->convertRectToView(senderView_->frame(), nullptr)
               : ui::Rect();
}

// The completion flag is ignored, so an interrupted animation still runs its cleanup. The plain
// path calls `finish` unchecked, so it must not be empty; animateView() does accept an empty one.
void ZQCZoomingPhotoBrowser::flyTo(const std::shared_ptr<ui::View>& flying, const ui::Rect& target,
                                   std::function<void()> finish) {
    if (usePopAnimation_)
        animateView(flying, target, std::move(finish));
    else
        ui::ViewAnimation::animate(
            animationDuration_, [flying, target] { flying->setFrame(target); },
            [finish = std::move(finish)](bool) { finish(); });
}

// MARK: - Opening

std::shared_ptr<const ui::Image>
ZQCZoomingPhotoBrowser::rotateImageToCurrentOrientation(std::shared_ptr<const ui::Image> image) {
    if (!image)
        return image;
    switch (ui::Application::shared().statusBarOrientation()) {
    case ui::InterfaceOrientation::LandscapeLeft:
        // The bitmap itself stays as it is; only the orientation attached to the new image
        // changes.
        return ui::Image::create(image->bitmap(), 1, ui::ImageOrientation::left);
    case ui::InterfaceOrientation::LandscapeRight:
        return ui::Image::create(image->bitmap(), 1, ui::ImageOrientation::right);
    default:
        return image;
    }
}

std::shared_ptr<const ui::Image> ZQCZoomingPhotoBrowser::getImageFromView(const ui::View& view) {
    // The snapshot and the image made from it must use the same scale, here 2, or the image's size
    // in points would no longer match the view's.
    auto bitmap = ui::Renderer::snapshot(view, 2);
    if (!bitmap)
        return nullptr;
    return ui::Image::create(std::move(*bitmap), 2);
}

void ZQCZoomingPhotoBrowser::animateView(const std::shared_ptr<ui::View>& view, const ui::Rect& frame,
                                         std::function<void()> completion) {
    ui::ViewAnimation::animate(
        kSpringDuration, 0, kSpringDamping, 0, 0, [view, frame] { view->setFrame(frame); },
        [completion = std::move(completion)](bool) {
            if (completion)
                completion();
        });
}

void ZQCZoomingPhotoBrowser::performPresentAnimation() {
    if (hasCachedImageCondition()) {
        performCachedImagePresentAnimation();
        return;
    }
    auto window = applicationWindow();
    applicationWindow_ = window;
    view()->setAlpha(0);
    // An explicit scale image wins over a snapshot of the sender view. The snapshot has to be
    // taken before the sender view is hidden below.
    auto picture = scaleImage_ ? scaleImage_ : (senderView_ ? getImageFromView(*senderView_) : nullptr);
    picture = rotateImageToCurrentOrientation(picture);
    senderViewOriginalFrame_ = senderFrameInWindow();
    // Black at once whatever the background colour; it does not fade in.
    auto flight = startBrowserFlight(window, ui::Color::black(), picture, senderViewOriginalFrame_, browserColor());
    auto fade = flight.fade;
    auto flying = flight.flying;
    if (senderView_)
        senderView_->setHidden(true);
    // Kept after the flight removes it from the window, because its final frame is where the
    // closing flight starts.
    resizeImageViewForAnimation_ = flying;

    auto screen = ui::Screen::main().bounds().size;
    ui::Size size = picture ? picture->size() : ui::Size();
    // The picture at the full screen width, centred.
    float factor = picture && size.width > 0 ? static_cast<float>(size.width / screen.width) : 1.0f;
    // For example, a 750 x 1000 picture on a 375 x 667 screen gives factor 2 and a 375 x 500
    // target at y = 333.5 - 250 = 83.5. Without a picture the target is an empty rectangle at the
    // screen's centre.
    ui::Rect target{screen.width / 2 - size.width / factor / 2, screen.height / 2 - size.height / factor / 2,
                    size.width / factor, size.height / factor};
    if (useLoadingAnimation_ && picture)
        target = generateSuitableThumbImageFrame({0, 0, size.width, size.height});

    std::weak_ptr<ZQCZoomingPhotoBrowser> weak = base::sharedFrom(*this);
    // The views are captured strongly and the browser weakly, so both leave the window even if the
    // browser is gone by then.
    auto finish = [weak, fade, flying] {
        if (auto self = weak.lock()) {
            self->view()->setAlpha(1);
            flying->setBackgroundColor(self->browserColor());
        }
        fade->removeFromSuperview();
        flying->removeFromSuperview();
    };
    flyTo(flying, target, finish);
}

void ZQCZoomingPhotoBrowser::performCachedImagePresentAnimation() {
    auto window = applicationWindow();
    applicationWindow_ = window;
    view()->setAlpha(0);
    senderViewOriginalFrame_ = senderFrameInWindow();
    auto flight =
        startBrowserFlight(window, ui::Color::clear(), cachedImage_, senderViewOriginalFrame_, browserColor());
    auto fade = flight.fade;
    auto flying = flight.flying;
    resizeImageViewForAnimation_ = flying;
    // Stays set for the whole flight and is cleared just before reloadData() in the completion
    // below.
    awaitingCachedOpening_ = true;
    auto colour = browserColor();
    // This backdrop starts clear and fades to the browser's colour alongside the flight, unlike
    // the one in the ordinary opening.
    ui::ViewAnimation::animate(animationDuration_, [fade, colour] { fade->setBackgroundColor(colour); });

    auto target = generateSuitableImageFrame({0, 0, cachedImageSize_.width, cachedImageSize_.height});
    std::weak_ptr<ZQCZoomingPhotoBrowser> weak = base::sharedFrom(*this);
    auto finish = [weak, fade, flying] {
        fade->removeFromSuperview();
        flying->removeFromSuperview();
        auto self = weak.lock();
        if (!self)
            return;
        self->view()->setAlpha(1);
        flying->setBackgroundColor(self->browserColor());
        // The pages are built only now.
        self->awaitingCachedOpening_ = false;
        self->reloadData();
    };
    flyTo(flying, target, finish);
}

// MARK: - Closing

void ZQCZoomingPhotoBrowser::performCloseAnimationWithScrollView(
    const std::shared_ptr<ZQCPhotoZoomingScrollView>& page) {
    auto window = applicationWindow();
    auto pageFrame = page->frame();
    // The backdrop takes over at the dimming the drag had reached: a page 600 points high moved by
    // 150 gives 1 - 150 / 600 = 0.75. A page that was not dragged gives 1.
    float alpha = 1 - std::fabs(static_cast<float>(pageFrame.y())) / static_cast<float>(pageFrame.height());
    auto photo = page->photo();
    auto picture = photo ? photo->underlyingImage() : nullptr;
    auto start = resizeImageViewForAnimation_ ? resizeImageViewForAnimation_->frame() : ui::Rect();
    auto flight = startBrowserFlight(window, browserColor(), picture, start, ui::Color::clear());
    auto fade = flight.fade;
    auto flying = flight.flying;
    fade->setAlpha(alpha);
    // From here the backdrop and the flying picture stand in for the browser's own view.
    view()->setHidden(true);
    auto senderImage = std::dynamic_pointer_cast<ui::ImageView>(senderView_);
    // The sender view gets the full picture while still covered, so what appears when the flight
    // lands matches what flew. A sender that is not an image view keeps its content.
    if (senderImage && picture && photo->imageLoadSucceed())
        senderImage->setImage(picture);

    auto root = view();
    ui::ViewAnimation::animate(animationDuration_, [fade, root] {
        fade->setAlpha(0);
        root->setBackgroundColor(ui::Color::clear());
    });
    std::weak_ptr<ZQCZoomingPhotoBrowser> weak = base::sharedFrom(*this);
    auto finish = [weak, fade, flying] {
        fade->removeFromSuperview();
        flying->removeFromSuperview();
        auto self = weak.lock();
        if (!self)
            return;
        // The sender view is shown again before its reference is dropped. The dismissal then runs
        // without animation, as the flight has already been the visible transition.
        if (self->senderView_)
            self->senderView_->setHidden(false);
        self->senderView_.reset();
        self->scaleImage_.reset();
        self->prepareForClosePhotoBrowser();
        self->dismissPhotoBrowserAnimated(false);
    };
    flyTo(flying, senderViewOriginalFrame_, finish);
}

// Can be called more than once: the timer is dropped after being invalidated, and the view is not
// loaded just to remove a gesture.
void ZQCZoomingPhotoBrowser::prepareForClosePhotoBrowser() {
    if (panGesture_ && isViewLoaded())
        view()->removeGestureRecognizer(panGesture_);
    if (closeTimer_)
        closeTimer_->invalidate();
    closeTimer_.reset();
}

void ZQCZoomingPhotoBrowser::dismissPhotoBrowserAnimated(bool animated) {
    // Holds the browser through the delegate and subclass calls, either of which might release the
    // last other reference to it.
    auto protector = base::sharedFrom(*this);
    if (delegate_)
        delegate_->willDismissAtPageIndex(*this, currentPageIndex_);
    photoBrowserWillDismiss();
    std::weak_ptr<ZQCZoomingPhotoBrowser> weak = protector;
    // The completion holds the browser weakly, so didDismissAtPageIndex is skipped if the browser
    // has been destroyed by then.
    dismissViewController(animated, [weak] {
        auto self = weak.lock();
        if (self && self->delegate_)
            self->delegate_->didDismissAtPageIndex(*self, self->currentPageIndex_);
    });
}

void ZQCZoomingPhotoBrowser::doneButtonPressed() {
    ui::Application::shared().setStatusBarHidden(false);
    // The interface turns back to portrait first.
    ui::Application::shared().setStatusBarOrientation(ui::InterfaceOrientation::Portrait, true);
    // Pressing Done again replaces the pending timer, so the wait starts over and finishDone()
    // runs once.
    if (closeTimer_)
        closeTimer_->invalidate();
    closeTimer_ = base::Timer::scheduled(kDoneRotationDuration, false, [weak = base::weakFrom(*this)](base::Timer&) {
        if (auto self = weak.lock())
            self->finishDone();
    });
}

void ZQCZoomingPhotoBrowser::finishDone() {
    closeTimer_.reset();
    auto page = pageDisplayedAtIndex(currentPageIndex_);
    auto photo = page ? page->photo() : nullptr;
    // The sender view stands for the initial photo only, so flying back is right only while that
    // page is current and its picture has loaded. Otherwise the sender view is shown again and the
    // browser is dismissed with the usual animation.
    if (senderView_ && static_cast<int64_t>(currentPageIndex_) == initialPageIndex_ && photo &&
        photo->imageLoadSucceed()) {
        performCloseAnimationWithScrollView(page);
        return;
    }
    if (senderView_)
        senderView_->setHidden(false);
    prepareForClosePhotoBrowser();
    dismissPhotoBrowserAnimated(true);
}

// MARK: - Pan to dismiss

void ZQCZoomingPhotoBrowser::panGestureRecognized(ui::PanGestureRecognizer& pan) {
    auto page = pageDisplayedAtIndex(currentPageIndex_);
    if (!page)
        return;
    auto root = view();
    float height = static_cast<float>(page->frame().height());
    float half = height / 2;
    auto translation = pan.translationInView(root.get());
    auto state = pan.state();
    if (state == ui::GestureRecognizerState::Began) {
        // The centre at the start of the drag is the base for later callbacks, which add the whole
        // translation to it. Only y follows the finger; x stays fixed.
        panStartX_ = static_cast<float>(page->center().x);
        panStartY_ = static_cast<float>(page->center().y);
        if (senderView_ && static_cast<int64_t>(currentPageIndex_) == initialPageIndex_)
            senderView_->setHidden(true);
        isdraggingPhoto_ = true;
    }
    float centreY = panStartY_ + static_cast<float>(translation.y);
    page->setCenter({panStartX_, centreY});
    // With a page 600 points high, half is 300; a centre at 390 gives 1 - 90 / 600 = 0.85.
    float alpha = 1 - std::fabs(centreY - half) / height;
    root->setOpaque(true);
    root->setBackgroundColor(browserColor(alpha));

    // A cancelled drag springs back like a short one, so the page never
    // stays where the finger left it.
    bool ended = state == ui::GestureRecognizerState::Ended;
    if (!ended && state != ui::GestureRecognizerState::Cancelled)
        return;
    // The distance is measured from the page's resting centre and the comparison is strict: with
    // half at 300, a release at 340 springs back and one at 341 closes. Speed plays no part.
    if (ended && (centreY > half + kCloseDragThreshold || centreY < half - kCloseDragThreshold)) {
        if (senderView_ && static_cast<int64_t>(currentPageIndex_) == initialPageIndex_) {
            ui::Application::shared().setStatusBarHidden(false);
            performCloseAnimationWithScrollView(page);
            return;
        }
        auto window = applicationWindow();
        double windowHeight = window ? window->bounds().height() : ui::Screen::main().bounds().height();
        // More than 40 points are already certain here, so the 30 only tells down from up. In a
        // 667-point window with a page of equal height, the centre goes to 1334 or to -333.5, both
        // fully off screen.
        double finalY = centreY > half + 30 ? 2 * windowHeight : -half;
        ui::Point away{panStartX_, finalY};
        ui::ViewAnimation::animate(kThrowDuration, 0, ui::AnimationOption::CurveEaseIn, [page, root, away] {
            page->setCenter(away);
            root->setBackgroundColor(ui::Color::clear());
        });
        if (closeTimer_)
            closeTimer_->invalidate();
        // Fires when the throw should be over, and doneButtonPressed() then adds its own 0.2 s
        // wait, so the dismissal begins about 0.55 s after release.
        closeTimer_ = base::Timer::scheduled(kThrowDuration, false, [weak = base::weakFrom(*this)](base::Timer&) {
            if (auto self = weak.lock())
                self->doneButtonPressed();
        });
        return;
    }
    isdraggingPhoto_ = false;
    root->setBackgroundColor(browserColor());
    // A faster release lengthens the return slightly: 1000 points per second gives 350 * 0.0002 +
    // 0.2 = 0.27 s, and a release at rest takes 0.2 s.
    double velocity = 0.35 * pan.velocityInView(root.get()).y;
    double duration = std::fabs(velocity) * 0.0002 + 0.2;
    ui::Point home{panStartX_, half};
    ui::ViewAnimation::animate(duration, 0, ui::AnimationOption::CurveEaseOut, [page, home] { page->setCenter(home); });
}
