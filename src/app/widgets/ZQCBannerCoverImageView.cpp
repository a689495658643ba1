/*
 * Shows banner items as an endless carousel built from three image views, which hold the previous,
 * current and next item. The scroll view rests on the middle one; when a drag or a timer slide
 * reaches a side page, handleScroll steps curPage_, and refreshScrollView refills the views and
 * jumps back to the middle. setCoverItems loads a list and restarts the timer, which dragging
 * stops until the finger lifts. With fewer than two items only the left view is used.
 */
#include "app/widgets/ZQCBannerCoverImageView.h"

#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCMainBundle.h"
#include "app/widgets/ZQCImageView.h"
#include "mxp/ui/controls/MXPPageControl.h"

#include "platform/base/FileManager.h"
#include "platform/base/StringUtils.h"
#include "platform/base/Timer.h"
#include "platform/ui/image/ImageDecoder.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/view/TapGestureRecognizer.h"

#include <algorithm>
#include <cmath>

namespace {

// The application's own stand-in picture for a banner without items.
std::shared_ptr<const ui::Image> coverBannerEmptyImage() {
    auto path = ZQCMainBundle::pathForResource("banner_image", "png");
    if (!path)
        return nullptr;
    auto bytes = base::FileManager::readFile(*path, 4u << 20);
    return bytes.ok() ? ui::ImageDecoder::decode(bytes.value()) : nullptr;
}

} // namespace

std::shared_ptr<ZQCBannerCoverImageView> ZQCBannerCoverImageView::create(const ui::Rect& frame) {
    auto banner = std::shared_ptr<ZQCBannerCoverImageView>(new ZQCBannerCoverImageView(frame));
    // Must follow construction: it makes a shared pointer to the banner for the scroll delegate,
    // which needs an owning pointer to exist already.
    banner->setupSubviews();
    std::weak_ptr<ZQCBannerCoverImageView> weak = banner;
    // Captured weakly, since the banner holds the recognizer and a strong capture would keep the
    // banner alive for good.
    banner->addGestureRecognizer(ui::TapGestureRecognizer::create(weak, [weak](ui::TapGestureRecognizer&) {
        if (auto self = weak.lock())
            self->imageViewDidTaped();
    }));
    return banner;
}

ZQCBannerCoverImageView::~ZQCBannerCoverImageView() {
    scrollView_->setDelegate({});
    if (autoMoveTimer_)
        autoMoveTimer_->invalidate();
}

void ZQCBannerCoverImageView::setupSubviews() {
    auto size = bounds().size;
    pageControl_ = MXPPageControl::create({0, size.height - 28, size.width, 16});
    pageControl_->setPageIndicatorSpacing(6);
    pageControl_->setImageOfPageNormalAndHighlighted(ZQCSkinImage::imageForKey("icon_dot_personal_2"),
                                                     ZQCSkinImage::imageForKey("icon_dot_personal_1"));
    pageControl_->setBackgroundColor(ui::Color::clear());

    scrollView_ = ui::ScrollView::create(bounds());
    scrollView_->setDelegate(std::shared_ptr<ui::ScrollViewDelegate>(base::sharedFrom(*this)));
    scrollView_->setPagingEnabled(true);
    scrollView_->setClipsToBounds(true);
    scrollView_->setDecelerationRate(0);
    scrollView_->setBackgroundColor(ui::Color::clear());
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setScrollsToTop(false);
    scrollView_->setContentSize(size);
    addSubview(scrollView_);
    addSubview(pageControl_);

    lImageView_ = ZQCImageView::create({0, 0, size.width, size.height}, 0);
    mImageView_ = ZQCImageView::create({size.width, 0, size.width, size.height}, 0);
    rImageView_ = ZQCImageView::create({2 * size.width, 0, size.width, size.height}, 0);
    // Centred pictures keep their own size, so a large one would spill onto the neighbouring page
    // without clipping.
    for (const auto& view : {lImageView_, mImageView_, rImageView_})
        view->setClipsToBounds(true);
}

void ZQCBannerCoverImageView::layoutSubviews() {
    ui::View::layoutSubviews();
    scrollView_->setFrame(bounds());
    auto frame = pageControl_->frame();
    // Only the position is set here, 5 from the right edge; the width comes from setCoverItems,
    // which asks for a new layout after changing it.
    frame.origin.x = bounds().size.width - frame.size.width - 5;
    pageControl_->setFrame(frame);
}

