/*
 * Shows a data source's pages along one axis and keeps only those near the visible area placed.
 * Section and page pairs are flattened into indexPaths_ and laid out as numbered slots; a page
 * carries its slot number as its tag. A reload rebuilds the list, measures a slot on a real page
 * and leaves offset and page loading to layoutSubviews. Scrolling returns through the view's own
 * scroll delegate methods, which update currentIndex_ and pass events on. Infinite mode adds a
 * slot at either end that repeats the page from the other end, so slot numbers run one ahead of
 * page numbers.
 */
#include "app/photos/ZQCPunchScrollView.h"

#include "app/photos/ZQCZoomingScrollView.h"

#include "mxp/ui/Hardware.h"
#include "mxp/ui/Resolutions.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Value.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/application/ViewController.h"
#include "platform/ui/view/GestureRecognizer.h"
#include "platform/ui/view/Screen.h"
#include "platform/ui/view/Window.h"

#include <algorithm>
#include <cmath>

namespace {

// A half turn between the two landscapes leaves width and height as they were, so
// willRotateToInterfaceOrientation has no page to resize.
bool punchIsHalfTurn(ui::InterfaceOrientation from, ui::InterfaceOrientation to) {
    using O = ui::InterfaceOrientation;
    return (from == O::LandscapeLeft && to == O::LandscapeRight) ||
           (from == O::LandscapeRight && to == O::LandscapeLeft);
}

bool punchIsLandscape(ui::InterfaceOrientation orientation) {
    return orientation == ui::InterfaceOrientation::LandscapeLeft ||
           orientation == ui::InterfaceOrientation::LandscapeRight;
}

// The whole screen in the orientation to come: from system 8 the bounds
// still describe the old one, so the sides swap.
ui::Rect punchFullScreenFor(ui::InterfaceOrientation orientation) {
    auto bounds = ui::Screen::main().bounds();
    auto size = bounds.size;
    // Swapping suits quarter turns: 320 by 568 becomes 568 by 320. The caller leaves out landscape
    // half turns before asking.
    if (Hardware::isIOS8())
        return {0, 0, size.height, size.width};
    // Sorting the sides makes the answer independent of how the bounds are reported: 320 by 568
    // and 568 by 320 both give 568 by 320 for landscape.
    const double longer = std::max(size.width, size.height);
    const double shorter = std::min(size.width, size.height);
    return punchIsLandscape(orientation) ? ui::Rect{0, 0, longer, shorter} : ui::Rect{0, 0, shorter, longer};
}

} // namespace

std::shared_ptr<ZQCPunchScrollView> ZQCPunchScrollView::create() {
    return initWithFrame(ui::Screen::main().bounds());
}

std::shared_ptr<ZQCPunchScrollView> ZQCPunchScrollView::initWithFrame(const ui::Rect& frame) {
    // setUp needs a shared pointer to the view to make it its own scroll delegate, so it runs
    // after construction and not inside the constructor.
    auto view = finishCreating(std::shared_ptr<ZQCPunchScrollView>(new ZQCPunchScrollView(frame)));
    view->setUp();
    return view;
}

ZQCPunchScrollView::~ZQCPunchScrollView() {
    // These calls are filed under the raw pointer, so they are cancelled before it goes stale. The
    // blocks dispatched by the scrollTo methods hold the view weakly and need no such step.
    base::RunLoop::main().cancelPerforms(this);
}

void ZQCPunchScrollView::setUp() {
    slotSize_ = {};
    setPagePadding(10);
    // The base class's delegate is this view itself. Outside listeners use this class's own
    // setDelegate and get the events passed on by the methods at the end.
    ui::ScrollView::setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(base::sharedFrom(*this)));
    setDecelerationRate(kDecelerationRateFast);
    setPagingEnabled(true);
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
    currentIndex_ = kUnset;
    scrollingForwardsOrBack_ = false;
    infiniteScrolling_ = false;
    setNeedsReload();
}

