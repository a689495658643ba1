/*
 * Shows a list of pictures as swipeable pages and keeps the counter in step with the page in view.
 * The pager asks for a page by index; the page, new or recycled, goes through load(), and the
 * answer comes back by a PageLoad to pageLoaded(), possibly before load() returns. A rotation runs
 * through three calls, with currentIndex_ carrying the page across them. Closing starts in
 * onDismiss() and ends in animationDidStop(); dismiss_ stays set from the first of these on.
 */
#include "app/photos/ZQCIMPhotoView.h"

#include "app/media/ZQCImageData.h"
#include "app/media/ZQCImageLoadDescription.h"
#include "app/media/ZQCWebImageCache.h"
#include "app/media/ZQCWebImageManager.h"
#include "app/photos/ZQCZoomingScrollView.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCWebAddress.h"

#include "mxp/ui/Hardware.h"

#include "platform/base/StringFormat.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/image/ImageDecoder.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/TextEngine.h"
#include "platform/ui/view/Screen.h"

#include <algorithm>
#include <cmath>

namespace {

bool pagerIsLandscape(ui::InterfaceOrientation orientation) {
    return orientation == ui::InterfaceOrientation::LandscapeLeft ||
           orientation == ui::InterfaceOrientation::LandscapeRight;
}

} // namespace

// One page's load: tells the view what arrived while the page still waits
// for this address.
class ZQCIMPhotoView::PageLoad final : public ZQCWebImageManagerDelegate {
public:
    PageLoad(const std::shared_ptr<ZQCIMPhotoView>& view, const std::shared_ptr<ZQCZoomingScrollView>& page)
        : view_(view), page_(page) {}

    void loadFinish(bool success, const std::shared_ptr<ZQCImageLoadDescription>& description) override {
        auto view = view_.lock();
        auto page = page_.lock();
        if (!view || !page)
            return;
        auto image = ZQCImageLoadDescription::loadedImage(success, description);
        // The conditional yields a temporary pointer, which the const reference keeps alive to the
        // end of the call.
        const auto& record = success && description ? description->imageData : nullptr;
        // An animated picture may come as its bytes alone: its first frame stands.
        if (!image && record && record->isGif() && record->data())
            image = ui::ImageDecoder::decode(*record->data());
        view->pageLoaded(*page, image);
    }

private:
    // Weak, since the view owns its loads: a strong pointer back would keep both alive.
    std::weak_ptr<ZQCIMPhotoView> view_;
    std::weak_ptr<ZQCZoomingScrollView> page_;
};

bool ZQCIMPhotoView::needsSpinner(const std::string& url) {
    // The memory level only: a page never waits on the disk to decide.
    const auto record = ZQCWebImageCache::sharedInstance()->imageFromKey(url, false);
    if (!record || (!record->image() && !record->data()))
        return true;
    return record->dataLength() > 0 && record->dataLength() <= kStandInBytes;
}

std::shared_ptr<ZQCIMPhotoView> ZQCIMPhotoView::initWithFrame(const ui::Rect& frame,
                                                              const std::shared_ptr<ZQCPhotoBrowserDelegate>& delegate,
                                                              std::vector<std::string> images,
                                                              int64_t scrollViewToIndex) {
    std::shared_ptr<ZQCIMPhotoView> view(new ZQCIMPhotoView(frame));
    view->orientation_ = ui::InterfaceOrientation::Portrait;
    view->setDelegate(delegate);
    view->images_ = std::move(images);
    // An empty list gives 0, not -1, which keeps the clamp's bounds in order. With 3 pictures a
    // start of 7 becomes 2 and a start of -1 becomes 0.
    const auto last = std::max<int64_t>(int64_t(view->images_.size()) - 1, 0);
    view->scrollViewToIndex_ = std::clamp<int64_t>(scrollViewToIndex, 0, last);
    view->currentIndex_ = view->scrollViewToIndex_;
    // Needs a shared pointer to the view, so it cannot run in the constructor.
    view->build();
    return view;
}

// Loads may still be running here, because they hold the view only weakly.
ZQCIMPhotoView::~ZQCIMPhotoView() {
    for (const auto& [page, load] : loads_)
        ZQCWebImageManager::sharedInstance()->cancelLoad(load.get());
}

