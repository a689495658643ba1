/*
 * Shows one picture in a zooming scroll view. The display methods size the picture view from the
 * picture's size and the orientation, and layoutSubviews then centres it. Taps on the picture and
 * on the background end in the same two handlers: a single tap schedules the viewer's close, a
 * double tap cancels it and then changes the zoom. canSave_ follows what is displayed and decides
 * whether a long press opens the save sheet. build has to run before layout or display, as those
 * use the child views unchecked.
 */
#include "app/photos/ZQCZoomingScrollView.h"

#include "app/media/ZQCGifImageView.h"
#include "app/photos/ZQCImageSaveManager.h"
#include "app/photos/ZQCPhotoBrowserBaseView.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/Resizing.h"
#include "app/utils/ZQCWindowSize.h"
#include "app/widgets/ZQCProgressHUD.h"
#include "app/widgets/ZQCWidgetCategories.h"

#include "mxp/ui/Hardware.h"
#include "mxp/ui/Resolutions.h"

#include "platform/base/RunLoop.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/view/LongPressGestureRecognizer.h"
#include "platform/ui/view/Touch.h"
#include "platform/ui/view/Window.h"

#include <cmath>

namespace {

bool pageIsLandscape(ui::InterfaceOrientation orientation) {
    return orientation == ui::InterfaceOrientation::LandscapeLeft ||
           orientation == ui::InterfaceOrientation::LandscapeRight;
}

// The close a single tap schedules, keyed by the viewer it is aimed at.
constexpr const char* kPageDismissPerform = "onDismiss";

} // namespace

// build hands out shared and weak handles to the page, and these need a shared_ptr that already
// owns it, so it runs here and not in the constructor. The browser is kept weakly, so a page does
// not keep its viewer alive.
std::shared_ptr<ZQCZoomingScrollView>
ZQCZoomingScrollView::initWithFrame(const ui::Rect& frame, const std::shared_ptr<ZQCPhotoBrowserBaseView>& browser) {
    auto page = finishCreating(std::shared_ptr<ZQCZoomingScrollView>(new ZQCZoomingScrollView(frame)));
    page->photoBrowser_ = browser;
    page->build();
    return page;
}

void ZQCZoomingScrollView::build() {
    const auto frame = this->frame();
    tapView_ = ZQCTapDetectingView::create(frame);
    tapView_->setBackgroundColor(ui::Color::black());
    tapView_->setTapDelegate(std::weak_ptr<TapDetectingViewDelegate>(base::sharedFrom(*this)));
    // Added before the picture, so it lies behind it and receives the taps that land beside the
    // picture.
    addSubview(tapView_);

    photoImageView_ = ZQCTapDetectingImageView::create();
    photoImageView_->setBackgroundColor(ui::Color::black());
    photoImageView_->setTapDelegate(std::weak_ptr<TapDetectingImageViewDelegate>(base::sharedFrom(*this)));
    // The page owns the picture view, which holds the recognizer. A strong capture in its handler
    // would close that circle and the page would never be freed.
    auto weak = base::weakFrom(*this);
    photoImageView_->addGestureRecognizer(
        ui::LongPressGestureRecognizer::create(weak, [weak](ui::LongPressGestureRecognizer& recognizer) {
            if (auto self = weak.lock())
                self->saveImage(recognizer);
        }));
    addSubview(photoImageView_);

    spinner_ = ui::ActivityIndicatorView::create(ui::ActivityIndicatorViewStyle::WhiteLarge);
    spinner_->setHidesWhenStopped(true);
    spinner_->setFrame({0, 0, kSpinnerSide, kSpinnerSide});
    // Four flexible margins keep the spinner in the middle when the page changes size.
    spinner_->setAutoresizingMask(ui::Autoresizing::FlexibleLeftMargin | ui::Autoresizing::FlexibleRightMargin |
                                  ui::Autoresizing::FlexibleTopMargin | ui::Autoresizing::FlexibleBottomMargin);
    // Rounded down to whole points: a page 375 wide puts the centre at 187, not 187.5.
    spinner_->setCenter({std::floor(frame.size.width / 2), std::floor(frame.size.height / 2)});
    addSubview(spinner_);

    ui::ScrollView::setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(base::sharedFrom(*this)));
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
    setDecelerationRate(kDecelerationRateFast);
    setMaximumZoomScale(kMaximumZoomScale);
    setMinimumZoomScale(kMinimumZoomScale);
    setZoomScale(1.0);
}

