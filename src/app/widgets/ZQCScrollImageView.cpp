/*
 * Pages through pictures by timer or swipe, with a copy of item 0 as an extra last page to hide
 * the jump back to the start. setDataWithItemList() builds the pages but leaves the timer alone,
 * so the owner calls restartScrollTimer() to begin sliding. The scroll view reports movement to
 * didScroll(), which turns the offset into the page control's current page; the timer and the
 * wrap-around code read the position back from there. Dragging stops the timer and letting go
 * starts a new one.
 */
#include "app/widgets/ZQCScrollImageView.h"

#include "app/themes/ZQCSkinImage.h"
#include "mxp/ui/controls/MXPPageControl.h"

#include "platform/base/StringUtils.h"
#include "platform/base/Timer.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/view/PanGestureRecognizer.h"

#include <cmath>

std::shared_ptr<ZQCScrollImageView> ZQCScrollImageView::create(const ui::Rect& frame, int64_t cornerType) {
    auto banner = std::shared_ptr<ZQCScrollImageView>(new ZQCScrollImageView(frame, cornerType));
    // Runs after the shared pointer exists, because build() hands the scroll view a shared pointer
    // to this banner as its delegate.
    banner->build();
    return banner;
}

ZQCScrollImageView::~ZQCScrollImageView() {
    scrollView_->setDelegate({});
    if (autoScrollTimer_)
        autoScrollTimer_->invalidate();
}

void ZQCScrollImageView::build() {
    auto size = bounds().size;
    scrollView_ = ui::ScrollView::create(bounds());
    scrollView_->setDelegate(std::shared_ptr<ui::ScrollViewDelegate>(base::sharedFrom(*this)));
    scrollView_->setPagingEnabled(true);
    scrollView_->setClipsToBounds(true);
    scrollView_->setBackgroundColor(ui::Color::clear());
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setScrollsToTop(false);
    scrollView_->setDecelerationRate(0.1);
    addSubview(scrollView_);

    pageControl_ = MXPPageControl::create({0, size.height - kPageControlBottom, size.width, kPageControlHeight});
    pageControl_->setPageIndicatorSpacing(6);
    pageControl_->setImageOfPageNormalAndHighlighted(ZQCSkinImage::imageForKey("icon_dot_personal_2"),
                                                     ZQCSkinImage::imageForKey("icon_dot_personal_1"));
    pageControl_->setBackgroundColor(ui::Color::clear());
    addSubview(pageControl_);
}

// bannerImageArray_ grows but never shrinks, so after a shorter list this also returns the views
// kept from the longer one.
std::vector<std::shared_ptr<ZQCImageView>> ZQCScrollImageView::pageViews() const {
    std::vector<std::shared_ptr<ZQCImageView>> views;
    for (const auto& entry : bannerImageArray_)
        views.push_back(entry.pic);
    return views;
}

std::shared_ptr<ZQCScrollImageViewItem> ZQCScrollImageView::itemAt(int64_t index) const {
    return index >= 0 && index < static_cast<int64_t>(itemArray_.size()) ? itemArray_[index] : nullptr;
}

void ZQCScrollImageView::setDataWithItemList(std::vector<std::shared_ptr<ZQCScrollImageViewItem>> items) {
    itemArray_ = std::move(items);
    pageCount_ = static_cast<int64_t>(itemArray_.size());
    pageControl_->setNumberOfPages(pageCount_);
    pageControl_->setCurrentPage(0);
    pageControl_->setHidden(pageCount_ == 1);
    if (pageCount_ != 1) {
        auto frame = pageControl_->frame();
        frame.size = pageControl_->sizeThatFits(frame.size);
        pageControl_->setFrame(frame);
        setNeedsLayout();
    }
    // Walks a copy of the subview list, since removing views changes the original. The views
    // themselves live on in bannerImageArray_ for reuse.
    for (auto subviews = scrollView_->subviews(); const auto& subview : subviews) {
        if (std::dynamic_pointer_cast<ZQCImageView>(subview))
            subview->removeFromSuperview();
    }
    // An empty list ends here, with the pictures taken out and the content size and offset left as
    // they were.
    if (pageCount_ == 0)
        return;
    // Three items make four pages, the fourth showing item 0 again; a single item needs no copy.
    int64_t pages = pageCount_ == 1 ? 1 : pageCount_ + 1;
    for (int64_t page = 0; page < pages; ++page)
        loadImageViewWithPage(page);
    double width = scrollView_->bounds().size.width;
    scrollView_->setContentSize({width * double(pages), kContentHeight});
    scrollView_->setContentOffset({0, 0});
    scrollView_->scrollRectToVisible({0, 0, width, kContentHeight}, false);
}

void ZQCScrollImageView::loadImageViewWithPage(int64_t page) {
    double width = bounds().size.width;
    double x = pageCount_ >= 2 ? double(page) * width : 0;
    // The extra page takes item 0's picture and tag, so a tap on the copy reports item 0 too.
    int64_t itemIndex = page == pageCount_ ? 0 : page;
    auto item = itemAt(itemIndex);
    if (static_cast<int64_t>(bannerImageArray_.size()) <= page)
        bannerImageArray_.resize(page + 1);
    auto& entry = bannerImageArray_[page];
    // A view is made for a new entry, and also again for one whose last item had no address. In
    // both cases picUrl is empty, so the comparison below sees any address as a change and loads
    // it into the new view.
    if (!entry.picUrl || !entry.pic)
        entry.pic = ZQCImageView::create({x, 0, width, bounds().size.height}, 0);
    auto url = item ? item->picUrl : std::nullopt;
    // Compares and stores the address as given; only the loader gets the trimmed text.
    if (entry.picUrl != url) {
        entry.pic->setImageWithURL(url ? std::optional<std::string>(base::trim(*url)) : std::nullopt);
        entry.picUrl = url;
    }
    entry.pic->setFrame({x, 0, width, bounds().size.height});
    entry.pic->setTag(itemIndex);
    entry.pic->setImageDelegate(std::shared_ptr<ZQCImageViewDelegate>(base::sharedFrom(*this)));
    scrollView_->addSubview(entry.pic);
}