std::shared_ptr<ZQCScrollBannerItem> ZQCBannerCoverImageView::itemAt(int64_t index) const {
    // Null outside the list, so callers can pass curPage_ even when there are no items.
    return index >= 0 && index < static_cast<int64_t>(itemArray_.size()) ? itemArray_[index] : nullptr;
}

void ZQCBannerCoverImageView::setCoverItems(const std::vector<std::shared_ptr<ZQCScrollBannerItem>>& items) {
    itemArray_ = items;
    auto count = static_cast<int64_t>(itemArray_.size());
    auto size = scrollView_->bounds().size;
    // One page wide for zero or one item, so there is nothing to slide to; at width 320, two or
    // more items give 960.
    scrollView_->setContentSize({count < 2 ? size.width : 3 * size.width, size.height});
    createScrollViewSubImageViews();
    // A shorter list must not leave the banner on an item it no longer has.
    curPage_ = std::clamp<int64_t>(curPage_, 0, std::max<int64_t>(count - 1, 0));
    refreshScrollView();
    pageCount_ = count;
    restartScrollTimer();
    pageControl_->setNumberOfPages(count);
    pageControl_->setCurrentPage(0);
    pageControl_->setHidden(count == 1);
    if (count != 1) {
        // The control's width depends on the number of dots, so it is measured again for each new
        // list.
        auto frame = pageControl_->frame();
        frame.size = pageControl_->sizeThatFits(frame.size);
        pageControl_->setFrame(frame);
        setNeedsLayout();
    }
    // The handleScroll(0) below counts as reaching the left page and steps curPage_ back by one.
    // From page 0 this flag turns that step into 0 instead of the last item.
    hasDataInit_ = true;
    handleScroll(0);
}

void ZQCBannerCoverImageView::hiddenPageControl() {
    pageControl_->setHidden(true);
}

void ZQCBannerCoverImageView::createScrollViewSubImageViews() {
    // All three come off first, so going from several items to one leaves no old side pages
    // behind.
    for (const auto& view : {lImageView_, mImageView_, rImageView_})
        view->removeFromSuperview();
    scrollView_->addSubview(lImageView_);
    if (itemArray_.size() >= 2) {
        scrollView_->addSubview(mImageView_);
        scrollView_->addSubview(rImageView_);
    }
}

// Wraps a single step past either end: with 3 items, 3 becomes 0 and -1 becomes 2. Other values
// pass through unchanged, so callers must not step further than one.
int64_t ZQCBannerCoverImageView::validPageValue(int64_t page) {
    auto count = static_cast<int64_t>(itemArray_.size());
    if (page == count)
        return 0;
    if (page == -1) {
        if (count == 0)
            return 0;
        // Spent on first use, so the next step back from page 0 wraps to the last item as usual.
        if (hasDataInit_) {
            hasDataInit_ = false;
            return 0;
        }
        return count - 1;
    }
    return page;
}

void ZQCBannerCoverImageView::getDisplayImagesWithCurpage(int64_t page) {
    curImagesArray_.clear();
    auto add = [this](int64_t index) {
        if (auto item = itemAt(index))
            curImagesArray_.push_back(item);
    };
    if (itemArray_.size() == 1) {
        add(page);
        return;
    }
    // The order is previous, current, next. With two items on page 0 the indexes are 1, 0, 1, so
    // the same item stands on both sides. An empty list adds nothing, as itemAt gives null.
    add(validPageValue(page - 1));
    add(page);
    add(validPageValue(page + 1));
}

void ZQCBannerCoverImageView::showItem(const std::shared_ptr<ZQCImageView>& view,
                                       const std::shared_ptr<ZQCScrollBannerItem>& item) {
    const auto url = item && item->picUrl ? std::optional<std::string>(base::trim(*item->picUrl)) : std::nullopt;
    // The placeholder sits in the middle; a picture the view already shows
    // keeps filling it.
    if (!url || view->currentURL() != url)
        view->setContentMode(ui::ContentMode::Center);
    if (url)
        view->setImageWithURL(url);
}

