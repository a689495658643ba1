/*
 * Shows one photo of the browser in a zoomable page. setPhoto() leads to displayImage(), which
 * asks the browser for the picture, lays it out at its natural size and has
 * setMaxMinZoomScalesForCurrentBounds() fit it to the page; without a picture the page shows its
 * ring. layoutSubviews() centres picture and ring, and runs again after a zoom through didZoom().
 * Taps on the picture and on the background meet in handleSingleTap() and handleDoubleTap(). The
 * browser is held weakly, so each use locks it first and copes with its absence.
 */
#include "app/widgets/ZQCPhotoZoomingScrollView.h"

#include "app/widgets/ZQCBrowserPhoto.h"
#include "app/widgets/ZQCZoomingPhotoBrowser.h"

#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/view/GestureRecognizer.h"
#include "platform/ui/view/Touch.h"
#include "platform/ui/view/Screen.h"

#include <algorithm>
#include <cmath>

std::shared_ptr<ZQCPhotoZoomingScrollView>
ZQCPhotoZoomingScrollView::create(const std::shared_ptr<ZQCZoomingPhotoBrowser>& browser) {
    // build() takes pointers to the page through sharedFrom(), which needs an owner to exist, so
    // it runs here and not in the constructor.
    auto page = finishCreating(std::shared_ptr<ZQCPhotoZoomingScrollView>(new ZQCPhotoZoomingScrollView({})));
    // Set before build(), which reads the ring's colour from the browser.
    page->browser_ = browser;
    page->build();
    return page;
}

void ZQCPhotoZoomingScrollView::build() {
    constexpr auto kFlexibleSize = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    tapView_ = ZQCPhotoTapDetectingView::create(bounds());
    tapView_->setTapDelegate(std::weak_ptr<ZQCPhotoTapDetectingViewDelegate>(base::sharedFrom(*this)));
    tapView_->setAutoresizingMask(kFlexibleSize);
    tapView_->setBackgroundColor(ui::Color::clear());
    addSubview(tapView_);
    thumbnailImageView_ = ui::ImageView::create();
    thumbnailImageView_->setBackgroundColor(ui::Color::clear());
    addSubview(thumbnailImageView_);
    photoImageView_ = ZQCPhotoTapDetectingImageView::create();
    photoImageView_->setTapDelegate(std::weak_ptr<ZQCPhotoTapDetectingImageViewDelegate>(base::sharedFrom(*this)));
    photoImageView_->setBackgroundColor(ui::Color::clear());
    addSubview(photoImageView_);

    // A ring in the track colour; the page is centred on the screen until
    // layout centres it on the picture.
    auto screen = ui::Screen::main().bounds().size;
    auto browser = browser_.lock();
    progressView_ = ui::View::create(
        {(screen.width - kProgressSide) / 2, (screen.height - kProgressSide) / 2, kProgressSide, kProgressSide});
    progressView_->setTag(kProgressTag);
    progressView_->layer().setCornerRadius(kProgressSide / 2);
    progressView_->layer().setBorderWidth(kProgressSide * 0.1);
    auto track = browser && browser->trackTintColor() ? *browser->trackTintColor() : ui::Color::white(0.2);
    progressView_->layer().setBorderColor(track);
    addSubview(progressView_);

    setBackgroundColor(ui::Color::clear());
    // The page answers its own scroll callbacks, viewForZooming() and didZoom().
    setDelegate(std::shared_ptr<ui::ScrollViewDelegate>(base::sharedFrom(*this)));
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
    setDecelerationRate(kDecelerationRateFast);
    setAutoresizingMask(kFlexibleSize);
}

void ZQCPhotoZoomingScrollView::singleTapDetected(ZQCPhotoTapDetectingImageView& view, const ui::Touch& touch) {
    handleSingleTap(touch.locationInView(&view));
}

void ZQCPhotoZoomingScrollView::doubleTapDetected(ZQCPhotoTapDetectingImageView& view, const ui::Touch& touch) {
    handleDoubleTap(touch.locationInView(&view));
}

void ZQCPhotoZoomingScrollView::singleTapped(ZQCPhotoTapDetectingImageView& view, ui::GestureRecognizer& recognizer) {
    // Acts at the end of the gesture only, so its other states do not close the browser.
    if (recognizer.state() == ui::GestureRecognizerState::Ended)
        handleSingleTap(recognizer.locationInView(&view));
}

