/*
 * Pages through photos in a horizontal scroll view, with page views just for the range on screen.
 * viewDidLoad() creates the views, and performLayout() puts them in place and calls tilePages() to
 * build the pages. Scrolling then runs through didScroll(), which tiles again, moves
 * currentPageIndex_ and has the neighbouring photos loaded; a finished load comes back as a
 * notification and handleLoadingDidEnd() updates the page. performingLayout_ and viewIsActive_
 * keep offsets set by layout from counting as page changes.
 */
#include "app/widgets/ZQCZoomingPhotoBrowser.h"

#include "app/widgets/ZQCBrowserPhoto.h"
#include "app/widgets/ZQCPhotoCaptionView.h"
#include "app/widgets/ZQCPhotoZoomingScrollView.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/StringFormat.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/application/NavigationBar.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/BitmapContext.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/image/Path.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/view/PanGestureRecognizer.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/Screen.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kCounterWidth = 95;
constexpr double kCounterHeight = 40;
// The share button uses this side too, not just the two arrows.
constexpr double kArrowSide = 40;

std::shared_ptr<ui::Button> browserArrowButton(const char* title) {
    auto button = ui::Button::create(ui::ButtonType::Custom, {0, 0, kArrowSide, kArrowSide});
    button->setTitle(title);
    button->titleLabel()->setFont(ui::Font::systemFont(30));
    button->setTitleColor(ui::Color::white(1));
    // The faded title is how an arrow shows that updateToolbar() has disabled it.
    button->setTitleColor(ui::Color::white(1, 0.3), ui::ControlState::Disabled);
    return button;
}

// The share mark: a box open at the top with an arrow rising out of it.
std::shared_ptr<const ui::Image> shareGlyph() {
    // Drawn at the screen's scale so the lines stay sharp; when no canvas can be made the button
    // is left without an image.
    auto canvas = ui::BitmapContext::create({24, 28}, ui::Screen::main().scale());
    if (!canvas)
        return nullptr;
    const auto white = ui::Color::white(1);
    // The box spans x 3 to 21, and its top edge stops at 7 and resumes at 17, which leaves a gap
    // for the arrow's shaft at x = 12.
    canvas->strokeLine({7, 11}, {3, 11}, white, 1.5);
    canvas->strokeLine({3, 11}, {3, 26}, white, 1.5);
    canvas->strokeLine({3, 26}, {21, 26}, white, 1.5);
    canvas->strokeLine({21, 26}, {21, 11}, white, 1.5);
    canvas->strokeLine({21, 11}, {17, 11}, white, 1.5);
    canvas->strokeLine({12, 3}, {12, 18}, white, 1.5);
    ui::Path head;
    head.moveTo({12, 1});
    head.lineTo({17, 7});
    head.lineTo({7, 7});
    head.closeSubpath();
    canvas->fillPath(head, white);
    return canvas->makeImage();
}

} // namespace

std::shared_ptr<ZQCZoomingPhotoBrowser>
ZQCZoomingPhotoBrowser::create(std::vector<std::shared_ptr<ZQCBrowserPhotoProtocol>> photos) {
    auto browser = std::shared_ptr<ZQCZoomingPhotoBrowser>(new ZQCZoomingPhotoBrowser());
    browser->photos_ = std::move(photos);
    return browser;
}

ZQCZoomingPhotoBrowser::~ZQCZoomingPhotoBrowser() {
    // The scroll view may be held elsewhere for longer than the browser, so it must stop reporting
    // to it.
    if (pagingScrollView_)
        pagingScrollView_->setDelegate({});
    releaseAllUnderlyingPhotos();
}

void ZQCZoomingPhotoBrowser::setPhotoArray(std::vector<std::shared_ptr<ZQCBrowserPhotoProtocol>> photos) {
    // This swaps the list alone: pages already on screen keep their old photos until
    // performLayout() rebuilds them.
    photos_ = std::move(photos);
}

void ZQCZoomingPhotoBrowser::appendPhotosWithArray(
    const std::vector<std::shared_ptr<ZQCBrowserPhotoProtocol>>& photos) {
    // Appending leaves earlier indexes valid, so the tags of visible pages still match. The
    // scrollable width grows at the next layout.
    photos_.insert(photos_.end(), photos.begin(), photos.end());
}

std::shared_ptr<ZQCBrowserPhotoProtocol> ZQCZoomingPhotoBrowser::photoAtIndex(uint64_t index) const {
    // Null past the end lets callers pass an index without checking it first.
    return index < photos_.size() ? photos_[index] : nullptr;
}

