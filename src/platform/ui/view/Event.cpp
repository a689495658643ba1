/*
 * Picks from an event's touches those that belong to a given view, window or gesture recognizer,
 * keeping their order. Matching is by object identity, and no match gives an empty list.
 */
#include "platform/ui/view/Event.h"

#include "platform/ui/view/Window.h"

#include <algorithm>

namespace ui {

namespace {

template <class Predicate> Touches select(const Touches& touches, Predicate predicate) {
    Touches selected;
    std::copy_if(touches.begin(), touches.end(), std::back_inserter(selected),
                 [&](const std::shared_ptr<Touch>& touch) { return predicate(*touch); });
    return selected;
}

} // namespace

Touches Event::touchesForView(const View* view) const {
    // Only addresses are compared, so a null view selects the touches that have no view.
    return select(touches_, [&](const Touch& touch) { return touch.view().get() == view; });
}

Touches Event::touchesForWindow(const Window* window) const {
    return select(touches_, [&](const Touch& touch) { return touch.window().get() == window; });
}

Touches Event::touchesForGestureRecognizer(const GestureRecognizer* recognizer) const {
    return select(touches_, [&](const Touch& touch) {
        // Held in a local so that both iterators come from the same list.
        auto recognizers = touch.gestureRecognizers();
        return std::any_of(recognizers.begin(), recognizers.end(),
                           [&](const auto& candidate) { return candidate.get() == recognizer; });
    });
}

} // namespace ui