void ZQCPunchScrollView::setDataSource(const std::shared_ptr<PunchScrollViewDataSource>& source) {
    // A source that has died locks to null and would look equal to a null argument. The expired
    // test lets that call through, so the pages of the dead source are still removed.
    if (source.get() == dataSource_.lock().get() && !dataSource_.expired())
        return;
    dataSource_ = source;
    if (source)
        setNeedsReload();
    else
        removePages();
}

void ZQCPunchScrollView::setDelegate(const std::shared_ptr<PunchScrollViewDelegate>& delegate) {
    if (delegate.get() == delegate_.lock().get() && !delegate_.expired())
        return;
    delegate_ = delegate;
    // A new delegate causes a full reload, while clearing it leaves the pages as they are.
    if (delegate)
        setNeedsReload();
}

void ZQCPunchScrollView::setPagePadding(double padding) {
    if (padding == pagePadding_)
        return;
    pagePadding_ = padding;
    // The view grows by the padding on both sides, so a paging step covers a page plus its gaps.
    // At padding 10, a horizontal frame from x 0 and 320 wide becomes x -10 and 340 wide, and each
    // page still fills the original 320.
    auto frame = this->frame();
    if (direction_ == kHorizontal) {
        frame.origin.x -= padding;
        frame.size.width += 2 * padding;
    } else if (direction_ == kVertical) {
        frame.origin.y -= padding;
        frame.size.height += 2 * padding;
    }
    setFrame(frame);
    setNeedsReload();
}

void ZQCPunchScrollView::setDirection(int32_t direction) {
    if (direction == direction_)
        return;
    direction_ = direction;
    setNeedsReload();
}

bool ZQCPunchScrollView::infiniteScrolling() const {
    // With fewer than two pages there is nothing to wrap around to, so the mode counts as off even
    // when it was asked for. Slot arithmetic must use this method and not the field.
    return infiniteScrolling_ && indexPaths_.size() >= 2;
}

void ZQCPunchScrollView::setInfiniteScrolling(bool infinite) {
    if (infinite == infiniteScrolling_)
        return;
    infiniteScrolling_ = infinite;
    setNeedsReload();
}

// Reloads at once rather than on a later turn. A request made while a reload is running, for
// instance by a setter called from the data source, is dropped and not queued, which prevents
// recursion.
void ZQCPunchScrollView::setNeedsReload() {
    if (!reloading_)
        reloadData();
}

// The order matters: the path list gives the slot count, removePages clears the old slot size and
// position, updateContentSize then measures afresh, and the forced layout sets the offset and
// loads the pages.
void ZQCPunchScrollView::reloadData() {
    reloading_ = true;
    setIndexPaths();
    removePages();
    updateContentSize();
    setNeedsLayout();
    layoutIfNeeded();
    reloading_ = false;
}

void ZQCPunchScrollView::setIndexPaths() {
    indexPaths_.clear();
    auto source = dataSource();
    if (!source)
        return;
    // Sections follow one another in the flat list. Sections of 2 and 3 pages give (0,0), (0,1),
    // (1,0), (1,1), (1,2) as section and page, so page 0 of section 1 has flattened index 2.
    for (long section = 0; section < sectionCount(); ++section) {
        const long pages = source->punchscrollViewNumberOfPagesInSection(*this, section);
        for (long page = 0; page < pages; ++page)
            indexPaths_.push_back(PunchScrollView::indexPathForPage(page, section));
    }
}

void ZQCPunchScrollView::removePages() {
    // Clearing the width and the index makes the next layout behave like the first one: it
    // measures again and starts from the first page.
    slotSize_ = {};
    currentWidth_ = 0;
    currentIndex_ = kUnset;
    setContentSize({});
    for (const auto& page : recycledPages_)
        page->removeFromSuperview();
    for (const auto& page : visiblePages_)
        if (page)
            page->removeFromSuperview();
    recycledPages_.clear();
    visiblePages_.clear();
}

// Meant for the data source, which can refill a page that scrolled away. A pooled page is still a
// subview until it is taken here, so it is removed before being handed out.
std::shared_ptr<ui::View> ZQCPunchScrollView::dequeueRecycledPage() {
    if (recycledPages_.empty())
        return nullptr;
    auto page = recycledPages_.back();
    recycledPages_.pop_back();
    page->removeFromSuperview();
    return page;
}