void ZQCZoomingPhotoBrowser::setInitialPageIndex(uint64_t index) {
    // With no photos there is no last index to fall back on: stay at 0.
    index = std::min(index, lastIndex());
    // Asking for page 9 of 5 photos gives 4. Before the view is loaded, storing the index is
    // enough, since performLayout() takes its scroll offset from currentPageIndex_.
    initialPageIndex_ = static_cast<int64_t>(index);
    currentPageIndex_ = index;
    if (isViewLoaded()) {
        jumpToPageAtIndex(index);
        // didScroll() ignores movement until the view has appeared, so the pages for the new
        // offset have to be tiled here.
        if (!viewIsActive_)
            tilePages();
    }
}

std::shared_ptr<const ui::Image>
ZQCZoomingPhotoBrowser::imageForPhoto(const std::shared_ptr<ZQCBrowserPhotoProtocol>& photo) {
    if (!photo)
        return nullptr;
    if (auto image = photo->underlyingImage())
        return image;
    // Null here means not yet: the load is started, and its end is reported through the
    // notification that handleLoadingDidEnd() receives.
    photo->loadUnderlyingImageAndNotify();
    return nullptr;
}

void ZQCZoomingPhotoBrowser::releaseAllUnderlyingPhotos() {
    for (const auto& photo : photos_) {
        if (photo)
            photo->unloadUnderlyingImage();
    }
}

void ZQCZoomingPhotoBrowser::reloadData() {
    // Images are unloaded before the pages are rebuilt; the other way round the new pages would be
    // set up with images about to go.
    releaseAllUnderlyingPhotos();
    performLayout();
    view()->setNeedsLayout();
}

// MARK: - View

void ZQCZoomingPhotoBrowser::viewDidLoad() {
    // The picture starts flying before the browser's own views exist.
    performPresentAnimation();
    // Photos load only for pages, which exist only once the view does.
    std::weak_ptr<ZQCZoomingPhotoBrowser> weak = base::sharedFrom(*this);
    // The observer is held weakly so that the notification centre does not keep the browser alive.
    // No particular photo is named, so handleLoadingDidEnd() sorts out which loads concern a
    // visible page.
    base::NotificationCenter::defaultCenter().addObserverSafely(
        weak, ZQCBrowserPhoto::kLoadingDidEndNotification, nullptr, [weak](const base::Notification& notification) {
            if (auto self = weak.lock())
                self->handleLoadingDidEnd(notification);
        });
    auto root = view();
    root->setBackgroundColor(useWhiteBackgroundColor_ ? ui::Color::white(1) : ui::Color::black());
    // The scroll view is wider than the root by kPagePadding on both sides, and clipping hides
    // that excess.
    root->setClipsToBounds(true);

    // Paging moves by the scroll view's width, so its frame must include the padding around a
    // page.
    pagingScrollView_ = ui::ScrollView::create(frameForPagingScrollView());
    pagingScrollView_->setPagingEnabled(true);
    pagingScrollView_->setDelegate(std::shared_ptr<ui::ScrollViewDelegate>(base::sharedFrom(*this)));
    pagingScrollView_->setShowsHorizontalScrollIndicator(false);
    pagingScrollView_->setShowsVerticalScrollIndicator(false);
    pagingScrollView_->setBackgroundColor(ui::Color::clear());
    pagingScrollView_->setContentSize(contentSizeForPagingScrollView());
    root->addSubview(pagingScrollView_);

    // The bar itself is invisible; only its items show.
    toolbar_ = ui::View::create(frameForToolbar());
    toolbar_->setBackgroundColor(ui::Color::clear());
    toolbar_->setClipsToBounds(true);

    doneButton_ = ui::Button::create(ui::ButtonType::Custom, frameForDoneButton());
    doneButton_->setTitle("完成");
    doneButton_->setTitleColor(ui::Color::white(0.9, 0.9), ui::ControlState::Highlighted);
    doneButton_->titleLabel()->setFont(ui::Font::boldSystemFont(11));
    doneButton_->setBackgroundColor(ui::Color::white(0.1, 0.5));
    doneButton_->layer().setCornerRadius(3);
    doneButton_->layer().setBorderColor(ui::Color::white(0.9, 0.9));
    doneButton_->layer().setBorderWidth(1);
    // The handlers capture a bare pointer and name their owner weakly, so the buttons do not keep
    // the browser alive in a cycle.
    doneButton_->addTarget(
        base::weakFrom(*this), [this](ui::Control&, const ui::Event&) { dismissPhotoBrowser(); },
        ui::ControlEvent::TouchUpInside);

    previousButton_ = browserArrowButton("‹");
    previousButton_->addTarget(
        base::weakFrom(*this), [this](ui::Control&, const ui::Event&) { gotoPreviousPage(); },
        ui::ControlEvent::TouchUpInside);
    nextButton_ = browserArrowButton("›");
    nextButton_->addTarget(
        base::weakFrom(*this), [this](ui::Control&, const ui::Event&) { gotoNextPage(); },
        ui::ControlEvent::TouchUpInside);

    actionButton_ = ui::Button::create(ui::ButtonType::Custom, {0, 0, kArrowSide, kArrowSide});
    actionButton_->setImage(shareGlyph());
    actionButton_->addTarget(
        base::weakFrom(*this), [this](ui::Control&, const ui::Event&) { actionButtonPressed(); },
        ui::ControlEvent::TouchUpInside);

    counterLabel_ = ui::Label::create({0, 0, kCounterWidth, kCounterHeight});
    counterLabel_->setTextAlignment(ui::TextAlignment::Center);
    counterLabel_->setBackgroundColor(ui::Color::clear());
    counterLabel_->setFont(ui::Font::boldSystemFont(12));
    counterLabel_->setTextColor(useWhiteBackgroundColor_ ? ui::Color::black() : ui::Color::white(1));

    // The recognizer takes exactly one finger. It is attached in performLayout(), unless vertical
    // swiping is disabled.
    panGesture_ = ui::PanGestureRecognizer::create(
        base::weakFrom(*this), [this](ui::PanGestureRecognizer& pan) { panGestureRecognized(pan); });
    panGesture_->setMinimumNumberOfTouches(1);
    panGesture_->setMaximumNumberOfTouches(1);
}

