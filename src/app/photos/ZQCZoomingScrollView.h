#pragma once

#include "app/photos/ZQCTapDetectingImageView.h"

#include "platform/ui/controls/ActionSheet.h"
#include "platform/ui/lists/ScrollView.h"

#include <cstdint>
#include <memory>
#include <span>

class ZQCGifImageView;
class ZQCPhotoBrowserBaseView;

namespace ui {
class ActivityIndicatorView;
class GestureRecognizer;
enum class InterfaceOrientation;
} // namespace ui

// One page of the full-screen photo viewers: a picture, still or animated,
// centred on black, zoomable between 1 and 2 while canZoom, with a spinner
// while it loads and a failure picture when it cannot. A single tap asks the
// viewer to close 0.2 s later; a double tap within that time zooms in at the
// point (or back out from the maximum) instead; a long press on a shown still
// picture offers to save it to the album. The viewer that makes the page
// loads the picture and tells the page what to show. Main thread.
class ZQCZoomingScrollView : public ui::ScrollView,
                             public ui::ScrollViewDelegate,
                             public TapDetectingImageViewDelegate,
                             public TapDetectingViewDelegate,
                             public ui::ActionSheetDelegate {
public:
    static constexpr double kMaximumZoomScale = 2.0;
    static constexpr double kMinimumZoomScale = 1.0;
    static constexpr double kSpinnerSide = 40;
    static constexpr double kCloseDelay = 0.2;
    static constexpr double kFailureSide = 80;
    static constexpr const char* kFailureImage = "image_failed";
    static constexpr const char* kCancelTitle = "取消";
    static constexpr const char* kSaveTitle = "保存到相册";
    static constexpr const char* kGifNotSavedText = "不支持gif保存";

    static std::shared_ptr<ZQCZoomingScrollView> initWithFrame(const ui::Rect& frame,
                                                               const std::shared_ptr<ZQCPhotoBrowserBaseView>& browser);
    ~ZQCZoomingScrollView() override;

    std::shared_ptr<ZQCPhotoBrowserBaseView> photoBrowser() const { return photoBrowser_.lock(); }
    void setPhotoBrowser(std::weak_ptr<ZQCPhotoBrowserBaseView> browser) { photoBrowser_ = std::move(browser); }
    const std::shared_ptr<ZQCTapDetectingImageView>& photoImageView() const { return photoImageView_; }
    const std::shared_ptr<ZQCTapDetectingView>& tapView() const { return tapView_; }
    const std::shared_ptr<ui::ActivityIndicatorView>& spinner() const { return spinner_; }
    const std::shared_ptr<ZQCGifImageView>& gifImageView() const { return gifImageView_; }
    const std::shared_ptr<ui::ActionSheet>& actionSheet() const { return actionSheet_; }
    bool disPlayErrorImage() const { return disPlayErrorImage_; }
    bool canZoom() const { return canZoom_; }
    void setCanZoom(bool canZoom) { canZoom_ = canZoom; }
    bool canExit() const { return canExit_; }
    void setCanExit(bool canExit) { canExit_ = canExit; }
    bool canSave() const { return canSave_; }
    ui::Size currentImgSize() const { return currentImgSize_; }

    // Lays out the still picture the caller put into photoImageView; with
    // `animated` the spinner also stops.
    void displayImageWithSize(ui::Size size, bool animated);
    // Plays animated picture data; a zero size takes the animation's own.
    void displayGifWithData(std::span<const uint8_t> data, ui::Size size, bool animated);
    void displayImageFailure();
    void startAnimating();
    void stopAnimating();
    // Out of the view tree; kept until the next animation replaces it.
    void removeGifView();
    // Zoom back to 1, nothing to save: for a recycled page.
    void prepareForReuse();
    void adjustFrameWhenRotateToOrientation(ui::InterfaceOrientation orientation);
    ui::InterfaceOrientation currentOrientation() const;
    // The page in points, by the screen's resolution type.
    ui::Size sizeWithOrientation(ui::InterfaceOrientation orientation) const;
    ui::Size sizeWithCurrentOrientation() const { return sizeWithOrientation(currentOrientation()); }
    static ui::Size sizeWithOrientation(ui::InterfaceOrientation orientation, uint32_t resolution, double width);

    void handleSingleTap(ui::Point point);
    void handleDoubleTap(ui::Point point);
    void saveImage(ui::GestureRecognizer& recognizer);

    void singleTapDetected(ZQCTapDetectingImageView& view, const ui::Touch& touch) override;
    void doubleTapDetected(ZQCTapDetectingImageView& view, const ui::Touch& touch) override;
    void singleTapDetected(ZQCTapDetectingView& view, const ui::Touch& touch) override;
    void doubleTapDetected(ZQCTapDetectingView& view, const ui::Touch& touch) override;
    void actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, long buttonIndex) override;

    void layoutSubviews() override;
    std::shared_ptr<ui::View> viewForZooming(ui::ScrollView&) override;

protected:
    explicit ZQCZoomingScrollView(const ui::Rect& frame) : ui::ScrollView(frame) {}

private:
    void build();
    ui::Size displaySize(ui::Size pixels, ui::InterfaceOrientation orientation) const;
    void resetZoom();

    std::weak_ptr<ZQCPhotoBrowserBaseView> photoBrowser_;
    std::shared_ptr<ui::ActivityIndicatorView> spinner_;
    std::shared_ptr<ZQCTapDetectingView> tapView_;
    std::shared_ptr<ZQCTapDetectingImageView> photoImageView_;
    std::shared_ptr<ZQCGifImageView> gifImageView_;
    std::shared_ptr<ui::ActionSheet> actionSheet_;
    bool disPlayErrorImage_ = false;
    bool canZoom_ = false;
    bool canExit_ = true;
    bool canSave_ = false;
    ui::Size currentImgSize_;
};