long ZQCPunchScrollView::sectionCount() const {
    auto source = dataSource();
    // The data source takes a non-const view, hence the cast. Without a source the answer is one
    // section.
    return source ? source->numberOfSectionsInPunchScrollView(const_cast<ZQCPunchScrollView&>(*this)) : 1;
}

int64_t ZQCPunchScrollView::pagesCount() const {
    const auto n = static_cast<int64_t>(indexPaths_.size());
    // Three pages in infinite mode take five slots: slot 0 repeats the last page, slots 1 to 3 are
    // the pages and slot 4 repeats the first.
    return infiniteScrolling() ? n + 2 : n;
}

std::optional<ui::IndexPath> ZQCPunchScrollView::indexPathForIndex(int64_t index) const {
    const int64_t slots = pagesCount();
    if (index < 0 || index >= slots)
        return std::nullopt;
    if (infiniteScrolling()) {
        // With five slots, slot 4 maps to the first path, slot 0 to path 5 - 3 = 2, and slot 2 to
        // path 1.
        if (index == slots - 1)
            return indexPaths_.front();
        if (index == 0)
            return indexPaths_[static_cast<size_t>(slots - 3)];
        return indexPaths_[static_cast<size_t>(index - 1)];
    }
    return indexPaths_[static_cast<size_t>(index)];
}

long ZQCPunchScrollView::flattenedIndexForIndexPath(const ui::IndexPath& path) const {
    auto it = std::find(indexPaths_.begin(), indexPaths_.end(), path);
    return it == indexPaths_.end() ? kNotFound : static_cast<long>(it - indexPaths_.begin());
}

std::optional<ui::IndexPath> ZQCPunchScrollView::currentIndexPath() const {
    return currentIndex_ == kUnset ? std::nullopt : indexPathForIndex(currentIndex_);
}

std::optional<ui::IndexPath> ZQCPunchScrollView::lastIndexPath() const {
    if (indexPaths_.empty())
        return std::nullopt;
    return indexPaths_.back();
}

std::shared_ptr<ui::View> ZQCPunchScrollView::placedPage(int64_t index) const {
    // The tag holds the slot number, not the page number. The list can contain a null left by
    // loadPages.
    for (const auto& page : visiblePages_)
        if (page && page->tag() == index)
            return page;
    return nullptr;
}

std::shared_ptr<ui::View> ZQCPunchScrollView::pageAtIndex(int64_t index) {
    if (auto page = placedPage(index))
        return page;
    // Fetches a page without placing it: it gets a tag and a frame but joins neither the subviews
    // nor visiblePages_.
    return askDataSourceForPageAtIndex(index, false);
}

std::shared_ptr<ui::View> ZQCPunchScrollView::pageForIndexPath(const ui::IndexPath& path) {
    const long flattened = flattenedIndexForIndexPath(path);
    if (flattened == kNotFound)
        return nullptr;
    return pageAtIndex(flattened + (infiniteScrolling() ? 1 : 0));
}

std::shared_ptr<ui::View> ZQCPunchScrollView::currentPage() {
    // Going through the path leads from a repeated slot to the real one. With three pages, slot 0
    // gives the last path and so the page in slot 3.
    auto path = currentIndexPath();
    return path ? pageForIndexPath(*path) : nullptr;
}

std::shared_ptr<ui::View> ZQCPunchScrollView::firstPage() {
    return pageForIndexPath(PunchScrollView::indexPathForPage(0, 0));
}

std::shared_ptr<ui::View> ZQCPunchScrollView::lastPage() {
    auto path = lastIndexPath();
    return path ? pageForIndexPath(*path) : nullptr;
}

bool ZQCPunchScrollView::isDisplayingPageForIndex(int64_t index) const {
    return placedPage(index) != nullptr;
}

std::vector<std::shared_ptr<ui::View>> ZQCPunchScrollView::storedPages() const {
    auto pages = recycledPages_;
    for (const auto& page : visiblePages_)
        if (page)
            pages.push_back(page);
    return pages;
}

