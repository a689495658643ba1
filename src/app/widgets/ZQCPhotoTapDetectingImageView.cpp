/*
 * Passes touches on an image view to its tap delegate by two routes: gesture recognisers for
 * single, double and long presses, and handler methods that forward a plain touch. Both ask for
 * tapDelegate() when the event happens, so the delegate can be changed at any time, and without
 * one the event is dropped.
 */
#include "app/widgets/ZQCPhotoTapDetectingImageView.h"

#include "platform/ui/view/LongPressGestureRecognizer.h"
#include "platform/ui/view/TapGestureRecognizer.h"

std::shared_ptr<ZQCPhotoTapDetectingImageView> ZQCPhotoTapDetectingImageView::create(const ui::Rect& frame) {
    std::shared_ptr<ZQCPhotoTapDetectingImageView> view(new ZQCPhotoTapDetectingImageView(frame));
    view->setUserInteractionEnabled(true);
    // Runs after construction because setupGestures() needs the view to have a shared owner.
    view->setupGestures();
    return view;
}

void ZQCPhotoTapDetectingImageView::setupGestures() {
    // The view holds its recognisers, so their actions capture it weakly to avoid a cycle.
    std::weak_ptr<ZQCPhotoTapDetectingImageView> weak =
        std::static_pointer_cast<ZQCPhotoTapDetectingImageView>(sharedView());
    auto singleTap = ui::TapGestureRecognizer::create(weak, [weak](ui::TapGestureRecognizer& recognizer) {
        auto self = weak.lock();
        if (auto delegate = self ? self->tapDelegate() : nullptr)
            delegate->singleTapped(*self, recognizer);
    });
    auto doubleTap = ui::TapGestureRecognizer::create(weak, [weak](ui::TapGestureRecognizer& recognizer) {
        auto self = weak.lock();
        if (auto delegate = self ? self->tapDelegate() : nullptr)
            delegate->doubleTapped(*self, recognizer);
    });
    doubleTap->setNumberOfTapsRequired(2);
    // The recogniser's state is not checked here, so telling the start of a press from its end is
    // left to the delegate.
    auto longPress = ui::LongPressGestureRecognizer::create(weak, [weak](ui::LongPressGestureRecognizer& recognizer) {
        auto self = weak.lock();
        if (auto delegate = self ? self->tapDelegate() : nullptr)
            delegate->longPressed(*self, recognizer);
    });
    // A single tap waits until the double tap and the long press have both failed; otherwise the
    // first tap of a double would also be reported as a single one.
    singleTap->requireGestureRecognizerToFail(doubleTap);
    singleTap->requireGestureRecognizerToFail(longPress);
    addGestureRecognizer(singleTap);
    addGestureRecognizer(doubleTap);
    addGestureRecognizer(longPress);
}

void ZQCPhotoTapDetectingImageView::handleSingleTap(const ui::Touch& touch) {
    if (auto delegate = tapDelegate())
        delegate->singleTapDetected(*this, touch);
}

void ZQCPhotoTapDetectingImageView::handleDoubleTap(const ui::Touch& touch) {
    if (auto delegate = tapDelegate())
        delegate->doubleTapDetected(*this, touch);
}

// setupGestures() adds no three-tap recogniser, so triple taps are reported through this handler
// alone.
void ZQCPhotoTapDetectingImageView::handleTripleTap(const ui::Touch& touch) {
    if (auto delegate = tapDelegate())
        delegate->tripleTapDetected(*this, touch);
}