void ZQCZoomingPhotoBrowser::viewWillAppear(bool) {
    // The cached opening builds the pages when it ends.
    if (!hasCachedImageCondition())
        reloadData();
    // Taken when the view is about to appear, for prefersStatusBarHidden() to return while a photo
    // is being dragged.
    statusBarOriginallyHidden_ = ui::Application::shared().isStatusBarHidden();
    hideControlsAfterDelay();
}

void ZQCZoomingPhotoBrowser::viewDidAppear(bool) {
    // From here on didScroll() treats movement as the user changing pages.
    viewIsActive_ = true;
}

void ZQCZoomingPhotoBrowser::performLayout() {
    // Setting the content size and offset below can trigger didScroll(), which would move
    // currentPageIndex_ in the middle of the rebuild.
    performingLayout_ = true;
    // The lists must be emptied before tilePages() runs, or it would take the old pages for
    // displayed ones and build none in their place.
    visiblePages_.clear();
    recycledPages_.clear();
    if (displayToolbar_)
        view()->addSubview(toolbar_);
    else
        toolbar_->removeFromSuperview();
    auto navigation = navigationController();
    // The done button is added just when no navigation bar is there.
    if (displayDoneButton_ && !(navigation && navigation->navigationBar()))
        view()->addSubview(doneButton_);
    layoutToolbarItems();
    updateToolbar();
    pagingScrollView_->setContentSize(contentSizeForPagingScrollView());
    pagingScrollView_->setContentOffset(contentOffsetForPageAtIndex(currentPageIndex_));
    // The loop runs over a copy because each removal changes the scroll view's own list. Captions
    // are direct subviews too and go with the pages.
    for (auto subviews = pagingScrollView_->subviews(); const auto& subview : subviews)
        subview->removeFromSuperview();
    tilePages();
    performingLayout_ = false;
    if (!disableVerticalSwipe_)
        view()->addGestureRecognizer(panGesture_);
}