void ZQCPhotoZoomingScrollView::doubleTapped(ZQCPhotoTapDetectingImageView& view, ui::GestureRecognizer& recognizer) {
    if (recognizer.state() == ui::GestureRecognizerState::Ended)
        handleDoubleTap(recognizer.locationInView(&view));
}

void ZQCPhotoZoomingScrollView::longPressed(ZQCPhotoTapDetectingImageView&, ui::GestureRecognizer& recognizer) {
    auto browser = browser_.lock();
    // Began comes once for a press, so the browser hears of it once, while the finger is still
    // down.
    if (browser && recognizer.state() == ui::GestureRecognizerState::Began)
        browser->imageViewLongPressed(recognizer);
}

// The background reports its first tap at once: a double tap there closes
// the browser at the first.
void ZQCPhotoZoomingScrollView::singleTapDetected(ZQCPhotoTapDetectingView& view, const ui::Touch& touch) {
    handleSingleTap(touch.locationInView(&view));
}

void ZQCPhotoZoomingScrollView::doubleTapDetected(ZQCPhotoTapDetectingView& view, const ui::Touch& touch) {
    handleDoubleTap(touch.locationInView(&view));
}

void ZQCPhotoZoomingScrollView::handleSingleTap(ui::Point) {
    if (auto browser = browser_.lock())
        browser->dismissPhotoBrowser();
}

void ZQCPhotoZoomingScrollView::handleDoubleTap(ui::Point point) {
    if (zoomScale() != maximumZoomScale()) {
        // Zooming to a 1 × 1 rectangle at the point: the maximum scale, the
        // point as near the middle as the content allows.
        setZoomScale(maximumZoomScale());
        auto size = bounds().size;
        auto content = contentSize();
        // In wide enough content a point at 300, scale 2 and a page 400 wide give 600 - 200 = 400;
        // a point at 50 gives -100 and is held at 0. The inner max() keeps the upper limit from
        // falling below 0, which std::clamp does not allow.
        double x = std::clamp(point.x * zoomScale() - size.width / 2, 0.0, std::max(0.0, content.width - size.width));
        double y =
            std::clamp(point.y * zoomScale() - size.height / 2, 0.0, std::max(0.0, content.height - size.height));
        setContentOffset({x, y});
    } else {
        setZoomScale(minimumZoomScale());
    }
}

void ZQCPhotoZoomingScrollView::setPhoto(std::shared_ptr<ZQCBrowserPhotoProtocol> photo) {
    // Cleared first, because displayImage() returns at once while a picture is set.
    photoImageView_->setImage(nullptr);
    photo_ = std::move(photo);
    displayImage();
}

void ZQCPhotoZoomingScrollView::prepareForReuse() {
    photo_.reset();
    if (captionView_)
        captionView_->removeFromSuperview();
    captionView_.reset();
}

void ZQCPhotoZoomingScrollView::displayImage() {
    if (!photo_ || photoImageView_->image())
        return;
    // Back to scale 1, since the frame and content size set below are the picture's natural size.
    setMaximumZoomScale(1);
    setMinimumZoomScale(1);
    setZoomScale(1);
    setContentSize({});
    auto browser = browser_.lock();
    auto image = browser ? browser->imageForPhoto(photo_) : nullptr;
    if (image) {
        progressView_->setAlpha(0);
        // The completion below empties the thumbnail, so it plays this once.
        bool animate = thumbnailImageView_ && thumbnailImageView_->image() && browser->useLoadingAnimation();
        photoImageView_->setImage(image);
        auto size = image->size();
        if (animate) {
            // The tapped thumbnail grows into the full picture, then hands over.
            photoImageView_->setHidden(true);
            // The blocks hold the two views and not the page, so the hand-over works even if the
            // page goes or its thumbnail is replaced meanwhile.
            auto thumbnail = thumbnailImageView_;
            thumbnail->setHidden(false);
            thumbnail->setImage(image);
            auto picture = photoImageView_;
            auto target = ZQCZoomingPhotoBrowser::generateSuitableImageFrame({0, 0, size.width, size.height});
            ui::ViewAnimation::animate(
                kLoadingAnimationDuration, [thumbnail, target] { thumbnail->setFrame(target); },
                [thumbnail, picture](bool) {
                    picture->setHidden(false);
                    thumbnail->setHidden(true);
                    thumbnail->setImage(nullptr);
                });
        } else {
            photoImageView_->setHidden(false);
            if (thumbnailImageView_) {
                thumbnailImageView_->setHidden(true);
                thumbnailImageView_->setImage(nullptr);
            }
        }
        photoImageView_->setFrame({0, 0, size.width, size.height});
        setContentSize(size);
        setMaxMinZoomScalesForCurrentBounds();
    } else {
        photoImageView_->setHidden(true);
        progressView_->setAlpha(1);
    }
    setNeedsLayout();
}