ZQCZoomingScrollView::~ZQCZoomingScrollView() {
    if (actionSheet_) {
        // Cleared before the dismissal below, so that closing the sheet cannot call back into a
        // page that is being destroyed.
        actionSheet_->setDelegate({});
        if (actionSheet_->isVisible())
            actionSheet_->dismissWithClickedButtonIndex(actionSheet_->cancelButtonIndex(), false);
    }
    // The accessors share these views, so either may outlive the page; it must not go on reporting
    // taps to it.
    if (tapView_)
        tapView_->setTapDelegate({});
    if (photoImageView_)
        photoImageView_->setTapDelegate({});
}

ui::InterfaceOrientation ZQCZoomingScrollView::currentOrientation() const {
    return ui::Application::shared().statusBarOrientation();
}

// Sizes are chosen upright and swapped for landscape: resolution 7 gives 414 × 736, or 736 × 414
// on its side. `width` counts only in the default case, where the height is 568 for resolution 3
// and 480 for the rest.
ui::Size ZQCZoomingScrollView::sizeWithOrientation(ui::InterfaceOrientation orientation, uint32_t resolution,
                                                   double width) {
    ui::Size portrait;
    switch (resolution) {
    case 6:
    case 9:
        portrait = {375, 667};
        break;
    case 7:
        portrait = {414, 736};
        break;
    case 4:
    case 5:
        portrait = {768, 1024};
        break;
    default:
        portrait = {width, resolution == 3 ? 568.0 : 480.0};
        break;
    }
    return pageIsLandscape(orientation) ? ui::Size{portrait.height, portrait.width} : portrait;
}

// Platforms 2 and 3 take the window's width, others the device resolution's. The choice has no
// effect for resolutions 4 to 7 and 9, whose sizes are fixed.
ui::Size ZQCZoomingScrollView::sizeWithOrientation(ui::InterfaceOrientation orientation) const {
    const auto platform = Hardware::zqcPlatformType();
    const double width = platform == 2 || platform == 3
                             ? static_cast<double>(getZQCWindowWidth())
                             : static_cast<double>(Resolutions::currentDeviceResolutionWidth());
    return sizeWithOrientation(orientation, Resolutions::resolution(), width);
}

ui::Size ZQCZoomingScrollView::displaySize(ui::Size pixels, ui::InterfaceOrientation orientation) const {
    return Resizing::targetSizeWithImageSize(pixels, orientation);
}

// A side shorter than the page is centred; a side at least as long starts at 0, so scrolling
// reaches its edge. A picture of 375 × 200 on a 375 × 667 page gets x = 0 and y = floor(467 / 2) =
// 233.
void ZQCZoomingScrollView::layoutSubviews() {
    ui::ScrollView::layoutSubviews();
    const auto page = sizeWithCurrentOrientation();
    tapView_->setFrame({{0, 0}, page});
    auto frame = photoImageView_->frame();
    frame.origin.x = frame.size.width < page.width ? std::floor((page.width - frame.size.width) / 2) : 0;
    frame.origin.y = frame.size.height < page.height ? std::floor((page.height - frame.size.height) / 2) : 0;
    // Set only when the position changes, so a repeated layout pass leaves the picture view alone.
    if (frame != photoImageView_->frame())
        photoImageView_->setFrame(frame);
}

// Neither sets the image nor takes out an earlier animation; the caller does the first, and
// removeGifView the second.
void ZQCZoomingScrollView::displayImageWithSize(ui::Size size, bool animated) {
    disPlayErrorImage_ = false;
    // Kept so that a rotation can work out the shown size again without the picture.
    currentImgSize_ = size;
    setBackgroundColor(ui::Color::black());
    const auto shown = displaySize(size, currentOrientation());
    setContentSize(shown);
    photoImageView_->setFrame({{0, 0}, shown});
    setNeedsLayout();
    if (animated)
        stopAnimating();
    canSave_ = true;
}

