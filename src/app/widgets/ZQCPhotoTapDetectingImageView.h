#pragma once

#include "platform/ui/image/ImageView.h"

#include <memory>

namespace ui {
class GestureRecognizer;
class Touch;
} // namespace ui

class ZQCPhotoTapDetectingImageView;

// What a page's picture reports; every operation optional. Held weakly.
class ZQCPhotoTapDetectingImageViewDelegate {
public:
    virtual ~ZQCPhotoTapDetectingImageViewDelegate() = default;
    virtual void singleTapDetected(ZQCPhotoTapDetectingImageView&, const ui::Touch&) {}
    virtual void doubleTapDetected(ZQCPhotoTapDetectingImageView&, const ui::Touch&) {}
    virtual void tripleTapDetected(ZQCPhotoTapDetectingImageView&, const ui::Touch&) {}
    virtual void singleTapped(ZQCPhotoTapDetectingImageView&, ui::GestureRecognizer&) {}
    virtual void doubleTapped(ZQCPhotoTapDetectingImageView&, ui::GestureRecognizer&) {}
    virtual void longPressed(ZQCPhotoTapDetectingImageView&, ui::GestureRecognizer&) {}
};

// A browser page's picture, recognising one tap, two taps and a long press;
// the one tap waits until it can be neither of the others. Main thread.
class ZQCPhotoTapDetectingImageView final : public ui::ImageView {
public:
    static std::shared_ptr<ZQCPhotoTapDetectingImageView> create(const ui::Rect& frame = {});

    std::shared_ptr<ZQCPhotoTapDetectingImageViewDelegate> tapDelegate() const { return tapDelegate_.lock(); }
    void setTapDelegate(std::weak_ptr<ZQCPhotoTapDetectingImageViewDelegate> delegate) {
        tapDelegate_ = std::move(delegate);
    }

    // For callers that follow touches themselves; the view does not call
    // these.
    void handleSingleTap(const ui::Touch& touch);
    void handleDoubleTap(const ui::Touch& touch);
    void handleTripleTap(const ui::Touch& touch);

private:
    explicit ZQCPhotoTapDetectingImageView(const ui::Rect& frame) : ui::ImageView(frame) {}
    void setupGestures();

    std::weak_ptr<ZQCPhotoTapDetectingImageViewDelegate> tapDelegate_;
};