// Spreads the toolbar's items as flexible spaces would: one space before,
// between and after them, all equally wide; the share button sits at the
// right end, balanced by a fixed space at the left so the counter stays
// centred.
void ZQCZoomingPhotoBrowser::layoutToolbarItems() {
    // Everything is taken off first, so an item whose display option was turned off disappears.
    for (auto subviews = toolbar_->subviews(); const auto& subview : subviews)
        subview->removeFromSuperview();
    const double reserved = displayActionButton_ ? kActionButtonSpace : 0;
    if (displayActionButton_) {
        auto bar = toolbar_->bounds().size;
        auto size = actionButton_->frame().size;
        actionButton_->setFrame(
            {bar.width - size.width - 6, std::floor((bar.height - size.height) / 2), size.width, size.height});
        toolbar_->addSubview(actionButton_);
    }
    std::vector<std::shared_ptr<ui::View>> items;
    bool arrows = photos_.size() > 1 && displayArrowButton_;
    if (arrows)
        items.push_back(previousButton_);
    if (displayCounterLabel_)
        items.push_back(counterLabel_);
    if (arrows)
        items.push_back(nextButton_);
    auto bar = toolbar_->bounds().size;
    double used = 0;
    for (const auto& item : items)
        used += item->frame().size.width;
    // In a bar 320 wide with both arrows and the counter but no share button, used is 40 + 95 + 40
    // = 175 and each space is 145 / 4 = 36.25. The items start at 36, 112 and 243. The added 1
    // keeps the divisor above zero with no items, and a bar too narrow gives spaces of 0.
    double space = std::max(0.0, (bar.width - 2 * reserved - used) / double(items.size() + 1));
    double x = reserved + space;
    for (const auto& item : items) {
        auto size = item->frame().size;
        // Just the frame is rounded down; x keeps its fraction so that rounding errors do not add
        // up along the bar.
        item->setFrame({std::floor(x), std::floor((bar.height - size.height) / 2), size.width, size.height});
        toolbar_->addSubview(item);
        x += size.width + space;
    }
}

void ZQCZoomingPhotoBrowser::viewWillLayoutSubviews() {
    // A layout pass can come before viewDidLoad() has made the subviews.
    if (!pagingScrollView_)
        return;
    performingLayout_ = true;
    toolbar_->setFrame(frameForToolbar());
    doneButton_->setFrame(frameForDoneButton());
    layoutToolbarItems();
    // Resizing can shift the scroll offset, so the page is remembered first and scrolled back to
    // once the new sizes are set.
    auto index = currentPageIndex_;
    // The scroll view is resized before the pages because frameForPageAtIndex() measures with its
    // bounds.
    pagingScrollView_->setFrame(frameForPagingScrollView());
    pagingScrollView_->setContentSize(contentSizeForPagingScrollView());
    for (const auto& page : visiblePages_) {
        auto pageIndex = static_cast<uint64_t>(page->tag() - ZQCPhotoZoomingScrollView::kPageTagBase);
        page->setFrame(frameForPageAtIndex(pageIndex));
        // A caption is a sibling of its page in the scroll view, not a child, so it does not move
        // with the page's frame.
        if (const auto& caption = page->captionView())
            caption->setFrame(frameForCaptionView(*caption, pageIndex));
        // The zoom limits depend on the page's bounds and must follow the new frame.
        page->setMaxMinZoomScalesForCurrentBounds();
    }
    pagingScrollView_->setContentOffset(contentOffsetForPageAtIndex(index));
    // The view may only now have its size: tile the range it really shows.
    if (!awaitingCachedOpening_)
        tilePages();
    // The delegate hears of the current photo on each layout pass as well, so
    // didShowPhotoAtIndex() can repeat the same index.
    didStartViewingPageAtIndex(currentPageIndex_);
    currentPageIndex_ = index;
    performingLayout_ = false;
}

void ZQCZoomingPhotoBrowser::didReceiveMemoryWarning() {
    // The pages on screen stay in visiblePages_; just images held by photos and spare pages are
    // given up.
    releaseAllUnderlyingPhotos();
    recycledPages_.clear();
}

// MARK: - Pages

uint64_t ZQCZoomingPhotoBrowser::clampedIndex(double index) const {
    // Pulling the first page to the right gives a negative index. It is caught before the cast
    // because converting a negative double to an unsigned type is undefined.
    if (index < 0)
        return 0;
    return std::min(static_cast<uint64_t>(index), lastIndex());
}