void ZQCScrollImageView::layoutSubviews() {
    ui::View::layoutSubviews();
    auto frame = pageControl_->frame();
    // A centre given by the owner wins; otherwise the page control sits 5 points from the right
    // edge.
    if (auto delegate = delegate_.lock(); delegate && delegate->scollIndicatorLocationCenter()) {
        pageControl_->setCenter(*delegate->scollIndicatorLocationCenter());
        return;
    }
    frame.origin.x = bounds().size.width - frame.size.width - 5;
    pageControl_->setFrame(frame);
}

void ZQCScrollImageView::handleTap(const ui::View& view) {
    // The tag is the item index set in loadImageViewWithPage(). The block gets null when no item
    // has that index.
    if (itemBlock_)
        itemBlock_(itemAt(view.tag()));
}

// MARK: - Scrolling

void ZQCScrollImageView::didScroll(ui::ScrollView& scrollView) {
    double width = scrollView.bounds().size.width;
    if (width <= 0 || pageCount_ == 0)
        return;
    // Rounds to the nearest page: at width 300, offset 140 gives page 0 and 150 gives page 1. With
    // three items, 900 gives page 3, the copy, which counts as 0.
    auto page = static_cast<int64_t>(std::floor((scrollView.contentOffset().x + width / 2) / width));
    pageControl_->setCurrentPage(page == pageCount_ ? 0 : page);
    // Runs on every scroll report, not just on a page change, so the block can get the same item
    // many times in a row.
    if (scrollBlock_) {
        if (auto item = itemAt(pageControl_->currentPage()))
            scrollBlock_(item);
    }
    // A rightward swipe on item 0 carries on into the last item through the
    // copy of item 0 at the end.
    auto& pan = scrollView.panGestureRecognizer();
    // With three items 300 wide, the offset jumps to 899, one point before the copy, and the swipe
    // goes on into item 2. The new offset is past width / 2, so the jump does not repeat itself.
    if (pageCount_ >= 2 && scrollView.isDragging() && pan && pan->velocityInView(&scrollView).x > kWrapVelocity &&
        pageControl_->currentPage() == 0 && scrollView.contentOffset().x < width / 2)
        scrollView.setContentOffset({double(pageCount_) * width - 1, scrollView.contentOffset().y});
}

void ZQCScrollImageView::willBeginDragging(ui::ScrollView&) {
    invalidateTimer();
}

void ZQCScrollImageView::didEndDragging(ui::ScrollView&, bool) {
    startTimer();
}

void ZQCScrollImageView::didEndDecelerating(ui::ScrollView& scrollView) {
    // Page 0 can mean the first page or the copy at the end, so the offset has to decide between
    // them.
    if (pageControl_->currentPage() != 0 || pageCount_ < 2)
        return;
    // Decided by where this banner rests: on the copy of item 0 at the end it
    // goes back to the first page, so the next swipe continues with item 1.
    double width = scrollView.bounds().size.width;
    // For three items 300 wide the limit is 750, the same point from which didScroll() counts the
    // copy as the current page.
    if (scrollView.contentOffset().x >= (double(pageCount_) - 0.5) * width)
        scrollView.setContentOffset({0, scrollView.contentOffset().y});
    pageControl_->setCurrentPage(0);
}

// MARK: - Timer

void ZQCScrollImageView::startTimer() {
    // Dropping the old timer first means at most one runs per banner.
    invalidateTimer();
    auto delegate = delegate_.lock();
    // Only an explicit false stops the sliding; without a delegate or an answer the banner slides.
    if (delegate && delegate->scrollImageViewCanSlideAutomatic() == false)
        return;
    double interval = kDefaultSlideInterval;
    if (delegate && delegate->scrollImageViewSlideTimer())
        interval = *delegate->scrollImageViewSlideTimer();
    // The repeating timer holds the banner weakly, so it does not keep it alive.
    std::weak_ptr<ZQCScrollImageView> weak = base::sharedFrom(*this);
    autoScrollTimer_ = base::Timer::scheduled(
        interval, true,
        [weak](base::Timer&) {
            if (auto self = weak.lock())
                self->timerMoveToNext();
        },
        base::RunLoopMode::Common);
}

void ZQCScrollImageView::timerMoveToNext() {
    // Read once up front, because scrolling can change the current page through didScroll().
    auto page = pageControl_->currentPage();
    scrollToPage(page + 1);
    // From the last item, the move to the copy is followed at once by one to the real first page,
    // so the next tick goes to item 1.
    if (page + 1 == pageCount_)
        scrollToPage(0);
}

void ZQCScrollImageView::scrollToPage(int64_t page) {
    auto size = scrollView_->bounds().size;
    scrollView_->scrollRectToVisible({size.width * double(page), 0, size.width, size.height}, false);
}

void ZQCScrollImageView::restartScrollTimer() {
    // With no item or one there is nothing to slide to, so the timer is only stopped.
    if (pageCount_ > 1) {
        invalidateTimer();
        if (scrollView_->delegate())
            startTimer();
    } else {
        invalidateTimer();
    }
}

void ZQCScrollImageView::invalidateTimer() {
    if (autoScrollTimer_)
        autoScrollTimer_->invalidate();
    autoScrollTimer_.reset();
}