void ZQCZoomingScrollView::displayGifWithData(std::span<const uint8_t> data, ui::Size size, bool) {
    disPlayErrorImage_ = false;
    currentImgSize_ = size;
    const auto shown = displaySize(size, currentOrientation());
    setContentSize(shown);
    photoImageView_->setFrame({{0, 0}, shown});
    setNeedsLayout();
    // The previous animation leaves first, or it would stay in the picture view beneath the new
    // one.
    if (gifImageView_)
        gifImageView_->removeFromSuperview();
    gifImageView_ = ZQCGifImageView::getZQCGifImageViewWithContentData(data, photoImageView_->bounds());
    if (gifImageView_) {
        if (size.width == 0 && size.height == 0)
            photoImageView_->setFrame(gifImageView_->frame());
        photoImageView_->addSubview(gifImageView_);
    }
    // Clears the still picture under the animation. The missing image is also how the save sheet
    // recognises an animation: canSave_ is set here too, so the sheet opens, and its save button
    // then shows kGifNotSavedText.
    photoImageView_->setImage(nullptr);
    stopAnimating();
    canSave_ = true;
}

void ZQCZoomingScrollView::displayImageFailure() {
    // Keeps a long press from offering the failure picture for saving.
    canSave_ = false;
    disPlayErrorImage_ = true;
    photoImageView_->setFrame({{0, 0}, displaySize({kFailureSide, kFailureSide}, currentOrientation())});
    photoImageView_->setImage(ZQCSkinImage::imageForKey(kFailureImage));
    setNeedsLayout();
    stopAnimating();
}

void ZQCZoomingScrollView::startAnimating() {
    SafeAnimation::safeStartAnimating(*spinner_);
}

void ZQCZoomingScrollView::stopAnimating() {
    SafeAnimation::safeStopAnimating(*spinner_);
}

void ZQCZoomingScrollView::removeGifView() {
    if (gifImageView_)
        gifImageView_->removeFromSuperview();
}

void ZQCZoomingScrollView::resetZoom() {
    setMaximumZoomScale(kMaximumZoomScale);
    setMinimumZoomScale(kMinimumZoomScale);
    // The scale comes back to 1 whether or not the page zooms now.
    const bool zooms = canZoom_;
    // viewForZooming returns no view while canZoom_ is false, so the flag is raised for the change
    // of scale and then put back.
    canZoom_ = true;
    setZoomScale(1.0);
    canZoom_ = zooms;
}

// The picture, the animation view and currentImgSize_ stay as they were until the viewer gives the
// page something new to show.
void ZQCZoomingScrollView::prepareForReuse() {
    canSave_ = false;
    resetZoom();
}

void ZQCZoomingScrollView::adjustFrameWhenRotateToOrientation(ui::InterfaceOrientation orientation) {
    const auto from = currentOrientation();
    // Turning from one landscape side to the other leaves the page size as it is. An unchanged
    // orientation is let through on purpose, so a call that arrives once the status bar has
    // already turned still resizes the page.
    if (pageIsLandscape(from) && pageIsLandscape(orientation) && from != orientation)
        return;
    const auto shown = displaySize(currentImgSize_, orientation);
    photoImageView_->setFrame({photoImageView_->frame().origin, shown});
    // The animation is a child of the picture view, so its origin comes from that view's bounds,
    // not from its frame.
    if (gifImageView_)
        gifImageView_->setFrame({photoImageView_->bounds().origin, shown});
    tapView_->setFrame({{0, 0}, sizeWithOrientation(orientation)});
    setNeedsLayout();
}

// canExit_ holds back only the close; a double tap still zooms when it is false.
void ZQCZoomingScrollView::singleTapDetected(ZQCTapDetectingImageView& view, const ui::Touch& touch) {
    if (canExit_)
        handleSingleTap(touch.locationInView(&view));
}

void ZQCZoomingScrollView::singleTapDetected(ZQCTapDetectingView& view, const ui::Touch& touch) {
    if (canExit_)
        handleSingleTap(touch.locationInView(&view));
}