void ZQCZoomingPhotoBrowser::tilePages() {
    if (photos_.empty() || !pagingScrollView_)
        return;
    // Single precision, as the page arithmetic has always been done.
    auto visible = pagingScrollView_->bounds();
    float width = static_cast<float>(visible.size.width);
    // A view not laid out yet has no width to divide by.
    if (width <= 0)
        return;
    // Both edges are drawn in by 20 points so that a sliver of a page does not count. With a width
    // of 340, offset 340 gives 360 / 340 and 659 / 340, so page 1 alone; offset 170 gives 190 /
    // 340 and 489 / 340, so pages 0 and 1.
    auto first = clampedIndex(std::floor((static_cast<float>(visible.minX()) + 20) / width));
    auto last = clampedIndex(std::floor((static_cast<float>(visible.maxX()) - 20 - 1) / width));

    // In place, so that scrolling within the visible range allocates nothing.
    for (auto it = visiblePages_.begin(); it != visiblePages_.end();) {
        auto index = static_cast<uint64_t>((*it)->tag() - ZQCPhotoZoomingScrollView::kPageTagBase);
        if (index >= first && index <= last) {
            ++it;
            continue;
        }
        (*it)->prepareForReuse();
        (*it)->removeFromSuperview();
        // The pointer is moved out last, as the list entry is null afterwards and is erased next.
        recycledPages_.push_back(std::move(*it));
        it = visiblePages_.erase(it);
    }
    // The oldest spare pages sit at the front and are dropped first.
    while (recycledPages_.size() > kMaxRecycledPages)
        recycledPages_.erase(recycledPages_.begin());

    for (auto index = first; index <= last; ++index) {
        if (isDisplayingPageForIndex(index))
            continue;
        auto page = ZQCPhotoZoomingScrollView::create(base::sharedFrom(*this));
        page->setScrollEnabled(false);
        page->setBackgroundColor(ui::Color::clear());
        page->setOpaque(true);
        // The opening from a thumbnail happens once, on the initial page, and needs both the
        // source image and its size. hasPlayedAnimation_ stops it when that page is tiled again
        // later.
        bool growsFromThumbnail = static_cast<int64_t>(index) == initialPageIndex_ && originImage_ &&
                                  originImageSize_ != ui::Size() && !shouldLoadFromCache_ && !hasPlayedAnimation_;
        if (growsFromThumbnail) {
            page->thumbnailImageView()->setFrame(
                generateSuitableThumbImageFrame({0, 0, originImageSize_.width, originImageSize_.height}));
            page->thumbnailImageView()->setImage(originImage_);
            hasPlayedAnimation_ = true;
        } else {
            // Other pages have nothing to grow from, so they give up their thumbnail view.
            page->setThumbnailImageView(nullptr);
        }
        // The page must be configured before it is listed, since lookups in visiblePages_ go by
        // the tag set there.
        configurePage(page, index);
        visiblePages_.push_back(page);
        pagingScrollView_->addSubview(page);
        auto caption = captionViewForPhotoAtIndex(index);
        if (caption) {
            caption->setFrame(frameForCaptionView(*caption, index));
            // The caption goes into the scroll view beside the page: it scrolls along but is not
            // part of what the page zooms.
            pagingScrollView_->addSubview(caption);
        }
        // The page keeps the caption so that layout can move it and setControlsHidden() can fade
        // it.
        page->setCaptionView(caption);
    }
}

bool ZQCZoomingPhotoBrowser::isDisplayingPageForIndex(uint64_t index) const {
    return pageDisplayedAtIndex(index) != nullptr;
}

std::shared_ptr<ZQCPhotoZoomingScrollView> ZQCZoomingPhotoBrowser::pageDisplayedAtIndex(uint64_t index) const {
    for (const auto& page : visiblePages_) {
        if (page->tag() == static_cast<long>(index) + ZQCPhotoZoomingScrollView::kPageTagBase)
            return page;
    }
    return nullptr;
}

std::shared_ptr<ZQCPhotoZoomingScrollView>
ZQCZoomingPhotoBrowser::pageDisplayingPhoto(const std::shared_ptr<ZQCBrowserPhotoProtocol>& photo) const {
    for (const auto& page : visiblePages_) {
        // A null photo matches no page, not even one that has no photo itself.
        if (photo && page->photo() == photo)
            return page;
    }
    return nullptr;
}

void ZQCZoomingPhotoBrowser::configurePage(const std::shared_ptr<ZQCPhotoZoomingScrollView>& page, uint64_t index) {
    page->setFrame(frameForPageAtIndex(index));
    // The tag is the page's identity: tilePages(), layout and the lookups get the index back by
    // subtracting kPageTagBase.
    page->setTag(ZQCPhotoZoomingScrollView::kPageTagBase + static_cast<long>(index));
    auto photo = photoAtIndex(index);
    page->setPhoto(photo);
    if (photo) {
        std::weak_ptr<ZQCPhotoZoomingScrollView> weakPage = page;
        std::weak_ptr<ZQCBrowserPhotoProtocol> weakPhoto = photo;
        // The photo stores this block, so a strong capture of the photo would make it own itself
        // and never be freed. The weak page lets a late progress report fall away once the page is
        // gone.
        photo->setProgressUpdateBlock([weakPage, weakPhoto](double progress) {
            auto strongPage = weakPage.lock();
            auto strongPhoto = weakPhoto.lock();
            if (strongPage && strongPhoto)
                strongPage->setProgress(progress, strongPhoto);
        });
    }
}

