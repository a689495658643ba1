#pragma once

#include "platform/ui/view/View.h"

#include <memory>

namespace ui {
class Touch;
}

class ZQCPhotoTapDetectingView;

// What a page's background reports; every operation optional. Held weakly.
class ZQCPhotoTapDetectingViewDelegate {
public:
    virtual ~ZQCPhotoTapDetectingViewDelegate() = default;
    virtual void singleTapDetected(ZQCPhotoTapDetectingView&, const ui::Touch&) {}
    virtual void doubleTapDetected(ZQCPhotoTapDetectingView&, const ui::Touch&) {}
    virtual void tripleTapDetected(ZQCPhotoTapDetectingView&, const ui::Touch&) {}
};

// A browser page's transparent background: every touch that lifts is
// reported at once by its tap count (1 to 3), then passed on up the chain.
// Main thread.
class ZQCPhotoTapDetectingView final : public ui::View {
public:
    static std::shared_ptr<ZQCPhotoTapDetectingView> create(const ui::Rect& frame = {});

    std::shared_ptr<ZQCPhotoTapDetectingViewDelegate> tapDelegate() const { return tapDelegate_.lock(); }
    void setTapDelegate(std::weak_ptr<ZQCPhotoTapDetectingViewDelegate> delegate) {
        tapDelegate_ = std::move(delegate);
    }

    void handleSingleTap(const ui::Touch& touch);
    void handleDoubleTap(const ui::Touch& touch);
    void handleTripleTap(const ui::Touch& touch);

    void touchesEnded(const ui::Touches& touches, const ui::Event& event) override;

private:
    explicit ZQCPhotoTapDetectingView(const ui::Rect& frame) : ui::View(frame) {}

    std::weak_ptr<ZQCPhotoTapDetectingViewDelegate> tapDelegate_;
};
