/*
 * Declares a view that pages through picture items and implements the scroll view's delegate
 * interface itself, so that drag, scroll and deceleration callbacks can arrive at the object that
 * holds the page state. Callers obtain one from create(), pass items through setCoverItems() and
 * may set two blocks that receive an item. The paging state is the current page, the page count
 * and two item lists, which the accessors expose read-only.
 */
#pragma once

#include "platform/ui/lists/ScrollViewDelegate.h"
#include "platform/ui/view/View.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Forward declarations are enough because these types are held here only through shared_ptr; code
// that calls into them needs their full headers.
class MXPPageControl;
class ZQCImageView;

namespace base {
class Timer;
}
namespace ui {
class ScrollView;
}

// One cover banner entry; the banner reads only the picture address.
struct ZQCScrollBannerItem {
    std::optional<std::string> link;
    std::optional<std::string> picUrl;
    int64_t index = 0;
    std::optional<std::string> title;
};

// An endless picture banner of three pages (previous, current, next item)
// that recentres on the middle page after every move and shifts the items by
// one. It slides on every kSlideInterval seconds and reports taps on the
// current item.
class ZQCBannerCoverImageView : public ui::View, public ui::ScrollViewDelegate {
public:
    using ItemBlock = std::function<void(const std::shared_ptr<ZQCScrollBannerItem>&)>;

    static constexpr double kSlideInterval = 5;

    static std::shared_ptr<ZQCBannerCoverImageView> create(const ui::Rect& frame);
    ~ZQCBannerCoverImageView() override;

    // Setting a block replaces the earlier one. An empty function can be stored too, and calling
    // an empty std::function throws, so each call site has to test it first.
    void setCoverImageViewSelectItemBlock(ItemBlock block) { selectBlock_ = std::move(block); }
    void setCoverImageViewScrollBlock(ItemBlock block) { scrollBlock_ = std::move(block); }
    // The accessors return references to the members, so a held reference follows later
    // reassignments; copy the shared_ptr to keep one particular object.
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<MXPPageControl>& pageControl() const { return pageControl_; }
    const std::shared_ptr<base::Timer>& autoMoveTimer() const { return autoMoveTimer_; }
    int64_t curPage() const { return curPage_; }
    int64_t pageCount() const { return pageCount_; }
    const std::vector<std::shared_ptr<ZQCScrollBannerItem>>& curImagesArray() const { return curImagesArray_; }
    const std::shared_ptr<ZQCImageView>& lImageView() const { return lImageView_; }
    const std::shared_ptr<ZQCImageView>& mImageView() const { return mImageView_; }
    const std::shared_ptr<ZQCImageView>& rImageView() const { return rImageView_; }

    // The current page is kept, within the new items.
    void setCoverItems(const std::vector<std::shared_ptr<ZQCScrollBannerItem>>& items);
    void hiddenPageControl();
    void restartScrollTimer();
    void startTimer();
    void invalideTimer();
    void invalideTimerForDealloc();
    void imageViewDidTaped();
    void moveToNext();

    void layoutSubviews() override;

    // ui::ScrollViewDelegate
    void didScroll(ui::ScrollView& scrollView) override;
    void willBeginDragging(ui::ScrollView& scrollView) override;
    void didEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
    void didEndDecelerating(ui::ScrollView& scrollView) override;
    void didEndScrollingAnimation(ui::ScrollView& scrollView) override;

protected:
    // Only passes the frame on and builds nothing, so the view pointers are still null right after
    // construction.
    explicit ZQCBannerCoverImageView(const ui::Rect& frame) : ui::View(frame) {}

private:
    void setupSubviews();
    void createScrollViewSubImageViews();
    void refreshScrollView();
    void getDisplayImagesWithCurpage(int64_t page);
    int64_t validPageValue(int64_t page);
    void handleScroll(double offsetX);
    void showItem(const std::shared_ptr<ZQCImageView>& view, const std::shared_ptr<ZQCScrollBannerItem>& item);
    std::shared_ptr<ZQCScrollBannerItem> itemAt(int64_t index) const;

    // Blocks are held by value: one that captures a shared_ptr to this banner would keep the
    // banner alive.
    ItemBlock selectBlock_;
    ItemBlock scrollBlock_;
    std::vector<std::shared_ptr<ZQCScrollBannerItem>> itemArray_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<MXPPageControl> pageControl_;
    // Zero until set, so a remainder by this count must be guarded.
    int64_t pageCount_ = 0;
    std::shared_ptr<base::Timer> autoMoveTimer_;
    std::vector<std::shared_ptr<ZQCScrollBannerItem>> curImagesArray_;
    int64_t curPage_ = 0;
    bool scrollLock_ = false;
    std::shared_ptr<ZQCImageView> lImageView_;
    std::shared_ptr<ZQCImageView> mImageView_;
    std::shared_ptr<ZQCImageView> rImageView_;
    bool hasDataInit_ = false;
};