void ZQCZoomingPhotoBrowser::didStartViewingPageAtIndex(uint64_t index) {
    auto photo = photoAtIndex(index);
    // When the image is not there yet the neighbours wait, so the photo being viewed loads first;
    // handleLoadingDidEnd() starts them afterwards.
    if (photo && photo->underlyingImage())
        loadAdjacentPhotosIfNecessary(photo);
    if (delegate_)
        delegate_->didShowPhotoAtIndex(*this, index);
}

void ZQCZoomingPhotoBrowser::loadAdjacentPhotosIfNecessary(const std::shared_ptr<ZQCBrowserPhotoProtocol>& photo) {
    auto page = pageDisplayingPhoto(photo);
    // A neighbour that finishes loading on a partly visible page also arrives here and stops, so
    // just the current photo starts further loads.
    if (!page || page->tag() != static_cast<long>(currentPageIndex_) + ZQCPhotoZoomingScrollView::kPageTagBase)
        return;
    auto loadIfNeeded = [](const std::shared_ptr<ZQCBrowserPhotoProtocol>& neighbour) {
        if (neighbour && !neighbour->underlyingImage())
            neighbour->loadUnderlyingImageAndNotify();
    };
    // On page 2 of indexes 0 to 4 this loads photos 1 and 3, skipping those that already have an
    // image. The test for 0 also keeps the unsigned index from wrapping.
    if (currentPageIndex_ > 0)
        loadIfNeeded(photoAtIndex(currentPageIndex_ - 1));
    if (currentPageIndex_ < lastIndex())
        loadIfNeeded(photoAtIndex(currentPageIndex_ + 1));
}

void ZQCZoomingPhotoBrowser::handleLoadingDidEnd(const base::Notification& notification) {
    auto photo = notification.objectAs<ZQCBrowserPhotoProtocol>();
    auto page = pageDisplayingPhoto(photo);
    // A photo loaded ahead has no page yet, and nothing needs updating until it is tiled.
    if (!page)
        return;
    // The same notification ends good and failed loads; the presence of an image tells them apart.
    if (photo->underlyingImage()) {
        page->displayImage();
        loadAdjacentPhotosIfNecessary(photo);
    } else {
        page->displayImageFailure();
    }
}

// MARK: - Captions

std::shared_ptr<ZQCPhotoCaptionView> ZQCZoomingPhotoBrowser::captionViewForPhotoAtIndex(uint64_t index) {
    std::shared_ptr<ZQCPhotoCaptionView> caption;
    // The delegate's caption wins. Without one, a photo with caption text gets the standard view,
    // and otherwise the result is null.
    if (delegate_)
        caption = delegate_->captionViewForPhotoAtIndex(*this, index);
    auto photo = photoAtIndex(index);
    if (!caption && photo && photo->caption())
        caption = ZQCPhotoCaptionView::create(photo);
    // A caption made while the controls are hidden starts hidden as well, or it would show up
    // alone during scrolling.
    if (caption)
        caption->setAlpha(toolbar_ && toolbar_->alpha() == 0 ? 0 : 1);
    return caption;
}

ui::Rect ZQCZoomingPhotoBrowser::frameForCaptionView(const ui::View& captionView, uint64_t index) const {
    auto page = frameForPageAtIndex(index);
    auto size = captionView.sizeThatFits({page.size.width, 0});
    // Room for the toolbar is left just when it is in the view. On a page 568 high, a caption of
    // 50 above a toolbar of 44 starts at 568 - 50 - 44 = 474.
    double toolbar = toolbar_ && toolbar_->superview() ? toolbar_->frame().size.height : 0;
    return {page.x(), page.size.height - size.height - toolbar, page.size.width, size.height};
}

// MARK: - Geometry

ui::Rect ZQCZoomingPhotoBrowser::frameForPagingScrollView() const {
    // viewIfLoaded() is used because asking for view() here could start loading it; the screen
    // stands in until then.
    auto frame = viewIfLoaded() ? viewIfLoaded()->bounds() : ui::Screen::main().bounds();
    frame.origin.x -= kPagePadding;
    frame.size.width += 2 * kPagePadding;
    return frame;
}

ui::Rect ZQCZoomingPhotoBrowser::frameForPageAtIndex(uint64_t index) const {
    auto bounds = pagingScrollView_ ? pagingScrollView_->bounds() : frameForPagingScrollView();
    // For a view 320 wide and, say, a padding of 10, the scroll view is 340 wide: page 1 covers
    // 350 to 670 and page 2 starts at 690, leaving a gap of two paddings.
    return {double(index) * bounds.size.width + kPagePadding, bounds.origin.y, bounds.size.width - 2 * kPagePadding,
            bounds.size.height};
}

