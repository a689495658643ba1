/*
 * Turns the end of a touch into a delegate call picked by its tap count, then runs the image
 * view's own handling. create switches user interaction on, because touches have to reach the view
 * for taps to be reported.
 */
#include "app/photos/ZQCTapDetectingImageView.h"

#include "platform/ui/view/Touch.h"

std::shared_ptr<ZQCTapDetectingImageView> ZQCTapDetectingImageView::create(const ui::Rect& frame) {
    std::shared_ptr<ZQCTapDetectingImageView> view(new ZQCTapDetectingImageView(frame));
    view->setUserInteractionEnabled(true);
    return view;
}

void ZQCTapDetectingImageView::touchesEnded(const ui::Touches& touches, const ui::Event& event) {
    // Held: the delegate may close the viewer and let this view go.
    auto protector = sharedView();
    auto delegate = tapDelegate();
    if (delegate && !touches.empty() && touches.front()) {
        const auto& touch = *touches.front();
        if (touch.tapCount() == 1)
            delegate->singleTapDetected(*this, touch);
        else if (touch.tapCount() == 2)
            delegate->doubleTapDetected(*this, touch);
        else if (touch.tapCount() == 3)
            delegate->tripleTapDetected(*this, touch);
    }
    // Runs even without a delegate or with a count above 3.
    ui::ImageView::touchesEnded(touches, event);
}