void ZQCIMPhotoView::build() {
    dismiss_ = false;
    setBackgroundColor(ui::Color::black());
    setAlpha(0);

    scrollView_ = ZQCPunchScrollView::initWithFrame(ui::Screen::main().bounds());
    scrollView_->setPagePadding(kPagePadding);
    scrollView_->setBackgroundColor(ui::Color::clear());
    scrollView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    addSubview(scrollView_);
    auto self = std::static_pointer_cast<ZQCIMPhotoView>(sharedView());
    scrollView_->setDelegate(self);
    scrollView_->setDataSource(self);

    leftLine_ = ui::ImageView::create(ZQCSkinImage::imageForKey(kLeftLineImage));
    rightLine_ = ui::ImageView::create(ZQCSkinImage::imageForKey(kRightLineImage));
    addSubview(leftLine_);
    addSubview(rightLine_);

    const auto size = bounds().size;
    picConutlabel_ = ui::Label::create({0, size.height - kCounterBottom, size.width, kCounterHeight});
    picConutlabel_->setFont(ui::Font::boldSystemFont(kCounterFontSize));
    picConutlabel_->setTextAlignment(ui::TextAlignment::Center);
    picConutlabel_->setTextColor(ui::Color::opaqueWhite());
    picConutlabel_->setBackgroundColor(ui::Color::clear());
    addSubview(picConutlabel_);
    // Comes last, because it places the label and both lines.
    setLabelIndex(scrollViewToIndex_);
}

void ZQCIMPhotoView::setLabelIndex(int64_t page) {
    const auto count = static_cast<int64_t>(images_.size());
    // The page counts from zero, the text from one; an empty list would otherwise read "1/0".
    const auto text = count == 0 ? std::string("0/0") : base::format("%d/%d", int(page + 1), int(count));
    picConutlabel_->setText(text);
    const auto size = bounds().size;
    picConutlabel_->setFrame({0, size.height - kCounterBottom, size.width, kCounterHeight});
    picConutlabel_->setAutoresizingMask(ui::Autoresizing::FlexibleTopMargin);
    const double t = ui::TextEngine::current()->sizeOfText(text, picConutlabel_->font()).width;
    const double top = picConutlabel_->frame().origin.y + 7;
    const double left = (size.width - t - 2 * kLineWidth - 2 * kLineGap) / 2;
    leftLine_->setFrame({left, top, kLineWidth, 1});
    rightLine_->setFrame({left + kLineWidth + t + 2 * kLineGap, top, kLineWidth, 1});
}

void ZQCIMPhotoView::setCounterHidden(bool hidden) {
    picConutlabel_->setHidden(hidden);
    leftLine_->setHidden(hidden);
    rightLine_->setHidden(hidden);
}

void ZQCIMPhotoView::setInitialPageIndex() {
    // Scrolled while still transparent, so the first page is not seen jumping into place.
    scrollView_->scrollToIndex(scrollViewToIndex_, false);
    setAlpha(1);
}

void ZQCIMPhotoView::setPageIndex(int64_t page) {
    setCounterHidden(false);
    setLabelIndex(page);
    scrollView_->scrollToIndex(page, false);
}

long ZQCIMPhotoView::punchscrollViewNumberOfPagesInSection(ZQCPunchScrollView&, long) {
    return static_cast<long>(images_.size());
}

std::shared_ptr<ZQCZoomingScrollView> ZQCIMPhotoView::makePage() {
    auto size = ui::Screen::main().bounds().size;
    // Screen bounds can still be upright although the pager has turned: before iOS 8 they do not
    // rotate, and later they wait for the status bar. Swapping then gives a landscape page, 320 by
    // 568 becoming 568 by 320.
    const bool portraitBar = ui::Application::shared().statusBarOrientation() == ui::InterfaceOrientation::Portrait;
    if (pagerIsLandscape(orientation_) && (portraitBar || !Hardware::isIOS8()))
        std::swap(size.width, size.height);
    return ZQCZoomingScrollView::initWithFrame({{0, 0}, size},
                                               std::static_pointer_cast<ZQCPhotoBrowserBaseView>(sharedView()));
}

std::shared_ptr<ui::View> ZQCIMPhotoView::punchScrollViewViewForPageAtIndexPath(ZQCPunchScrollView& pager,
                                                                                const ui::IndexPath& path) {
    const auto index = PunchScrollView::page(path);
    if (index < 0 || static_cast<size_t>(index) >= images_.size())
        return nullptr;
    auto page = std::dynamic_pointer_cast<ZQCZoomingScrollView>(pager.dequeueRecycledPage());
    if (!page)
        page = makePage();
    // A recycled page still carries state from its last picture. Zoom goes off before load(),
    // which may answer at once and turn it on again through pageLoaded().
    page->setAlpha(1);
    page->setCanZoom(false);
    page->removeGifView();
    load(page, images_[static_cast<size_t>(index)]);
    return page;
}

void ZQCIMPhotoView::load(const std::shared_ptr<ZQCZoomingScrollView>& page, const std::string& url) {
    // One entry per page, kept when the page is recycled, so the load for its last address is
    // found and cancelled here.
    auto& pending = loads_[page.get()];
    if (pending)
        ZQCWebImageManager::sharedInstance()->cancelLoad(pending.get());
    pending.reset();
    page->photoImageView()->setImage(nullptr);
    if (!ZQCIsWebAddress(url)) {
        // Nothing else is fetched: the page says at once that it has no picture.
        pageLoaded(*page, nullptr);
        return;
    }
    // Started before the load: a memory hit calls stopAnimating() within loadImageWithURL(), and a
    // later start would leave the spinner running.
    if (needsSpinner(url))
        page->startAnimating();
    pending = std::make_shared<PageLoad>(std::static_pointer_cast<ZQCIMPhotoView>(sharedView()), page);
    // Held here, not by the load: a memory hit answers within this call.
    const auto load = pending;
    ZQCWebImageManager::sharedInstance()->loadImageWithURL(url, load);
}