ui::Size ZQCZoomingPhotoBrowser::contentSizeForPagingScrollView() const {
    auto bounds = pagingScrollView_ ? pagingScrollView_->bounds() : frameForPagingScrollView();
    return {bounds.size.width * double(photos_.size()), bounds.size.height};
}

ui::Point ZQCZoomingPhotoBrowser::contentOffsetForPageAtIndex(uint64_t index) const {
    auto bounds = pagingScrollView_ ? pagingScrollView_->bounds() : frameForPagingScrollView();
    // Offsets are whole multiples of the scroll view's width, the positions where paging comes to
    // rest.
    return {bounds.size.width * double(index), 0};
}

ui::Rect ZQCZoomingPhotoBrowser::frameForToolbar() const {
    auto size = viewIfLoaded() ? viewIfLoaded()->bounds().size : ui::Screen::main().bounds().size;
    return {0, size.height - kToolbarHeight, size.width, kToolbarHeight};
}

ui::Rect ZQCZoomingPhotoBrowser::frameForDoneButton() const {
    auto size = viewIfLoaded() ? viewIfLoaded()->bounds().size : ui::Screen::main().bounds().size;
    // On a view 320 wide the button covers x 245 to 300, which leaves 20 points at the right edge.
    return {size.width - 75, 30, 55, 26};
}

namespace {

ui::Rect fittedPhotoFrame(const ui::Rect& frame, double factor) {
    auto screen = ui::Screen::main().bounds().size;
    auto size = frame.size;
    // An empty size cannot be scaled, so the result is an empty frame at the middle of the screen.
    if (size.width <= 0 || size.height <= 0)
        return {screen.width / 2, screen.height / 2, 0, 0};
    // The smaller ratio makes the whole photo fit. A 640 by 480 photo on a 320 by 568 screen has
    // ratio 0.5: factor 1 gives 320 by 240 at (0, 164), and factor 0.6 gives 192 by 144 at (64,
    // 212).
    double scale = std::min(screen.width / size.width, screen.height / size.height) * factor;
    double width = scale * size.width;
    double height = scale * size.height;
    double x = width < screen.width ? std::floor(float(screen.width - width) / 2.0f) : 0;
    double y = height < screen.height ? std::floor(float(screen.height - height) / 2.0f) : 0;
    return {x, y, width, height};
}

} // namespace

ui::Rect ZQCZoomingPhotoBrowser::generateSuitableImageFrame(const ui::Rect& frame) {
    return fittedPhotoFrame(frame, 1);
}

ui::Rect ZQCZoomingPhotoBrowser::generateSuitableThumbImageFrame(const ui::Rect& frame) {
    return fittedPhotoFrame(frame, 0.6);
}

// MARK: - Scrolling and navigation

void ZQCZoomingPhotoBrowser::didScroll(ui::ScrollView&) {
    if (!viewIsActive_ || performingLayout_)
        return;
    // Tiling comes before the index changes, because didStartViewingPageAtIndex() needs the new
    // page to exist when it looks for the neighbours to load.
    tilePages();
    auto visible = pagingScrollView_->bounds();
    float width = static_cast<float>(visible.size.width);
    // The page under the middle of the view is the current one. With a width of 340, offset 169
    // has its middle at 339 and stays on page 0, while 171 reaches 341 and becomes page 1.
    auto index = clampedIndex(std::floor(static_cast<float>(visible.midX()) / width));
    if (index == currentPageIndex_)
        return;
    // Set before the call below, which compares the page with currentPageIndex_ before loading
    // neighbours.
    currentPageIndex_ = index;
    didStartViewingPageAtIndex(index);
    if (arrowButtonsChangePhotosAnimated_)
        updateToolbar();
    pageChangedToIndex(static_cast<int32_t>(index));
}

void ZQCZoomingPhotoBrowser::jumpToPageAtIndex(uint64_t index) {
    // This check also makes a step past the last photo harmless, so gotoNextPage() needs none of
    // its own.
    if (index >= photos_.size() || !pagingScrollView_)
        return;
    auto frame = frameForPageAtIndex(index);
    // Taking the padding off turns the page's left edge into a multiple of the scroll view's
    // width. currentPageIndex_ is not set here; it follows in didScroll().
    pagingScrollView_->setContentOffset({frame.x() - kPagePadding, 0}, arrowButtonsChangePhotosAnimated_);
    if (!arrowButtonsChangePhotosAnimated_)
        updateToolbar();
}

void ZQCZoomingPhotoBrowser::gotoPreviousPage() {
    // The index is unsigned, so stepping back from 0 would wrap to a huge value.
    if (currentPageIndex_ > 0)
        jumpToPageAtIndex(currentPageIndex_ - 1);
}