ui::InterfaceOrientation ZQCPunchScrollView::currentOrientation() const {
    return ui::Application::shared().statusBarOrientation();
}

// A slot is one page plus its padding along the scroll axis. The size is cached until removePages
// or a change of width clears it, and is zero when there are no pages.
ui::Size ZQCPunchScrollView::pageSizeWithPadding() {
    if (indexPaths_.empty()) {
        slotSize_ = {};
        return slotSize_;
    }
    if (slotSize_.width != 0 || slotSize_.height != 0)
        return slotSize_;
    std::shared_ptr<ui::View> sample;
    for (const auto& page : visiblePages_)
        if (page && !sample)
            sample = page;
    // Placing page 0 calls frameForPage, which comes back into this method. The inner call finds
    // the page already in visiblePages_ and uses it as its sample, which ends the recursion.
    if (!sample)
        sample = askDataSourceForPageAtIndex(0, true);
    if (!sample)
        return slotSize_;
    // Page 0 has its final frame by now, so this measurement replaces the one the inner call took
    // before framing.
    auto size = sample->bounds().size;
    if (direction_ == kHorizontal)
        size.width += 2 * pagePadding_;
    else if (direction_ == kVertical)
        size.height += 2 * pagePadding_;
    slotSize_ = size;
    return slotSize_;
}

double ZQCPunchScrollView::slotLength() {
    auto slot = pageSizeWithPadding();
    return direction_ == kVertical ? slot.height : slot.width;
}

double ZQCPunchScrollView::offsetAlong() const {
    return direction_ == kVertical ? contentOffset().y : contentOffset().x;
}

void ZQCPunchScrollView::updateContentSize() {
    auto slot = pageSizeWithPadding();
    const auto slots = static_cast<double>(pagesCount());
    if (direction_ == kHorizontal)
        setContentSize({slots * slot.width, slot.height});
    else if (direction_ == kVertical)
        setContentSize({slot.width, slots * slot.height});
}

ui::Rect ZQCPunchScrollView::frameForPage(const ui::View& page) {
    auto size = page.frame().size;
    const auto mask = page.autoresizingMask();
    // A flexible page as wide as the padded view gives the padding back: 340 becomes 320 at
    // padding 10.
    if ((mask & ui::Autoresizing::FlexibleWidth) && size.width == bounds().size.width)
        size.width -= 2 * pagePadding_;
    else if ((mask & ui::Autoresizing::FlexibleHeight) && size.height == bounds().size.height)
        size.height -= 2 * pagePadding_;
    auto slot = pageSizeWithPadding();
    const auto index = static_cast<double>(page.tag());
    // With a 340 wide slot and padding 10, tag 2 puts the page at x = 2 * 340 + 10 = 690.
    if (direction_ == kHorizontal)
        return {index * slot.width + pagePadding_, 0, size.width, size.height};
    if (direction_ == kVertical)
        return {0, index * slot.height + pagePadding_, size.width, size.height};
    return {bounds().origin, size};
}

std::shared_ptr<ui::View> ZQCPunchScrollView::askDataSourceForPageAtIndex(int64_t index, bool place) {
    auto source = dataSource();
    auto path = indexPathForIndex(index);
    if (!source || !path)
        return nullptr;
    std::shared_ptr<ui::View> page;
    if (source->providesPageControllers()) {
        hasControllerList_ = true;
        auto controller = source->punchScrollViewControllerForPageAtIndexPath(*this, *path);
        // The data source may return the same controller again for a page that comes back, so it
        // is stored only once.
        if (controller && std::find(controllers_.begin(), controllers_.end(), controller) == controllers_.end())
            controllers_.push_back(controller);
        page = controller ? controller->view() : nullptr;
    } else {
        page = source->punchScrollViewViewForPageAtIndexPath(*this, *path);
    }
    if (!page)
        return nullptr;
    // The page joins the list before it is framed, because frameForPage may need it as the sample
    // for the slot size.
    if (place) {
        addSubview(page);
        visiblePages_.push_back(page);
    }
    page->setTag(static_cast<long>(index));
    page->layoutIfNeeded();
    page->setFrame(frameForPage(*page));
    return page;
}

