#pragma once

#include "app/widgets/ZQCImageView.h"

#include "platform/ui/lists/ScrollViewDelegate.h"
#include "platform/ui/view/View.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class MXPPageControl;

namespace base {
class Timer;
}
namespace ui {
class ScrollView;
}

// One banner entry; the banner reads only the picture address.
struct ZQCScrollImageViewItem {
    std::optional<std::string> link;
    std::optional<std::string> picUrl;
    int64_t index = 0;
    std::optional<std::string> title;
};

// Timing and placement answers of a banner's owner; nothing means the owner
// does not answer.
class ZQCScrollImageViewDelegate {
public:
    virtual ~ZQCScrollImageViewDelegate() = default;
    virtual std::optional<bool> scrollImageViewCanSlideAutomatic() { return std::nullopt; }
    virtual std::optional<double> scrollImageViewSlideTimer() { return std::nullopt; }
    virtual std::optional<ui::Point> scollIndicatorLocationCenter() { return std::nullopt; }
};

// A horizontal banner of network pictures that pages by itself on a timer
// and follows the user's swipes. With two or more items the first is
// repeated after the last, so the banner runs on from the last item to the
// first; picture views are kept per page and reload only when the address
// of their page changes.
class ZQCScrollImageView : public ui::View, public ui::ScrollViewDelegate, public ZQCImageViewDelegate {
public:
    using ItemBlock = std::function<void(const std::shared_ptr<ZQCScrollImageViewItem>&)>;

    static constexpr double kDefaultSlideInterval = 3;
    static constexpr double kContentHeight = 90;
    static constexpr double kPageControlBottom = 28;
    static constexpr double kPageControlHeight = 16;
    // The least rightward pan speed (points per second) that carries item 0
    // over to the last item.
    static constexpr double kWrapVelocity = 50;

    static std::shared_ptr<ZQCScrollImageView> create(const ui::Rect& frame, int64_t cornerType = 0);
    ~ZQCScrollImageView() override;

    void setScrollImageViewItemBlock(ItemBlock block) { itemBlock_ = std::move(block); }
    void setScrollImageViewScrollBlock(ItemBlock block) { scrollBlock_ = std::move(block); }
    void setDelegate(std::weak_ptr<ZQCScrollImageViewDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<MXPPageControl>& pageControl() const { return pageControl_; }
    const std::shared_ptr<base::Timer>& autoScrollTimer() const { return autoScrollTimer_; }
    int64_t pageCount() const { return pageCount_; }
    int64_t cornerType() const { return cornerType_; }
    const std::vector<std::shared_ptr<ZQCScrollImageViewItem>>& itemArray() const { return itemArray_; }
    // The picture view of each page, in page order.
    std::vector<std::shared_ptr<ZQCImageView>> pageViews() const;

    void setDataWithItemList(std::vector<std::shared_ptr<ZQCScrollImageViewItem>> items);
    bool isEmpty() const { return itemArray_.empty(); }
    void restartScrollTimer();
    void startTimer();
    void invalidateTimer();
    void handleTap(const ui::View& view);

    void layoutSubviews() override;

    // ui::ScrollViewDelegate
    void didScroll(ui::ScrollView& scrollView) override;
    void willBeginDragging(ui::ScrollView& scrollView) override;
    void didEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
    void didEndDecelerating(ui::ScrollView& scrollView) override;

    // ZQCImageViewDelegate
    void handleClickImageView(ZQCImageView& view) override { handleTap(view); }

protected:
    ZQCScrollImageView(const ui::Rect& frame, int64_t cornerType) : ui::View(frame), cornerType_(cornerType) {}

private:
    struct PageEntry {
        std::optional<std::string> picUrl;
        std::shared_ptr<ZQCImageView> pic;
    };

    void build();
    void loadImageViewWithPage(int64_t page);
    void timerMoveToNext();
    void scrollToPage(int64_t page);
    std::shared_ptr<ZQCScrollImageViewItem> itemAt(int64_t index) const;

    ItemBlock itemBlock_;
    ItemBlock scrollBlock_;
    std::weak_ptr<ZQCScrollImageViewDelegate> delegate_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<MXPPageControl> pageControl_;
    std::shared_ptr<base::Timer> autoScrollTimer_;
    int64_t pageCount_ = 0;
    int64_t cornerType_ = 0;
    std::vector<std::shared_ptr<ZQCScrollImageViewItem>> itemArray_;
    std::vector<PageEntry> bannerImageArray_;
};
