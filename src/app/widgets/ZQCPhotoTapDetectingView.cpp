/*
 * Turns the lift of a finger into a tap report: touchesEnded() picks a handler by the first
 * touch's tap count, and the handler passes the touch to the delegate if one is still there.
 */
#include "app/widgets/ZQCPhotoTapDetectingView.h"

#include "platform/ui/view/Touch.h"

std::shared_ptr<ZQCPhotoTapDetectingView> ZQCPhotoTapDetectingView::create(const ui::Rect& frame) {
    std::shared_ptr<ZQCPhotoTapDetectingView> view(new ZQCPhotoTapDetectingView(frame));
    view->setUserInteractionEnabled(true);
    return view;
}

void ZQCPhotoTapDetectingView::touchesEnded(const ui::Touches& touches, const ui::Event& event) {
    // Held: the delegate may close the browser and let this view go.
    auto protector = sharedView();
    // Only the first touch is looked at; an empty list or a null first entry reports nothing, and
    // a count of 4 or more falls to the default.
    if (!touches.empty() && touches.front()) {
        const auto& touch = *touches.front();
        switch (touch.tapCount()) {
        case 1:
            handleSingleTap(touch);
            break;
        case 2:
            handleDoubleTap(touch);
            break;
        case 3:
            handleTripleTap(touch);
            break;
        default:
            break;
        }
    }
    // Reached whether or not a tap was reported.
    ui::View::touchesEnded(touches, event);
}

void ZQCPhotoTapDetectingView::handleSingleTap(const ui::Touch& touch) {
    if (auto delegate = tapDelegate())
        delegate->singleTapDetected(*this, touch);
}

void ZQCPhotoTapDetectingView::handleDoubleTap(const ui::Touch& touch) {
    if (auto delegate = tapDelegate())
        delegate->doubleTapDetected(*this, touch);
}

void ZQCPhotoTapDetectingView::handleTripleTap(const ui::Touch& touch) {
    if (auto delegate = tapDelegate())
        delegate->tripleTapDetected(*this, touch);
}