void ZQCZoomingPhotoBrowser::gotoNextPage() {
    jumpToPageAtIndex(currentPageIndex_ + 1);
}

void ZQCZoomingPhotoBrowser::setControlsHidden(bool hidden, bool animated, bool permanent) {
    // The toolbar and button are null before the view loads, which is why the fade tests each
    // view.
    std::vector<std::shared_ptr<ui::View>> faded{toolbar_, doneButton_};
    for (const auto& page : visiblePages_) {
        if (const auto& caption = page->captionView())
            faded.push_back(caption);
    }
    if (auto navigation = navigationController(); navigation && navigation->navigationBar())
        faded.push_back(navigation->navigationBar());
    const double alpha = hidden ? 0 : 1;
    // The views are captured by shared ownership, so a page removed during the animation does not
    // take its caption away from it.
    auto fade = [faded, alpha] {
        for (const auto& view : faded) {
            if (view)
                view->setAlpha(alpha);
        }
    };
    if (animated)
        ui::ViewAnimation::animate(kControlsFadeDuration, fade);
    else
        fade();
    // A permanent change starts no new hide delay here.
    if (!permanent)
        hideControlsAfterDelay();
}

bool ZQCZoomingPhotoBrowser::areControlsHidden() const {
    // The toolbar's alpha is the record of the hidden state, with no separate flag. It holds even
    // when the toolbar is not displayed, because setControlsHidden() fades it all the same.
    return toolbar_ && toolbar_->alpha() == 0;
}

void ZQCZoomingPhotoBrowser::toggleControls() {
    setControlsHidden(!areControlsHidden(), true, false);
}

bool ZQCZoomingPhotoBrowser::prefersStatusBarHidden() const {
    // The forced setting comes first, then the earlier state during a drag, and after that the
    // status bar follows the controls.
    if (forceHideStatusBar_)
        return true;
    if (isdraggingPhoto_)
        return statusBarOriginallyHidden_;
    return areControlsHidden();
}

void ZQCZoomingPhotoBrowser::actionButtonPressed() {
    auto photo = photoAtIndex(currentPageIndex_);
    // Until the current image has loaded there is nothing to share and the button does nothing.
    if (photos_.empty() || !photo || !photo->underlyingImage())
        return;
    // This platform has no system share sheet: only the browser's own
    // titles are offered.
    if (!actionButtonTitles_.empty()) {
        actionsSheet_ = ui::ActionSheet::create({}, std::weak_ptr<ui::ActionSheetDelegate>(base::sharedFrom(*this)));
        for (const auto& title : actionButtonTitles_)
            actionsSheet_->addButtonWithTitle(title);
        // Cancel is added last so that the other buttons keep the positions of their titles in
        // actionButtonTitles_.
        actionsSheet_->setCancelButtonIndex(actionsSheet_->addButtonWithTitle(kCancelTitle));
        if (ui::Screen::main().idiom() == ui::UserInterfaceIdiom::Pad)
            actionsSheet_->showFromRect(actionButton_->frame(), toolbar_, true);
        else
            actionsSheet_->showInView(view());
    }
    // The controls stay up while the sheet is open, as no hide delay is started.
    setControlsHidden(false, true, true);
}

void ZQCZoomingPhotoBrowser::actionSheetDidDismissWithButtonIndex(ui::ActionSheet& sheet, long buttonIndex) {
    if (&sheet == actionsSheet_.get()) {
        actionsSheet_.reset();
        if (buttonIndex != sheet.cancelButtonIndex() && delegate_ && delegate_->answersDidDismissActionSheet()) {
            delegate_->didDismissActionSheetWithButtonIndex(*this, buttonIndex, currentPageIndex_);
            return;
        }
    }
    hideControlsAfterDelay();
}

void ZQCZoomingPhotoBrowser::updateToolbar() {
    // A total that is already set is kept and may exceed the number of photos held; otherwise the
    // present count is stored.
    if (picTotalAmount_ == 0)
        picTotalAmount_ = photos_.size();
    // With no photos the counter reads 1 / 1 instead of 1 / 0.
    uint64_t total = std::max<uint64_t>(picTotalAmount_, 1);
    if (counterLabel_)
        counterLabel_->setText(base::format("%lu / %lu", static_cast<unsigned long>(currentPageIndex_ + 1),
                                            static_cast<unsigned long>(total)));
    if (previousButton_)
        previousButton_->setEnabled(currentPageIndex_ > 0);
    if (nextButton_)
        nextButton_->setEnabled(currentPageIndex_ + 1 < total);
}
