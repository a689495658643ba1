#pragma once

#include "platform/ui/application/ViewController.h"
#include "platform/ui/image/Color.h"
#include "platform/ui/lists/ScrollViewDelegate.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class ZQCBrowserPhotoProtocol;
class ZQCPhotoZoomingScrollView;
class ZQCZoomingPhotoBrowser;

namespace base {
class Notification;
}
namespace ui {
class Button;
class GestureRecognizer;
class Image;
class Label;
class ScrollView;
} // namespace ui

// What a browser tells its owner; every operation optional. Held strongly,
// as the browser's owner is usually its presenter.
class ZQCZoomingPhotoBrowserDelegate {
public:
    virtual ~ZQCZoomingPhotoBrowserDelegate() = default;
    virtual void didShowPhotoAtIndex(ZQCZoomingPhotoBrowser&, uint64_t /*index*/) {}
    virtual void willDismissAtPageIndex(ZQCZoomingPhotoBrowser&, uint64_t /*index*/) {}
    virtual void didDismissAtPageIndex(ZQCZoomingPhotoBrowser&, uint64_t /*index*/) {}
};

// A full-screen browser that pages horizontally through photos, one zoomable
// page per photo. Only the pages of the visible range exist, plus at most
// kMaxRecycledPages pages that left it; a photo's picture is loaded when its
// page comes on screen, and its neighbours' once it is current. A counter of
// the current photo and the total shows in a bottom toolbar.
class ZQCZoomingPhotoBrowser : public ui::ViewController, public ui::ScrollViewDelegate {
public:
    static constexpr double kPagePadding = 10;
    static constexpr size_t kMaxRecycledPages = 2;
    static constexpr double kToolbarHeight = 44;
    static constexpr double kLandscapeToolbarHeight = 32;

    static std::shared_ptr<ZQCZoomingPhotoBrowser> create(
        std::vector<std::shared_ptr<ZQCBrowserPhotoProtocol>> photos = {});
    ~ZQCZoomingPhotoBrowser() override;

    const std::shared_ptr<ZQCZoomingPhotoBrowserDelegate>& delegate() const { return delegate_; }
    void setDelegate(std::shared_ptr<ZQCZoomingPhotoBrowserDelegate> delegate) { delegate_ = std::move(delegate); }
    bool displayToolbar() const { return displayToolbar_; }
    void setDisplayToolbar(bool display) { displayToolbar_ = display; }
    bool displayCounterLabel() const { return displayCounterLabel_; }
    void setDisplayCounterLabel(bool display) { displayCounterLabel_ = display; }
    bool displayArrowButton() const { return displayArrowButton_; }
    void setDisplayArrowButton(bool display) { displayArrowButton_ = display; }
    bool displayDoneButton() const { return displayDoneButton_; }
    void setDisplayDoneButton(bool display) { displayDoneButton_ = display; }
    bool useWhiteBackgroundColor() const { return useWhiteBackgroundColor_; }
    void setUseWhiteBackgroundColor(bool white) { useWhiteBackgroundColor_ = white; }
    bool arrowButtonsChangePhotosAnimated() const { return arrowButtonsChangePhotosAnimated_; }
    void setArrowButtonsChangePhotosAnimated(bool animated) { arrowButtonsChangePhotosAnimated_ = animated; }
    const std::optional<ui::Color>& trackTintColor() const { return trackTintColor_; }
    void setTrackTintColor(std::optional<ui::Color> color) { trackTintColor_ = color; }
    // The total the counter shows; 0 means the number of photos.
    uint64_t picTotalAmount() const { return picTotalAmount_; }
    void setPicTotalAmount(uint64_t amount) { picTotalAmount_ = amount; }

    void setPhotoArray(std::vector<std::shared_ptr<ZQCBrowserPhotoProtocol>> photos);
    void appendPhotosWithArray(const std::vector<std::shared_ptr<ZQCBrowserPhotoProtocol>>& photos);
    const std::vector<std::shared_ptr<ZQCBrowserPhotoProtocol>>& getPhotosArray() const { return photos_; }
    uint64_t numberOfPhotos() const { return photos_.size(); }
    virtual std::shared_ptr<ZQCBrowserPhotoProtocol> photoAtIndex(uint64_t index) const;

    // An index beyond the list selects the last photo; an empty list stays
    // at 0.
    void setInitialPageIndex(uint64_t index);
    int64_t getInitialImageIndex() const { return initialPageIndex_; }
    int64_t getCurrentImageIndex() const { return static_cast<int64_t>(currentPageIndex_); }
    // The photo's decoded picture; without one the load starts and the
    // answer is nothing.
    std::shared_ptr<const ui::Image> imageForPhoto(const std::shared_ptr<ZQCBrowserPhotoProtocol>& photo);
    void releaseAllUnderlyingPhotos();
    void reloadData();