void ZQCPunchScrollView::layoutSubviews() {
    ui::ScrollView::layoutSubviews();
    if (currentIndex_ == kUnset)
        currentIndex_ = infiniteScrolling() ? 1 : 0;
    // Also true on the first layout after a reload, since removePages sets the stored width to 0.
    // The old slot size no longer holds and is measured again.
    if (frame().size.width != currentWidth_) {
        updatingOffset_ = true;
        slotSize_ = {};
    }
    currentWidth_ = frame().size.width;
    if (updatingOffset_) {
        // While updatingOffset_ is set, didScroll takes no page change from offsets that the new
        // content size may move.
        updateContentSize();
        updatingOffset_ = false;
        // The offset is rebuilt from the page index, so the same page stays in view. On slot 2, a
        // slot growing from 340 to 500 moves the offset from 680 to 1000.
        const double along = static_cast<double>(currentIndex_) * slotLength();
        if (direction_ == kHorizontal)
            setContentOffset({along, 0});
        else if (direction_ == kVertical)
            setContentOffset({0, along});
        updateFrameForAvailablePages();
    }
    // Runs before loadPages, so pages are loaded around the final offset and not around the
    // repeated slot just left.
    if (infiniteScrolling())
        recenterForInfiniteIfNecessary();
    loadPages();
}

void ZQCPunchScrollView::updateFrameForAvailablePages() {
    for (const auto& page : visiblePages_)
        if (page)
            page->setFrame(frameForPage(*page));
}

// Jumps from a repeated slot to the real page it shows. With three pages and 340 slots the content
// is 1700: reaching offset 1360 jumps to 340, the first page, and reaching 0 jumps to 1020, the
// last. Both slots show the same page, so the content on view stays the same.
void ZQCPunchScrollView::recenterForInfiniteIfNecessary() {
    const double slot = slotLength();
    const double content = direction_ == kVertical ? contentSize().height : contentSize().width;
    const double offset = offsetAlong();
    double target = offset;
    if (offset + slot >= content)
        target = slot;
    else if (offset <= 0)
        target = slot * static_cast<double>(pagesCount() - 2);
    if (target == offset)
        return;
    if (direction_ == kHorizontal)
        setContentOffset({target, 0});
    else if (direction_ == kVertical)
        setContentOffset({0, target});
}

long ZQCPunchScrollView::lazyPages() {
    auto source = dataSource();
    return source ? source->numberOfLazyLoadingPages() : 1;
}

// Works out the slots that must be placed, takes out pages beyond them and asks the data source
// for those still lacking.
void ZQCPunchScrollView::loadPages() {
    if (pagesCount() == 0 || !dataSource())
        return;
    const long lazy = lazyPages();
    const auto box = bounds();
    auto slot = pageSizeWithPadding();
    int64_t firstVisible = 0;
    int64_t lastVisible = 0;
    if (direction_ == kVertical) {
        // Narrowing to float rounds away tiny errors in the division: 1.99999999997 becomes 2,
        // where floor on the double would give 1 and keep one page too many.
        firstVisible = static_cast<int64_t>(std::floor(float(box.origin.y / box.size.height)));
        lastVisible = static_cast<int64_t>(std::ceil((box.origin.y + box.size.height) / slot.height));
    } else {
        firstVisible = static_cast<int64_t>(std::floor(float(box.origin.x / box.size.width)));
        lastVisible = static_cast<int64_t>(std::ceil((box.origin.x + box.size.width) / slot.width));
    }
    // lastVisible is one past the last slot in view, hence the - 1 below. At offset 680 with 340
    // slots and one lazy page, the view covers slot 2, the values are 2 and 3, and slots 1 to 3
    // are needed.
    const int64_t firstNeeded = std::max<int64_t>(firstVisible - lazy, 0);
    const int64_t lastNeeded = std::min<int64_t>(lastVisible + lazy - 1, pagesCount() - 1);

    // Pages to drop are collected first, because erasing from visiblePages_ inside the loop would
    // invalidate its iterators.
    std::vector<std::shared_ptr<ui::ViewController>> unloaded;
    std::vector<std::shared_ptr<ui::View>> pooled;
    for (const auto& page : visiblePages_) {
        if (!page || (page->tag() >= firstNeeded && page->tag() <= lastNeeded))
            continue;
        if (hasControllerList_) {
            const long tag = page->tag();
            if (tag >= 0 && static_cast<size_t>(tag) < controllers_.size())
                unloaded.push_back(controllers_[static_cast<size_t>(tag)]);
        } else {
            pooled.push_back(page);
        }
    }
    for (const auto& page : pooled) {
        recycledPages_.push_back(page);
        std::erase(visiblePages_, page);
    }
    for (const auto& controller : unloaded) {
        if (!controller->isViewLoaded())
            continue;
        // The local pointer keeps the view alive after it leaves the list, so the delegate can
        // still be given it before the controller lets it go.
        auto view = controller->view();
        std::erase(visiblePages_, view);
        if (auto delegate = this->delegate())
            delegate->punchScrollViewUnloadPage(*this, view, controller);
        controller->setView(nullptr);
    }
    for (int64_t index = firstNeeded; index <= lastNeeded; ++index) {
        if (isDisplayingPageForIndex(index))
            continue;
        // However many slots get no page, one null at most is added to the list. Such a slot has
        // no tagged page, so the next layout asks for it again.
        if (!askDataSourceForPageAtIndex(index, true) &&
            std::find(visiblePages_.begin(), visiblePages_.end(), nullptr) == visiblePages_.end())
            visiblePages_.push_back(nullptr);
    }
}

