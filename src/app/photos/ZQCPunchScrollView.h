#pragma once

#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/view/Geometry.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace ui {
class GestureRecognizer;
class ViewController;
enum class InterfaceOrientation;
} // namespace ui

class ZQCPunchScrollView;

// Index paths of the pager: the section first, the page second (the page is
// the platform path's row).
namespace PunchScrollView {
inline ui::IndexPath indexPathForPage(long page, long section) {
    return ui::IndexPath(section, page);
}
inline long page(const ui::IndexPath& path) {
    return path.row();
}
} // namespace PunchScrollView

// Supplies the pager's pages. Every operation has the answer of a source that
// does not implement it; the queries say which way pages come.
class PunchScrollViewDataSource {
public:
    virtual ~PunchScrollViewDataSource() = default;
    virtual long punchscrollViewNumberOfPagesInSection(ZQCPunchScrollView&, long /*section*/) { return 1; }
    virtual long numberOfSectionsInPunchScrollView(ZQCPunchScrollView&) { return 1; }
    // Pages that are the views of screens: asked before viewForPage when
    // providesPageControllers() answers true.
    virtual bool providesPageControllers() const { return false; }
    virtual std::shared_ptr<ui::ViewController> punchScrollViewControllerForPageAtIndexPath(ZQCPunchScrollView&,
                                                                                            const ui::IndexPath&) {
        return nullptr;
    }
    virtual std::shared_ptr<ui::View> punchScrollViewViewForPageAtIndexPath(ZQCPunchScrollView&, const ui::IndexPath&) {
        return nullptr;
    }
    // Pages kept loaded on each side of the visible ones.
    virtual long numberOfLazyLoadingPages() { return 1; }
};

// Hears the pager: page changes, unloaded screen pages, taps, and the scroll
// events, forwarded after the pager's own handling. All optional.
class PunchScrollViewDelegate : public ui::ScrollViewDelegate {
public:
    virtual void punchScrollViewUnloadPage(ZQCPunchScrollView&, const std::shared_ptr<ui::View>& /*page*/,
                                           const std::shared_ptr<ui::ViewController>& /*controller*/) {}
    virtual void punchScrollViewPageChanged(ZQCPunchScrollView&, const ui::IndexPath&) {}
    virtual void punchScrollViewDidTapOnPage(ZQCPunchScrollView&, const std::shared_ptr<ui::View>& /*page*/,
                                             const ui::IndexPath&) {}
};

// A paging scroll view over pages addressed by index paths. Only the pages on
// screen and `numberOfLazyLoadingPages` on each side hold views; pages that
// leave that range wait in a reuse pool (dequeueRecycledPage) or, when they
// came from screens, are unloaded. Neighbouring pages sit 2 × pagePadding
// apart: setting the padding widens the frame by it on both sides. In
// infinite mode (two pages or more) a copy of the last page precedes the
// first slot and a copy of the first follows the last, and reaching either
// jumps to the real page. Every page change is told to the delegate and
// posted as kPageChangedNotification. Main thread.
class ZQCPunchScrollView : public ui::ScrollView, public ui::ScrollViewDelegate {
public:
    static constexpr const char* kPageChangedNotification = "PunchScrollViewPageChangedNotification";
    static constexpr const char* kNewPageIndexPathKey = "PunchScrollViewUserInfoNewPageIndexPathKey";
    static constexpr const char* kNewPageFlattenedIndexKey = "PunchScrollViewUserInfoNewPageFlattenedIndexKey";
    static constexpr const char* kTotalPagesNumberKey = "PunchScrollViewUserInfoTotalPagesNumberKey";
    static constexpr int32_t kHorizontal = 0;
    static constexpr int32_t kVertical = 1;
    static constexpr int64_t kUnset = std::numeric_limits<int64_t>::max();
    static constexpr long kNotFound = -1;
    // Widening of the content while the device turns, so no offset is
    // clamped while frames change.
    static constexpr double kRotationSlack = 100000;
    static constexpr double kRotationResizeDuration = 0.3;

    // With the main screen's bounds.
    static std::shared_ptr<ZQCPunchScrollView> create();
    static std::shared_ptr<ZQCPunchScrollView> initWithFrame(const ui::Rect& frame);
    ~ZQCPunchScrollView() override;