    // Pages.
    void tilePages();
    bool isDisplayingPageForIndex(uint64_t index) const;
    std::shared_ptr<ZQCPhotoZoomingScrollView> pageDisplayedAtIndex(uint64_t index) const;
    std::shared_ptr<ZQCPhotoZoomingScrollView> pageDisplayingPhoto(
        const std::shared_ptr<ZQCBrowserPhotoProtocol>& photo) const;
    const std::vector<std::shared_ptr<ZQCPhotoZoomingScrollView>>& visiblePages() const { return visiblePages_; }
    const std::vector<std::shared_ptr<ZQCPhotoZoomingScrollView>>& recycledPages() const { return recycledPages_; }
    const std::shared_ptr<ui::ScrollView>& pagingScrollView() const { return pagingScrollView_; }

    // Geometry.
    ui::Rect frameForPagingScrollView() const;
    ui::Rect frameForPageAtIndex(uint64_t index) const;
    ui::Size contentSizeForPagingScrollView() const;
    ui::Point contentOffsetForPageAtIndex(uint64_t index) const;
    ui::Rect frameForToolbar() const;
    ui::Rect frameForDoneButton() const;
    // The picture fitted to the screen and centred on whole points.
    static ui::Rect generateSuitableImageFrame(const ui::Rect& frame);
    // The same at 0.6 of the fitting scale.
    static ui::Rect generateSuitableThumbImageFrame(const ui::Rect& frame);

    // Navigation.
    void jumpToPageAtIndex(uint64_t index);
    void gotoPreviousPage();
    void gotoNextPage();
    void updateToolbar();
    const std::shared_ptr<ui::Label>& counterLabel() const { return counterLabel_; }
    const std::shared_ptr<ui::Button>& previousButton() const { return previousButton_; }
    const std::shared_ptr<ui::Button>& nextButton() const { return nextButton_; }
    const std::shared_ptr<ui::View>& toolbar() const { return toolbar_; }

    // A long press on a page's picture; subclasses save the picture.
    virtual void imageViewLongPressed(ui::GestureRecognizer& /*recognizer*/) {}

    // Closing: the delegate hears of it before and after.
    void dismissPhotoBrowserAnimated(bool animated);
    void dismissPhotoBrowser() { dismissPhotoBrowserAnimated(true); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillLayoutSubviews() override;
    void didReceiveMemoryWarning() override;
    bool prefersStatusBarHidden() const override { return true; }

    // ui::ScrollViewDelegate
    void didScroll(ui::ScrollView& scrollView) override;

protected:
    ZQCZoomingPhotoBrowser() = default;

    // Hooks for subclasses.
    virtual void pageChangedToIndex(int32_t /*index*/) {}
    virtual void photoBrowserWillDismiss() {}
    virtual void configurePage(const std::shared_ptr<ZQCPhotoZoomingScrollView>& page, uint64_t index);

private:
    void performLayout();
    void layoutToolbarItems();
    void didStartViewingPageAtIndex(uint64_t index);
    void loadAdjacentPhotosIfNecessary(const std::shared_ptr<ZQCBrowserPhotoProtocol>& photo);
    void handleLoadingDidEnd(const base::Notification& notification);
    uint64_t lastIndex() const { return photos_.empty() ? 0 : photos_.size() - 1; }
    uint64_t clampedIndex(double index) const;

    std::shared_ptr<ZQCZoomingPhotoBrowserDelegate> delegate_;
    bool displayToolbar_ = true;
    bool displayCounterLabel_ = true;
    bool displayArrowButton_ = false;
    bool displayDoneButton_ = false;
    bool useWhiteBackgroundColor_ = false;
    bool arrowButtonsChangePhotosAnimated_ = true;
    std::optional<ui::Color> trackTintColor_;
    uint64_t picTotalAmount_ = 0;

    std::vector<std::shared_ptr<ZQCBrowserPhotoProtocol>> photos_;
    std::shared_ptr<ui::ScrollView> pagingScrollView_;
    std::vector<std::shared_ptr<ZQCPhotoZoomingScrollView>> visiblePages_;
    std::vector<std::shared_ptr<ZQCPhotoZoomingScrollView>> recycledPages_;
    uint64_t currentPageIndex_ = 0;
    int64_t initialPageIndex_ = 0;
    std::shared_ptr<ui::View> toolbar_;
    std::shared_ptr<ui::Label> counterLabel_;
    std::shared_ptr<ui::Button> previousButton_;
    std::shared_ptr<ui::Button> nextButton_;
    std::shared_ptr<ui::Button> doneButton_;
    bool performingLayout_ = false;
    bool viewIsActive_ = false;
};