int64_t ZQCPunchScrollView::calculatedPageIndexOffset() {
    if (direction_ != kHorizontal && direction_ != kVertical)
        return 0;
    // The slot is cut to whole points so that a fractional size does not leave an aligned offset
    // just short of its page: offset 681 over 340.5 is computed as 681 / 340 and gives 2. A zero
    // slot becomes 1 to avoid dividing by zero.
    float slot = std::floor(float(slotLength()));
    if (slot == 0)
        slot = 1;
    return static_cast<int64_t>(std::floor(float(offsetAlong()) / slot));
}

// Derives the page from the current offset and reports it only if it differs from the last one,
// first by notification and then to the delegate.
void ZQCPunchScrollView::pageIndexChanged() {
    const int64_t index = calculatedPageIndexOffset();
    if (index == currentIndex_)
        return;
    // Stored before anyone is told, so listeners that ask for the current page get the new one. A
    // repeated slot is reported with the path of the page it shows.
    currentIndex_ = index;
    auto path = currentIndexPath();
    if (indexPaths_.empty() || !path)
        return;
    auto info = base::Dictionary::create({
        {kNewPageIndexPathKey, base::Value(base::Array::create({base::Value(int64_t(path->section())),
                                                                base::Value(int64_t(PunchScrollView::page(*path)))}))},
        {kNewPageFlattenedIndexKey, base::Value(int64_t(flattenedIndexForIndexPath(*path)))},
        {kTotalPagesNumberKey, base::Value(int64_t(indexPaths_.size()))},
    });
    base::NotificationCenter::defaultCenter().post(kPageChangedNotification, sharedView(), info);
    if (auto delegate = this->delegate())
        delegate->punchScrollViewPageChanged(*this, *path);
}

void ZQCPunchScrollView::scrollToIndex(int64_t index, bool animated) {
    if (index == currentIndex_)
        return;
    if (animated)
        scrollingForwardsOrBack_ = true;
    const double along = static_cast<double>(index) * slotLength();
    if (direction_ == kHorizontal)
        setContentOffset({along, 0}, animated);
    else if (direction_ == kVertical)
        setContentOffset({0, along}, animated);
    // Reads the page back from the offset instead of trusting the index asked for. During an
    // animated move, didScroll picks up the change as the offset advances.
    pageIndexChanged();
}

