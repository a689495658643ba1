#pragma once

#include "platform/ui/application/ViewController.h"
#include "platform/ui/controls/ActionSheet.h"
#include "platform/ui/image/Color.h"
#include "platform/ui/lists/ScrollViewDelegate.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ZQCBrowserPhotoProtocol;
class ZQCPhotoCaptionView;
class ZQCPhotoZoomingScrollView;
class ZQCZoomingPhotoBrowser;

namespace base {
class Notification;
class Timer;
} // namespace base
namespace ui {
class Button;
class GestureRecognizer;
class Image;
class ImageView;
class Label;
class PanGestureRecognizer;
class ScrollView;
class Window;
} // namespace ui

// What a browser tells its owner; every operation optional. Held strongly,
// as the browser's owner is usually its presenter.
class ZQCZoomingPhotoBrowserDelegate {
public:
    virtual ~ZQCZoomingPhotoBrowserDelegate() = default;
    virtual void didShowPhotoAtIndex(ZQCZoomingPhotoBrowser&, uint64_t /*index*/) {}
    virtual void willDismissAtPageIndex(ZQCZoomingPhotoBrowser&, uint64_t /*index*/) {}
    virtual void didDismissAtPageIndex(ZQCZoomingPhotoBrowser&, uint64_t /*index*/) {}
    // Nothing: the photo's own caption, when it has one.
    virtual std::shared_ptr<ZQCPhotoCaptionView> captionViewForPhotoAtIndex(ZQCZoomingPhotoBrowser&,
                                                                            uint64_t /*index*/) {
        return nullptr;
    }
    // A title of the browser's action sheet was chosen; asked only when
    // answersDidDismissActionSheet() says so.
    virtual bool answersDidDismissActionSheet() const { return false; }
    virtual void didDismissActionSheetWithButtonIndex(ZQCZoomingPhotoBrowser&, long /*buttonIndex*/,
                                                      uint64_t /*photoIndex*/) {}
};