    std::shared_ptr<PunchScrollViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(const std::shared_ptr<PunchScrollViewDataSource>& source);
    std::shared_ptr<PunchScrollViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<PunchScrollViewDelegate>& delegate);
    double pagePadding() const { return pagePadding_; }
    void setPagePadding(double padding);
    int32_t direction() const { return direction_; }
    void setDirection(int32_t direction);
    // True only while set and the source has two pages or more.
    bool infiniteScrolling() const;
    void setInfiniteScrolling(bool infinite);
    bool isScrollingForwardsOrBack() const { return scrollingForwardsOrBack_; }
    bool rotating() const { return rotating_; }
    bool userDraging() const { return userDraging_; }

    void reloadData();
    void setNeedsReload();
    std::shared_ptr<ui::View> dequeueRecycledPage();

    // Pages and indexes. Internal indexes count page slots (n + 2 in
    // infinite mode); flattened indexes count index paths.
    std::shared_ptr<ui::View> pageForIndexPath(const ui::IndexPath& path);
    std::shared_ptr<ui::View> pageAtIndex(int64_t index);
    std::shared_ptr<ui::View> currentPage();
    std::shared_ptr<ui::View> firstPage();
    std::shared_ptr<ui::View> lastPage();
    std::optional<ui::IndexPath> currentIndexPath() const;
    std::optional<ui::IndexPath> lastIndexPath() const;
    std::optional<ui::IndexPath> indexPathForIndex(int64_t index) const;
    long flattenedIndexForIndexPath(const ui::IndexPath& path) const;
    size_t numPagesInDataSource() const { return indexPaths_.size(); }
    int64_t pagesCount() const;
    long sectionCount() const;
    bool isDisplayingPageForIndex(int64_t index) const;
    ui::Rect frameForPage(const ui::View& page);
    int64_t calculatedPageIndexOffset();
    ui::InterfaceOrientation currentOrientation() const;
    // The current internal index; kUnset between a reload and the next layout.
    int64_t currentInternalIndex() const { return currentIndex_; }

    // The placed pages; null entries stand for a slot the source gave no page.
    const std::vector<std::shared_ptr<ui::View>>& visiblePages() const { return visiblePages_; }
    const std::vector<std::shared_ptr<ui::View>>& recycledPages() const { return recycledPages_; }
    // The pool's pages followed by the placed ones.
    std::vector<std::shared_ptr<ui::View>> storedPages() const;
    const std::vector<std::shared_ptr<ui::ViewController>>& pageController() const { return controllers_; }
    ui::Size pageSizeWithPadding();

    void scrollToIndex(int64_t index, bool animated);
    // On the main queue's next turn.
    void scrollToIndexPath(const ui::IndexPath& path, bool animated);
    void scrollToNextPage(bool animated);
    void scrollToPreviousPage(bool animated);

    // The owner forwards its screen's rotation calls.
    void willRotateToInterfaceOrientation(ui::InterfaceOrientation orientation, double duration);
    void willAnimateRotationToInterfaceOrientation(ui::InterfaceOrientation orientation, double duration);
    void didRotateFromInterfaceOrientation(ui::InterfaceOrientation from);

    // The action of a tap recogniser on the pager.
    void tapOnPage(ui::GestureRecognizer& recognizer);
    void setOtherVisablePagesHidden(bool hidden);
    // While dragging, pages fade as they leave the screen.
    void setAlphaOfVisablePages();
    void resumeAlphaOfVisablePages();

    void layoutSubviews() override;

    // Its own scroll view delegate.
    void didScroll(ui::ScrollView&) override;
    void willBeginDragging(ui::ScrollView&) override;
    void didEndDragging(ui::ScrollView&, bool willDecelerate) override;
    void didEndDecelerating(ui::ScrollView&) override;
    void willBeginDecelerating(ui::ScrollView&) override;
    void didScrollToTop(ui::ScrollView&) override;
    void didEndScrollingAnimation(ui::ScrollView&) override;

protected:
    explicit ZQCPunchScrollView(const ui::Rect& frame) : ui::ScrollView(frame) {}
    // Every move lays the pages out again: new slots come into range.
    void contentOffsetDidChange() override { setNeedsLayout(); }

private:
    void setUp();
    void setIndexPaths();
    void removePages();
    void updateContentSize();
    void updateFrameForAvailablePages();
    void recenterForInfiniteIfNecessary();
    void loadPages();
    void pageIndexChanged();
    std::shared_ptr<ui::View> askDataSourceForPageAtIndex(int64_t index, bool place);
    std::shared_ptr<ui::View> placedPage(int64_t index) const;
    long lazyPages();
    // Along the paging direction.
    double slotLength();
    double offsetAlong() const;

    std::weak_ptr<PunchScrollViewDataSource> dataSource_;
    std::weak_ptr<PunchScrollViewDelegate> delegate_;
    double pagePadding_ = 0;
    int32_t direction_ = kHorizontal;
    bool infiniteScrolling_ = false;
    bool scrollingForwardsOrBack_ = false;
    bool rotating_ = false;
    bool userDraging_ = false;

    std::vector<ui::IndexPath> indexPaths_;
    std::vector<std::shared_ptr<ui::View>> recycledPages_;
    std::vector<std::shared_ptr<ui::View>> visiblePages_;
    std::vector<std::shared_ptr<ui::ViewController>> controllers_;
    bool hasControllerList_ = false;
    int64_t currentIndex_ = kUnset;
    double currentWidth_ = 0;
    ui::Size slotSize_;
    bool reloading_ = false;
    bool updatingOffset_ = false;
};
