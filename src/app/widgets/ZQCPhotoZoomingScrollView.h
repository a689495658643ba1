#pragma once

#include "app/widgets/ZQCPhotoTapDetectingImageView.h"
#include "app/widgets/ZQCPhotoTapDetectingView.h"

#include "platform/ui/lists/ScrollView.h"

#include <memory>

class ZQCBrowserPhotoProtocol;
class ZQCZoomingPhotoBrowser;

namespace ui {
class ImageView;
}

// One page of the zooming photo browser: the photo's picture, zoomable
// between the scale that fits it to the page and a maximum, centred while
// smaller than the page, with a progress indicator while the photo loads.
// The browser gives each page the tag kPageTagBase + its photo index.
class ZQCPhotoZoomingScrollView : public ui::ScrollView,
                                  public ui::ScrollViewDelegate,
                                  public ZQCPhotoTapDetectingImageViewDelegate,
                                  public ZQCPhotoTapDetectingViewDelegate {
public:
    static constexpr long kPageTagBase = 1000;
    static constexpr double kProgressSide = 35;
    static constexpr long kProgressTag = 101;
    static constexpr double kLoadingAnimationDuration = 0.75;

    static std::shared_ptr<ZQCPhotoZoomingScrollView> create(const std::shared_ptr<ZQCZoomingPhotoBrowser>& browser);

    const std::shared_ptr<ZQCBrowserPhotoProtocol>& photo() const { return photo_; }
    // Clears the picture, keeps the photo and shows it.
    void setPhoto(std::shared_ptr<ZQCBrowserPhotoProtocol> photo);
    const std::shared_ptr<ui::View>& captionView() const { return captionView_; }
    void setCaptionView(std::shared_ptr<ui::View> view) { captionView_ = std::move(view); }
    const std::shared_ptr<ZQCPhotoTapDetectingImageView>& photoImageView() const { return photoImageView_; }
    const std::shared_ptr<ZQCPhotoTapDetectingView>& tapView() const { return tapView_; }
    const std::shared_ptr<ui::ImageView>& thumbnailImageView() const { return thumbnailImageView_; }
    // The browser drops the thumbnail of every page that does not animate.
    void setThumbnailImageView(std::shared_ptr<ui::ImageView> view) { thumbnailImageView_ = std::move(view); }
    const std::shared_ptr<ui::View>& progressView() const { return progressView_; }
    double progress() const { return progress_; }

    void prepareForReuse();
    // Shows the photo's picture, or the loading state while it has none.
    void displayImage();
    // The load ended without a picture: the indicator goes, the page stays empty.
    void displayImageFailure();
    // Only for the page's own photo (matched by address) and only forwards.
    void setProgress(double progress, const std::shared_ptr<ZQCBrowserPhotoProtocol>& photo);
    void setMaxMinZoomScalesForCurrentBounds();

    // A single tap on the picture or the background closes the browser; a
    // double tap on the picture zooms in at the point, or back out from the
    // maximum; a long press goes to the browser.
    void handleSingleTap(ui::Point point);
    void handleDoubleTap(ui::Point point);

    // The picture's and the background's taps.
    void singleTapDetected(ZQCPhotoTapDetectingImageView& view, const ui::Touch& touch) override;
    void doubleTapDetected(ZQCPhotoTapDetectingImageView& view, const ui::Touch& touch) override;
    void singleTapped(ZQCPhotoTapDetectingImageView& view, ui::GestureRecognizer& recognizer) override;
    void doubleTapped(ZQCPhotoTapDetectingImageView& view, ui::GestureRecognizer& recognizer) override;
    void longPressed(ZQCPhotoTapDetectingImageView& view, ui::GestureRecognizer& recognizer) override;
    void singleTapDetected(ZQCPhotoTapDetectingView& view, const ui::Touch& touch) override;
    void doubleTapDetected(ZQCPhotoTapDetectingView& view, const ui::Touch& touch) override;

    void layoutSubviews() override;

    // ui::ScrollViewDelegate
    std::shared_ptr<ui::View> viewForZooming(ui::ScrollView&) override;
    void didZoom(ui::ScrollView&) override;

protected:
    explicit ZQCPhotoZoomingScrollView(const ui::Rect& frame) : ui::ScrollView(frame) {}

private:
    void build();

    std::weak_ptr<ZQCZoomingPhotoBrowser> browser_;
    std::shared_ptr<ZQCBrowserPhotoProtocol> photo_;
    std::shared_ptr<ui::View> captionView_;
    std::shared_ptr<ZQCPhotoTapDetectingView> tapView_;
    std::shared_ptr<ui::ImageView> thumbnailImageView_;
    std::shared_ptr<ZQCPhotoTapDetectingImageView> photoImageView_;
    std::shared_ptr<ui::View> progressView_;
    double progress_ = 0;
};