// A full-screen browser that pages horizontally through photos, one zoomable
// page per photo. Only the pages of the visible range exist, plus at most
// kMaxRecycledPages pages that left it; a photo's picture is loaded when its
// page comes on screen, and its neighbours' once it is current. A counter of
// the current photo and the total shows in a bottom toolbar, and a caption
// under each picture that has one.
//
// The browser opens out of the view the user tapped (the sender view): a
// picture of it flies to the middle of the screen over a dark backdrop, and
// closing flies the current picture back onto it while the background fades.
// Done, a single tap, or (unless disableVerticalSwipe) a vertical drag of
// more than 40 points closes it; a shorter drag springs back.
class ZQCZoomingPhotoBrowser : public ui::ViewController,
                               public ui::ScrollViewDelegate,
                               public ui::ActionSheetDelegate {
public:
    static constexpr double kPagePadding = 10;
    static constexpr double kControlsFadeDuration = 0.1;
    static constexpr double kActionButtonSpace = 32;
    static constexpr const char* kCancelTitle = "取消";
    static constexpr size_t kMaxRecycledPages = 2;
    static constexpr double kToolbarHeight = 44;
    static constexpr double kLandscapeToolbarHeight = 32;

    static std::shared_ptr<ZQCZoomingPhotoBrowser>
    create(std::vector<std::shared_ptr<ZQCBrowserPhotoProtocol>> photos = {});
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
    // The share button at the toolbar's right end.
    bool displayActionButton() const { return displayActionButton_; }
    void setDisplayActionButton(bool display) { displayActionButton_ = display; }
    // The share button's sheet: these titles and "取消".
    const std::vector<std::string>& actionButtonTitles() const { return actionButtonTitles_; }
    void setActionButtonTitles(std::vector<std::string> titles) { actionButtonTitles_ = std::move(titles); }
    bool forceHideStatusBar() const { return forceHideStatusBar_; }
    void setForceHideStatusBar(bool hide) { forceHideStatusBar_ = hide; }
    bool useWhiteBackgroundColor() const { return useWhiteBackgroundColor_; }
    void setUseWhiteBackgroundColor(bool white) { useWhiteBackgroundColor_ = white; }
    bool arrowButtonsChangePhotosAnimated() const { return arrowButtonsChangePhotosAnimated_; }
    void setArrowButtonsChangePhotosAnimated(bool animated) { arrowButtonsChangePhotosAnimated_ = animated; }
    const std::optional<ui::Color>& trackTintColor() const { return trackTintColor_; }
    void setTrackTintColor(std::optional<ui::Color> color) { trackTintColor_ = color; }
    // The total the counter shows; 0 means the number of photos.
    uint64_t picTotalAmount() const { return picTotalAmount_; }
    void setPicTotalAmount(uint64_t amount) { picTotalAmount_ = amount; }

    // Opening and closing.
    static constexpr double kCloseDragThreshold = 40;
    static constexpr double kThrowDuration = 0.35;
    static constexpr double kSpringDuration = 0.5;
    // Bounciness 6 of a unit mass, as a damping ratio.
    static constexpr double kSpringDamping = 0.7;
    void setAnimationSenderView(std::shared_ptr<ui::View> view) { senderView_ = std::move(view); }
    const std::shared_ptr<ui::View>& senderView() const { return senderView_; }
    const ui::Rect& senderViewOriginalFrame() const { return senderViewOriginalFrame_; }
    const std::shared_ptr<ui::ImageView>& getResizeImageView() const { return resizeImageViewForAnimation_; }
    void setScaleImage(std::shared_ptr<const ui::Image> image) { scaleImage_ = std::move(image); }
    float animationDuration() const { return animationDuration_; }
    void setAnimationDuration(float duration) { animationDuration_ = duration; }
    bool usePopAnimation() const { return usePopAnimation_; }
    void setUsePopAnimation(bool pop) { usePopAnimation_ = pop; }
    bool disableVerticalSwipe() const { return disableVerticalSwipe_; }
    void setDisableVerticalSwipe(bool disable) { disableVerticalSwipe_ = disable; }
    bool useLoadingAnimation() const { return useLoadingAnimation_; }
    void setUseLoadingAnimation(bool use) { useLoadingAnimation_ = use; }
    // The tapped thumbnail, from which the first page grows to its picture.
    void setOriginImage(std::shared_ptr<const ui::Image> image, ui::Size size);
    // The first photo's full picture already at hand: the opening flies it.
    void setCachedImage(bool shouldLoadFromCache, std::shared_ptr<const ui::Image> image, ui::Size size);
    bool hasPlayedAnimation() const { return hasPlayedAnimation_; }
    bool isDraggingPhoto() const { return isdraggingPhoto_; }
    const std::shared_ptr<ui::PanGestureRecognizer>& panGesture() const { return panGesture_; }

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
    std::shared_ptr<ZQCPhotoZoomingScrollView>
    pageDisplayingPhoto(const std::shared_ptr<ZQCBrowserPhotoProtocol>& photo) const;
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
    const std::shared_ptr<ui::Button>& doneButton() const { return doneButton_; }
    const std::shared_ptr<ui::Button>& actionButton() const { return actionButton_; }

    // The toolbar, Done, the captions (and a navigation bar) fade in or out
    // over 0.1 s when animated. The controls never hide by themselves:
    // hideControlsAfterDelay(), hideControls() and cancelControlHiding() do
    // nothing.
    void setControlsHidden(bool hidden, bool animated, bool permanent);
    bool areControlsHidden() const;
    void toggleControls();
    void hideControls() {}
    void hideControlsAfterDelay() {}
    void cancelControlHiding() {}

    // The share button: with titles, an action sheet of them; only while the
    // current photo has its picture.
    void actionButtonPressed();
    void actionSheetDidDismissWithButtonIndex(ui::ActionSheet& sheet, long buttonIndex) override;
    const std::shared_ptr<ui::ActionSheet>& actionsSheet() const { return actionsSheet_; }

    // A long press on a page's picture; subclasses save the picture.
    virtual void imageViewLongPressed(ui::GestureRecognizer& /*recognizer*/) {}

    // Captions.
    std::shared_ptr<ZQCPhotoCaptionView> captionViewForPhotoAtIndex(uint64_t index);
    ui::Rect frameForCaptionView(const ui::View& captionView, uint64_t index) const;

    // Opening and closing.
    void performPresentAnimation();
    void performCachedImagePresentAnimation();
    static std::shared_ptr<const ui::Image> rotateImageToCurrentOrientation(std::shared_ptr<const ui::Image> image);
    static std::shared_ptr<const ui::Image> getImageFromView(const ui::View& view);
    void animateView(const std::shared_ptr<ui::View>& view, const ui::Rect& frame, std::function<void()> completion);
    void panGestureRecognized(ui::PanGestureRecognizer& pan);
    void performCloseAnimationWithScrollView(const std::shared_ptr<ZQCPhotoZoomingScrollView>& page);
    void prepareForClosePhotoBrowser();
    // The delegate hears of it before and after.
    void dismissPhotoBrowserAnimated(bool animated);
    void doneButtonPressed();
    void dismissPhotoBrowser() { doneButtonPressed(); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillLayoutSubviews() override;
    void didReceiveMemoryWarning() override;
    bool prefersStatusBarHidden() const override;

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
    bool hasCachedImageCondition() const;
    ui::Color browserColor(double alpha = 1) const;
    std::shared_ptr<ui::Window> applicationWindow() const;
    // The tapped view's frame in window coordinates, or nothing without it.
    ui::Rect senderFrameInWindow() const;
    // Flies `flying` to `target` (springing with the pop animation), then
    // runs `finish`.
    void flyTo(const std::shared_ptr<ui::View>& flying, const ui::Rect& target, std::function<void()> finish);
    void finishDone();

    std::shared_ptr<ZQCZoomingPhotoBrowserDelegate> delegate_;
    bool displayToolbar_ = true;
    bool displayCounterLabel_ = true;
    bool displayArrowButton_ = false;
    bool displayDoneButton_ = false;
    bool displayActionButton_ = false;
    std::vector<std::string> actionButtonTitles_;
    bool forceHideStatusBar_ = true;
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
    std::shared_ptr<ui::Button> actionButton_;
    std::shared_ptr<ui::ActionSheet> actionsSheet_;
    bool statusBarOriginallyHidden_ = false;
    bool performingLayout_ = false;
    bool viewIsActive_ = false;

    std::shared_ptr<ui::View> senderView_;
    ui::Rect senderViewOriginalFrame_;
    std::shared_ptr<ui::ImageView> resizeImageViewForAnimation_;
    std::weak_ptr<ui::Window> applicationWindow_;
    std::shared_ptr<const ui::Image> scaleImage_;
    float animationDuration_ = 0.3f;
    bool usePopAnimation_ = false;
    bool disableVerticalSwipe_ = true;
    bool useLoadingAnimation_ = true;
    bool hasPlayedAnimation_ = false;
    // The cached opening runs; it builds the pages when it ends.
    bool awaitingCachedOpening_ = false;
    std::shared_ptr<const ui::Image> originImage_;
    ui::Size originImageSize_;
    bool shouldLoadFromCache_ = false;
    std::shared_ptr<const ui::Image> cachedImage_;
    ui::Size cachedImageSize_;
    std::shared_ptr<ui::PanGestureRecognizer> panGesture_;
    bool isdraggingPhoto_ = false;
    float panStartX_ = 0;
    float panStartY_ = 0;
    // The delayed calls aimed at the browser, cancelled before it closes.
    std::shared_ptr<base::Timer> closeTimer_;
};