void ZQCPunchScrollView::scrollToIndexPath(const ui::IndexPath& path, bool animated) {
    // Put off to a later turn of the main loop, where the path is looked up in the page list as it
    // is then. A view freed in the meantime is skipped.
    base::RunLoop::main().dispatch([weak = base::weakFrom(*this), path, animated] {
        auto self = weak.lock();
        if (!self)
            return;
        const long flattened = self->flattenedIndexForIndexPath(path);
        self->scrollToIndex(flattened + (self->infiniteScrolling() ? 1 : 0), animated);
    });
}

void ZQCPunchScrollView::scrollToNextPage(bool) {
    base::RunLoop::main().dispatch([weak = base::weakFrom(*this)] {
        auto self = weak.lock();
        if (!self)
            return;
        const int64_t next = self->calculatedPageIndexOffset() + 1;
        // Nothing happens on the last slot. In infinite mode the last page is followed by a
        // repeated slot, so the move goes on there and recentring brings the view back to the
        // first page.
        if (next < self->pagesCount())
            self->scrollToIndex(next, true);
    });
}

void ZQCPunchScrollView::scrollToPreviousPage(bool) {
    base::RunLoop::main().dispatch([weak = base::weakFrom(*this)] {
        auto self = weak.lock();
        if (!self)
            return;
        const int64_t current = self->calculatedPageIndexOffset();
        // The mirror of the next-page move: slot 0 is the end, and in infinite mode it is the
        // repeat of the last page.
        if (current > 0)
            self->scrollToIndex(current - 1, true);
    });
}

void ZQCPunchScrollView::willRotateToInterfaceOrientation(ui::InterfaceOrientation orientation, double) {
    rotating_ = true;
    auto size = contentSize();
    size.width += kRotationSlack;
    setContentSize(size);
    setOtherVisablePagesHidden(true);
    // Only the current page is resized ahead of the turn, and only if it is a zooming page. Other
    // kinds wait for the layout that follows the change of width.
    auto page = std::dynamic_pointer_cast<ZQCZoomingScrollView>(currentPage());
    if (!page || punchIsHalfTurn(currentOrientation(), orientation))
        return;
    const auto screen = punchFullScreenFor(orientation);
    ui::ViewAnimation::animate(
        kRotationResizeDuration, [page, screen] { page->setFrame(screen); },
        [page, orientation](bool) { page->adjustFrameWhenRotateToOrientation(orientation); });
}

void ZQCPunchScrollView::willAnimateRotationToInterfaceOrientation(ui::InterfaceOrientation, double) {
    // A layout since the previous call may have placed new pages, and loadPages does not hide
    // them, so the hiding is repeated.
    setOtherVisablePagesHidden(true);
}

void ZQCPunchScrollView::didRotateFromInterfaceOrientation(ui::InterfaceOrientation) {
    rotating_ = false;
    setOtherVisablePagesHidden(false);
    auto size = contentSize();
    size.width -= kRotationSlack;
    setContentSize(size);
}

void ZQCPunchScrollView::tapOnPage(ui::GestureRecognizer& recognizer) {
    auto delegate = this->delegate();
    if (recognizer.state() != ui::GestureRecognizerState::Ended || !delegate)
        return;
    const auto point = recognizer.locationInView(this);
    // The tap and the page frames share the scroll content's coordinates. A page at x 690 and 320
    // wide ends at 1010, so a tap at 1015 falls in the padding and reports nothing.
    for (const auto& page : visiblePages_) {
        if (!page || !page->frame().contains(point))
            continue;
        if (auto path = indexPathForIndex(page->tag()))
            delegate->punchScrollViewDidTapOnPage(*this, page, *path);
        return;
    }
}

void ZQCPunchScrollView::setOtherVisablePagesHidden(bool hidden) {
    // When there is no current page, the comparison spares none and all placed pages are hidden or
    // shown.
    auto current = currentPage();
    for (const auto& page : visiblePages_)
        if (page && page != current)
            page->setHidden(hidden);
}