void ZQCZoomingScrollView::doubleTapDetected(ZQCTapDetectingImageView& view, const ui::Touch& touch) {
    handleDoubleTap(touch.locationInView(&view));
}

void ZQCZoomingScrollView::doubleTapDetected(ZQCTapDetectingView& view, const ui::Touch& touch) {
    handleDoubleTap(touch.locationInView(&view));
}

void ZQCZoomingScrollView::handleSingleTap(ui::Point) {
    auto browser = photoBrowser();
    if (!browser)
        return;
    // The viewer may go away during the delay, so the task holds it weakly and then does nothing.
    std::weak_ptr<ZQCPhotoBrowserBaseView> weak = browser;
    // The key carries the viewer's address, which is what handleDoubleTap cancels by.
    base::RunLoop::main().performAfter(base::PerformKey(browser.get(), kPageDismissPerform), kCloseDelay, [weak] {
        if (auto target = weak.lock())
            target->onDismiss();
    });
}

void ZQCZoomingScrollView::handleDoubleTap(ui::Point point) {
    // The close the first tap of the two scheduled does not happen.
    if (auto browser = photoBrowser())
        base::RunLoop::main().cancelPerforms(browser.get());
    // Checked after the cancel, so on a page that does not zoom a double tap neither closes the
    // viewer nor changes the scale.
    if (!canZoom_)
        return;
    // Only the exact maximum zooms out; a page pinched to 1.5 goes on to 2.
    if (zoomScale() == maximumZoomScale()) {
        setZoomScale(minimumZoomScale());
        return;
    }
    // Zooming to the 1 × 1 rectangle at the point: the maximum scale, the
    // point as near the middle as the content allows.
    setZoomScale(maximumZoomScale());
    // With a 375 × 667 page, content of 750 × 800 at scale 2 and a tap at (300, 100), x = 600 −
    // 187.5 = 412.5 is cut to 750 − 375 = 375, and y = 200 − 333.5 is raised to 0. The inner max
    // keeps the upper bound from going below 0 when the content is smaller than the page, as
    // std::clamp needs ordered bounds.
    const auto size = bounds().size;
    const auto content = contentSize();
    const double x = std::clamp(point.x * zoomScale() - size.width / 2, 0.0, std::max(0.0, content.width - size.width));
    const double y =
        std::clamp(point.y * zoomScale() - size.height / 2, 0.0, std::max(0.0, content.height - size.height));
    setContentOffset({x, y});
}

// A long press passes through several states; acting on Began alone opens the sheet once per
// press.
void ZQCZoomingScrollView::saveImage(ui::GestureRecognizer& recognizer) {
    if (recognizer.state() != ui::GestureRecognizerState::Began || !canSave_)
        return;
    // Made on the first long press and reused for later ones.
    if (!actionSheet_)
        actionSheet_ = ui::ActionSheet::create("", std::weak_ptr<ui::ActionSheetDelegate>(base::sharedFrom(*this)),
                                               kCancelTitle, "", {kSaveTitle});
    auto window = ui::Application::shared().keyWindow();
    if (!window || window->subviews().empty())
        return;
    // The last subview is the frontmost, so the sheet appears above whatever the window shows.
    ZQCSafe::safeShowInView(*actionSheet_, window->subviews().back());
}

// Index 0 saves; every other index, cancel included, ends here. The picture is read now, not when
// the sheet opened, so what is saved is what the page holds at the click.
void ZQCZoomingScrollView::actionSheetClickedButtonAtIndex(ui::ActionSheet&, long buttonIndex) {
    if (buttonIndex != 0)
        return;
    if (auto picture = photoImageView_->image())
        ZQCImageSaveManager::sharedInstance().saveImage(picture, true);
    else
        ZQCProgressHUD::showErrorWithStatus(kGifNotSavedText);
}

// Returning no view is how the page refuses to zoom: the scroll view then has nothing to scale.
std::shared_ptr<ui::View> ZQCZoomingScrollView::viewForZooming(ui::ScrollView&) {
    return canZoom_ ? photoImageView_ : nullptr;
}
