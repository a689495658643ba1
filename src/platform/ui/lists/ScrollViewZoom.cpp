/*
 * Zooms the view that the delegate names, from code or by a pinch. Changing a limit installs the
 * pinch recognizer when the maximum exceeds the minimum, and removes it otherwise. setZoomScale()
 * and handlePinch() both go through applyZoomScale(), which limits the scale, resizes the content
 * to match and reports the change.
 */
#include "platform/ui/lists/ScrollView.h"

#include "platform/ui/view/PinchGestureRecognizer.h"

#include <algorithm>

namespace ui {

void ScrollView::setMinimumZoomScale(double scale) {
    minimumZoomScale_ = scale;
    updatePinchGestureRecognizer();
}

void ScrollView::setMaximumZoomScale(double scale) {
    maximumZoomScale_ = scale;
    updatePinchGestureRecognizer();
}

void ScrollView::updatePinchGestureRecognizer() {
    bool zooms = maximumZoomScale_ > minimumZoomScale_;
    // Nothing to do when the recognizer's presence already matches, so moving a limit within a
    // zoomable range keeps the existing recognizer.
    if (zooms == (pinch_ != nullptr))
        return;
    if (!zooms) {
        removeGestureRecognizer(pinch_);
        pinch_.reset();
        return;
    }
    std::weak_ptr<ScrollView> weak = std::static_pointer_cast<ScrollView>(sharedView());
    pinch_ = PinchGestureRecognizer::create(weak, [weak](PinchGestureRecognizer& pinch) {
        if (auto view = weak.lock())
            view->handlePinch(pinch);
    });
    addGestureRecognizer(pinch_);
}

void ScrollView::setZoomScale(double scale) {
    stopMotion();
    applyZoomScale(scale);
}

void ScrollView::handlePinch(PinchGestureRecognizer& pinch) {
    auto protector = sharedView();
    auto delegate = delegate_.lock();
    auto view = delegate ? delegate->viewForZooming(*this) : nullptr;
    if (!view)
        return;
    switch (pinch.state()) {
    case GestureRecognizerState::Began:
        stopMotion();
        zooming_ = true;
        // Later pinch scales multiply this starting value, not the current one, so they don't
        // compound: starting at 2, a pinch of 1.5 gives 3 however many changes came between.
        pinchStartScale_ = zoomScale_;
        delegate->willBeginZooming(*this, view.get());
        applyZoomScale(pinchStartScale_ * pinch.scale());
        break;
    case GestureRecognizerState::Changed:
        applyZoomScale(pinchStartScale_ * pinch.scale());
        break;
    case GestureRecognizerState::Ended:
    case GestureRecognizerState::Cancelled:
        zooming_ = false;
        delegate->didEndZooming(*this, view.get(), zoomScale_);
        break;
    default:
        break;
    }
}

void ScrollView::applyZoomScale(double scale) {
    auto protector = sharedView();
    auto delegate = delegate_.lock();
    auto view = delegate ? delegate->viewForZooming(*this) : nullptr;
    // std::clamp needs its lower bound not to exceed the upper. With a minimum of 2 and a maximum
    // of 1, the upper bound becomes 2 and the scale is 2.
    scale = std::clamp(scale, minimumZoomScale_, std::max(minimumZoomScale_, maximumZoomScale_));
    if (!view || scale == zoomScale_)
        return;
    zoomScale_ = scale;
    // Scaled about its top-left corner, which stays at the content's origin.
    Size unscaled = view->bounds().size;
    view->setTransform(AffineTransform::scale(scale, scale));
    // A 100 by 80 view at scale 2 gets its centre at (100, 80), so its 200 by 160 result starts at
    // (0, 0).
    view->setCenter({unscaled.width * scale / 2, unscaled.height * scale / 2});
    setContentSize({unscaled.width * scale, unscaled.height * scale});
    delegate->didZoom(*this);
}

} // namespace ui
