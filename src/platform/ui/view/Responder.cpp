/*
 * Passes each touch call a subclass does not override one responder up, until an override stops it
 * or nextResponder() answers null and it is dropped.
 */
#include "platform/ui/view/Responder.h"

namespace ui {

void Responder::touchesBegan(const Touches& touches, const Event& event) {
    // Holding `next` keeps that responder alive until its handler returns.
    if (auto next = nextResponder())
        next->touchesBegan(touches, event);
}

void Responder::touchesMoved(const Touches& touches, const Event& event) {
    if (auto next = nextResponder())
        next->touchesMoved(touches, event);
}

void Responder::touchesEnded(const Touches& touches, const Event& event) {
    if (auto next = nextResponder())
        next->touchesEnded(touches, event);
}

// Phases climb independently: an override of touchesBegan() alone still lets the cancel through to
// responders further up.
void Responder::touchesCancelled(const Touches& touches, const Event& event) {
    if (auto next = nextResponder())
        next->touchesCancelled(touches, event);
}

} // namespace ui