void ZQCBannerCoverImageView::refreshScrollView() {
    getDisplayImagesWithCurpage(curPage_);
    // An empty list has only the left view attached, so the placeholder goes there.
    if (curImagesArray_.empty()) {
        lImageView_->setContentMode(ui::ContentMode::Center);
        lImageView_->bindResourceImage(coverBannerEmptyImage());
        return;
    }
    if (curImagesArray_.size() == 1) {
        showItem(lImageView_, curImagesArray_[0]);
        scrollView_->setContentOffset({0, 0});
        return;
    }
    showItem(lImageView_, curImagesArray_.front());
    if (curImagesArray_.size() >= 3) {
        showItem(mImageView_, curImagesArray_[1]);
        showItem(rImageView_, curImagesArray_[2]);
    } else {
        showItem(mImageView_, curImagesArray_[1]);
    }
    // The jump is not seen, because the middle view now shows the item the user had just scrolled
    // to. An offset of one width meets neither side test in handleScroll.
    scrollView_->setContentOffset({scrollView_->bounds().size.width, 0});
}

// MARK: - Scrolling

void ZQCBannerCoverImageView::didScroll(ui::ScrollView& scrollView) {
    handleScroll(scrollView.contentOffset().x);
}

void ZQCBannerCoverImageView::handleScroll(double offsetX) {
    // The fraction is dropped before the tests. At width 320 the rest position is 320; 639.9 is
    // not yet the right page, 640 is, and 0.9 already counts as the left page.
    double x = std::trunc(offsetX);
    double width = scrollView_->bounds().size.width;
    // Reaching a side page ends a timer slide too: recentring stops the
    // scroll view's animation before it could report its end.
    if (x >= 2 * width || x < 1)
        scrollLock_ = false;
    if (x >= 2 * width) {
        curPage_ = validPageValue(curPage_ + 1);
        refreshScrollView();
    }
    if (x < 1) {
        curPage_ = validPageValue(curPage_ - 1);
        refreshScrollView();
    }
    pageControl_->setCurrentPage(curPage_ == pageCount_ ? 0 : curPage_);
    // Runs on every scroll report, not just on a page change, so the receiver gets the same item
    // repeatedly during one slide.
    if (scrollBlock_) {
        if (auto item = itemAt(pageControl_->currentPage()))
            scrollBlock_(item);
    }
}

void ZQCBannerCoverImageView::willBeginDragging(ui::ScrollView&) {
    // Keeps a timer slide from pulling the page away under the finger; didEndDragging schedules a
    // new timer.
    invalideTimer();
}

void ZQCBannerCoverImageView::didEndDragging(ui::ScrollView&, bool) {
    scrollLock_ = false;
    startTimer();
}

void ZQCBannerCoverImageView::didEndDecelerating(ui::ScrollView& scrollView) {
    scrollView.setContentOffset({scrollView.bounds().size.width, 0});
    scrollLock_ = false;
}

void ZQCBannerCoverImageView::didEndScrollingAnimation(ui::ScrollView&) {
    scrollLock_ = false;
}

void ZQCBannerCoverImageView::imageViewDidTaped() {
    if (selectBlock_) {
        if (auto item = itemAt(curPage_))
            selectBlock_(item);
    }
}

// MARK: - Timer

void ZQCBannerCoverImageView::startTimer() {
    // Replaces autoMoveTimer_ without stopping it, so invalideTimer has to run first, as
    // restartScrollTimer and willBeginDragging see to.
    std::weak_ptr<ZQCBannerCoverImageView> weak = base::sharedFrom(*this);
    autoMoveTimer_ = base::Timer::scheduled(
        kSlideInterval, true,
        [weak](base::Timer&) {
            if (auto self = weak.lock()) {
                self->moveToNext();
                // Set after moveToNext, which does nothing while the lock is on; setting it
                // earlier would block the slide itself. Later ticks are then skipped until the
                // slide ends or a side page is reached.
                self->scrollLock_ = true;
            }
        },
        base::RunLoopMode::Common);
}

void ZQCBannerCoverImageView::moveToNext() {
    if (scrollLock_)
        return;
    // Only starts the animation; curPage_ changes in handleScroll once the offset gets to two
    // widths.
    scrollView_->setContentOffset({2 * scrollView_->bounds().size.width, scrollView_->contentOffset().y}, true);
}

void ZQCBannerCoverImageView::restartScrollTimer() {
    invalideTimer();
    // The delegate test keeps the timer off when a list is set after invalideTimerForDealloc,
    // which clears the delegate.
    if (itemArray_.size() > 1 && scrollView_->delegate())
        startTimer();
}

void ZQCBannerCoverImageView::invalideTimer() {
    if (autoMoveTimer_)
        autoMoveTimer_->invalidate();
    autoMoveTimer_.reset();
}

void ZQCBannerCoverImageView::invalideTimerForDealloc() {
    invalideTimer();
    scrollView_->setDelegate({});
}