// Fades each placed page by how much of it lies within the view. It acts only during a drag;
// resumeAlphaOfVisablePages restores full opacity.
void ZQCPunchScrollView::setAlphaOfVisablePages() {
    if (!userDraging_)
        return;
    const double reference = Hardware::zqcPlatformType() == 2 || Hardware::zqcPlatformType() == 3
                                 ? ui::Screen::main().bounds().size.height
                                 : static_cast<double>(Resolutions::currentDeviceResolutionHeight());
    const bool horizontal = bounds().size.width < reference;
    const double extent = horizontal ? frame().size.width : frame().size.height;
    const double addend = horizontal ? 20 : 80;
    const auto window = ui::Application::shared().keyWindow();
    for (const auto& page : visiblePages_) {
        if (!page || !page->superview() || extent <= 0)
            continue;
        const auto r = page->convertRectToView(page->bounds(), window.get());
        const double start = horizontal ? r.origin.x : r.origin.y;
        const double length = horizontal ? r.size.width : r.size.height;
        // The part of the page within the view along the chosen axis: the far edge when that lies
        // inside, otherwise what remains after the start. With an extent of 340, a page from 170
        // to 490 shows 340 - 170 = 170, and one from -160 to 160 shows 160.
        double shown = 0;
        if (start <= extent) {
            shown = std::max(0.0, start + length);
            if (shown >= extent)
                shown = extent - start;
        }
        // The addend keeps a page that is out of view from vanishing altogether. With extent 340
        // and addend 20, 170 points shown give (190 / 340) to the power 0.8, about 0.63, and none
        // shown gives about 0.10.
        page->setAlpha(std::pow((shown + addend) / extent, 0.8));
    }
}

void ZQCPunchScrollView::resumeAlphaOfVisablePages() {
    for (const auto& page : visiblePages_)
        if (page)
            page->setAlpha(1);
}

void ZQCPunchScrollView::didScroll(ui::ScrollView&) {
    // Movement without a finger on the view counts as scrolling by itself; the end-of-scroll
    // methods below clear the flag.
    if (!isTracking())
        scrollingForwardsOrBack_ = true;
    int64_t estimate = -1;
    if (direction_ == kHorizontal || direction_ == kVertical) {
        auto whole = static_cast<int64_t>(slotLength());
        if (whole == 0)
            whole = 1;
        // A quick whole-number estimate decides whether the full page check is worth running.
        // Estimates beyond the slots are ignored: with three 340 slots, offset 1020 gives 3 and
        // changes nothing.
        estimate = static_cast<int64_t>(offsetAlong()) / whole;
    }
    if (estimate != currentIndex_ && estimate >= 0 && estimate < pagesCount() && !updatingOffset_)
        pageIndexChanged();
    // Comes after the page update, so the delegate sees the new current page. It is passed this
    // view, as are the calls below.
    if (auto delegate = this->delegate())
        delegate->didScroll(*this);
}

void ZQCPunchScrollView::willBeginDragging(ui::ScrollView&) {
    userDraging_ = true;
    if (auto delegate = this->delegate())
        delegate->willBeginDragging(*this);
}

void ZQCPunchScrollView::didEndDragging(ui::ScrollView&, bool willDecelerate) {
    userDraging_ = false;
    // If the view keeps gliding, the scroll is not over yet and didEndDecelerating clears the flag
    // instead.
    if (!willDecelerate)
        scrollingForwardsOrBack_ = false;
    if (auto delegate = this->delegate())
        delegate->didEndDragging(*this, willDecelerate);
}

void ZQCPunchScrollView::didEndDecelerating(ui::ScrollView&) {
    scrollingForwardsOrBack_ = false;
    if (auto delegate = this->delegate())
        delegate->didEndDecelerating(*this);
}

void ZQCPunchScrollView::didEndScrollingAnimation(ui::ScrollView&) {
    // Ends an animated move started by scrollToIndex, which set the flag.
    scrollingForwardsOrBack_ = false;
    if (auto delegate = this->delegate())
        delegate->didEndScrollingAnimation(*this);
}

void ZQCPunchScrollView::willBeginDecelerating(ui::ScrollView&) {
    if (auto delegate = this->delegate())
        delegate->willBeginDecelerating(*this);
}

void ZQCPunchScrollView::didScrollToTop(ui::ScrollView&) {
    if (auto delegate = this->delegate())
        delegate->didScrollToTop(*this);
}
