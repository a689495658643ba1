#pragma once

#include "app/widgets/ZQCPhotoTapDetectingView.h"

#include "platform/ui/image/ImageView.h"

#include <memory>

namespace ui {
class Touch;
}

// The photo pages' background reports taps as the browsers' background does.
using ZQCTapDetectingView = ZQCPhotoTapDetectingView;
using TapDetectingViewDelegate = ZQCPhotoTapDetectingViewDelegate;

class ZQCTapDetectingImageView;

// What a page's picture reports; every operation optional. Held weakly.
class TapDetectingImageViewDelegate {
public:
    virtual ~TapDetectingImageViewDelegate() = default;
    virtual void singleTapDetected(ZQCTapDetectingImageView&, const ui::Touch&) {}
    virtual void doubleTapDetected(ZQCTapDetectingImageView&, const ui::Touch&) {}
    virtual void tripleTapDetected(ZQCTapDetectingImageView&, const ui::Touch&) {}
};

// A photo page's picture that reports every touch that lifts by its tap
// count (1 to 3), then passes it on up the chain; a double tap therefore
// arrives as a single tap followed by a double tap. Main thread.
class ZQCTapDetectingImageView final : public ui::ImageView {
public:
    static std::shared_ptr<ZQCTapDetectingImageView> create(const ui::Rect& frame = {});

    std::shared_ptr<TapDetectingImageViewDelegate> tapDelegate() const { return tapDelegate_.lock(); }
    void setTapDelegate(std::weak_ptr<TapDetectingImageViewDelegate> delegate) { tapDelegate_ = std::move(delegate); }

    void touchesEnded(const ui::Touches& touches, const ui::Event& event) override;

private:
    explicit ZQCTapDetectingImageView(const ui::Rect& frame) : ui::ImageView(frame) {}

    std::weak_ptr<TapDetectingImageViewDelegate> tapDelegate_;
};
