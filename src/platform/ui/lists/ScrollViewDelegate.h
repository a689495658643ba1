#pragma once

#include "platform/ui/view/Geometry.h"

#include <memory>

namespace ui {

class ScrollView;
class View;

// Hears what a scroll view does. Every default is the platform's answer for a
// delegate that does not implement the operation.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;

    // After every change of the content offset.
    virtual void didScroll(ScrollView& /*scrollView*/) {}

    // A drag: willBeginDragging once the finger has moved far enough; then
    // willEndDragging when it lifts, with the velocity in points per
    // millisecond (content moving towards larger offsets is positive) and the
    // offset where the content will come to rest, which the delegate may
    // change; then didEndDragging, saying whether the content moves on.
    virtual void willBeginDragging(ScrollView& /*scrollView*/) {}
    virtual void willEndDragging(ScrollView& /*scrollView*/, Point /*velocity*/, Point& /*targetContentOffset*/) {}
    virtual void didEndDragging(ScrollView& /*scrollView*/, bool /*willDecelerate*/) {}
    virtual void willBeginDecelerating(ScrollView& /*scrollView*/) {}
    virtual void didEndDecelerating(ScrollView& /*scrollView*/) {}
    // After an animated setContentOffset() or scroll-to-rect reached its end.
    virtual void didEndScrollingAnimation(ScrollView& /*scrollView*/) {}

    // Zooming scales this view; none means the scroll view does not zoom.
    virtual std::shared_ptr<View> viewForZooming(ScrollView& /*scrollView*/) { return nullptr; }
    virtual void willBeginZooming(ScrollView& /*scrollView*/, View* /*view*/) {}
    virtual void didZoom(ScrollView& /*scrollView*/) {}
    virtual void didEndZooming(ScrollView& /*scrollView*/, View* /*view*/, double /*scale*/) {}

    // A tap on the status bar.
    virtual bool shouldScrollToTop(ScrollView& /*scrollView*/) { return true; }
    virtual void didScrollToTop(ScrollView& /*scrollView*/) {}
};

} // namespace ui