void ZQCPhotoZoomingScrollView::displayImageFailure() {
    // Only off the page: the pointer stays, as displayImage() and layoutSubviews() go on using it.
    progressView_->removeFromSuperview();
}

void ZQCPhotoZoomingScrollView::setProgress(double progress, const std::shared_ptr<ZQCBrowserPhotoProtocol>& photo) {
    auto url = photo ? photo->getPhotoURLString() : std::nullopt;
    // A photo without an address never matches. After 0.6 a late 0.5 or a second 0.6 is dropped.
    if (!url || !photo_ || url != photo_->getPhotoURLString() || progress <= progress_)
        return;
    progress_ = progress;
}

void ZQCPhotoZoomingScrollView::setMaxMinZoomScalesForCurrentBounds() {
    // The frame gives the natural size only at scale 1; with no picture the scales stay there.
    setMaximumZoomScale(1);
    setMinimumZoomScale(1);
    setZoomScale(1);
    if (!photoImageView_->image())
        return;
    auto page = bounds().size;
    auto picture = photoImageView_->frame().size;
    // A side of 0 would divide by zero below.
    if (picture.width == 0 || picture.height == 0) {
        setNeedsLayout();
        return;
    }
    // A 1600 × 1200 picture in a 400 × 800 page gives min(0.25, 0.67) = 0.25, so the whole picture
    // fits.
    double minimum = std::min(page.width / picture.width, page.height / picture.height);
    double scale = ui::Screen::main().scale();
    double maximum = scale > 0 ? 4 / scale : 4;
    // A small picture may need more than the maximum just to fit: on a screen of scale 2 the
    // maximum is 2, but 100 × 100 in the same page has the minimum 4. The maximum then becomes 8,
    // and a double tap can still zoom in.
    if (maximum < minimum)
        maximum = minimum * 2;
    // The maximum goes first: a minimum of 4 would otherwise stand above the maximum of 1 for a
    // moment.
    setMaximumZoomScale(maximum);
    setMinimumZoomScale(minimum);
    setZoomScale(minimum);
    photoImageView_->setFrame({{0, 0}, photoImageView_->frame().size});
    setNeedsLayout();
}

void ZQCPhotoZoomingScrollView::layoutSubviews() {
    tapView_->setFrame(bounds());
    ui::ScrollView::layoutSubviews();
    auto size = bounds().size;
    auto frame = photoImageView_->frame();
    ui::Rect centred = frame;
    // A 200 wide picture on a 375 wide page starts at floor(87.5) = 87; one as wide as the page or
    // wider starts at 0.
    centred.origin.x = frame.size.width < size.width ? std::floor(float(size.width - frame.size.width) / 2.0f) : 0;
    centred.origin.y = frame.size.height < size.height ? std::floor(float(size.height - frame.size.height) / 2.0f) : 0;
    if (centred != frame)
        photoImageView_->setFrame(centred);
    progressView_->setCenter(photoImageView_->center());
}

std::shared_ptr<ui::View> ZQCPhotoZoomingScrollView::viewForZooming(ui::ScrollView&) {
    return photoImageView_;
}

void ZQCPhotoZoomingScrollView::didZoom(ui::ScrollView&) {
    // Laid out at once, so the picture is centred at the new scale within the same callback.
    setNeedsLayout();
    layoutIfNeeded();
    setScrollEnabled(zoomScale() != minimumZoomScale());
}