void ZQCIMPhotoView::pageLoaded(ZQCZoomingScrollView& page, const std::shared_ptr<const ui::Image>& image) {
    if (dismiss_)
        return;
    if (image) {
        page.setCanZoom(true);
        page.photoImageView()->setImage(image);
        page.displayImageWithSize(image->size(), true);
    } else {
        page.displayImageFailure();
    }
    // Reached with or without a picture, so a failed load does not leave the spinner turning.
    page.stopAnimating();
}

int64_t ZQCIMPhotoView::pageUnderOffset() const {
    const double width = scrollView_->frame().size.width;
    if (width <= 0)
        return 0;
    // Pulled back past the first page the offset is negative: at width 320, -20 floors to -1 and
    // is raised to 0. An offset of 700 gives page 2.
    return std::max<int64_t>(static_cast<int64_t>(std::floor(scrollView_->contentOffset().x / width)), 0);
}

void ZQCIMPhotoView::didEndDecelerating(ui::ScrollView&) {
    const int64_t index = pageUnderOffset();
    setLabelIndex(index);
    const int64_t last = static_cast<int64_t>(images_.size()) - 1;
    auto current = scrollView_->currentPage();
    // Resets zoomed pages beside the current one. At the ends a neighbour folds onto the current
    // page: index 0 of 5 gives 0 and 1, and the comparison with current leaves page 0 alone. In an
    // empty list the second value is -1 and is skipped.
    for (const int64_t neighbour : {std::max<int64_t>(index - 1, 0), std::min(index + 1, last)}) {
        if (neighbour < 0 || !scrollView_->isDisplayingPageForIndex(neighbour))
            continue;
        auto page = std::dynamic_pointer_cast<ZQCZoomingScrollView>(scrollView_->pageAtIndex(neighbour));
        if (page && page != current && page->zoomScale() != 1)
            page->prepareForReuse();
    }
}

void ZQCIMPhotoView::willRotateToInterfaceOrientation(ui::InterfaceOrientation orientation, double duration) {
    // Read while the pager still has its old width: offset 960 is page 3 at width 320 but page 2
    // at 480.
    currentIndex_ = pageUnderOffset();
    scrollView_->willRotateToInterfaceOrientation(orientation, duration);
    orientation_ = orientation;
}

void ZQCIMPhotoView::willAnimateRotationToInterfaceOrientation(ui::InterfaceOrientation orientation, double duration) {
    ui::ViewAnimation::animate(kFadeDuration, [this] { setCounterHidden(true); });
    scrollView_->willAnimateRotationToInterfaceOrientation(orientation, duration);
}

void ZQCIMPhotoView::didRotateFromInterfaceOrientation(ui::InterfaceOrientation from) {
    scrollView_->didRotateFromInterfaceOrientation(from);
    // The pages are asked for again before the scroll, which uses the remembered index because the
    // old offset no longer fits the new width.
    scrollView_->reloadData();
    setPageIndex(currentIndex_);
    ui::ViewAnimation::animate(kFadeDuration, [this] { setCounterHidden(false); });
}

void ZQCIMPhotoView::willMoveToWindow(const std::shared_ptr<ui::Window>& newWindow) {
    ZQCPhotoBrowserBaseView::willMoveToWindow(newWindow);
    if (!newWindow || !Hardware::isIOS8() || dismiss_)
        return;
    scrollView_->reloadData();
    setPageIndex(currentIndex_);
}

void ZQCIMPhotoView::onDismiss() {
    // A second tap while fading changes nothing.
    if (dismiss_)
        return;
    // Set before the delegate is called, so a call back into onDismiss() returns at once; from
    // here on willMoveToWindow() does not reload the fading pages either.
    dismiss_ = true;
    setCounterHidden(true);
    if (auto delegate = this->delegate())
        delegate->updateStatusBarHidden(false);
    FMExtension::flyOut(*scrollView_, kFadeDuration, std::static_pointer_cast<ZQCIMPhotoView>(sharedView()));
}

// Ends the closing begun in onDismiss(). The argument is ignored, so the delegate is told to close
// even if the fade was cut short.
void ZQCIMPhotoView::animationDidStop(bool) {
    if (auto page = scrollView_->currentPage()) {
        auto frame = page->frame();
        frame.origin.x = 0;
        page->setFrame(frame);
    }
    if (auto delegate = this->delegate())
        delegate->onPhotoViewDisMiss();
}
