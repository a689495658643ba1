/*
 * Holds the scroll view's offset, content size and insets, and reports changes of offset, content
 * size and frame. The offset lives only in the bounds origin. setContentOffset() stops any motion,
 * then either moves at once through applyContentOffset() or starts an animation.
 * scrollRectToVisible() and scrollToTop() work out a target within the resting range and hand it
 * to setContentOffset().
 */
#include "platform/ui/lists/ScrollView.h"

#include "platform/base/RunLoop.h"
#include "platform/ui/lists/ScrollViewMotion.h"

#include <algorithm>

namespace ui {

std::shared_ptr<ScrollView> ScrollView::create(const Rect& frame) {
    return finishCreating(std::shared_ptr<ScrollView>(new ScrollView(frame)));
}

ScrollView::ScrollView(const Rect& frame) : View(frame) {
    setClipsToBounds(true);
}

ScrollView::~ScrollView() {
    stopMotion();
    // beginDragging() entered tracking mode; a view destroyed before endDragging() must leave it
    // here, or the main run loop would stay in that mode.
    if (dragging_)
        base::RunLoop::main().exitTracking();
}

void ScrollView::setContentSize(Size size) {
    if (!assignIfChanged(contentSize_, size))
        return;
    auto protector = sharedView();
    sizeObservers_.notify(size);
}

void ScrollView::setContentOffset(Point offset, bool animated) {
    stopMotion();
    // The offset is taken as given, not clamped. An animation to the present offset is not
    // started.
    if (!animated || offset == contentOffset()) {
        applyContentOffset(offset);
        return;
    }
    Motion motion;
    motion.kind = Motion::Kind::Animation;
    motion.duration = kScrollAnimationDuration;
    motion.x = {contentOffset().x, offset.x};
    motion.y = {contentOffset().y, offset.y};
    startMotion(motion);
}

void ScrollView::applyContentOffset(Point offset) {
    if (offset == contentOffset())
        return;
    // The hook, delegate or observers may drop the last outside reference to this view; this one
    // keeps it alive until they have all run.
    auto protector = sharedView();
    setBounds(Rect(offset, bounds().size));
    // What the view shows has moved, whether or not a layout pass follows.
    setNeedsDisplay();
    contentOffsetDidChange();
    if (auto delegate = delegate_.lock())
        delegate->didScroll(*this);
    offsetObservers_.notify(offset);
}

void ScrollView::setContentInset(const EdgeInsets& insets) {
    contentInset_ = insets;
}

Point ScrollView::minimumContentOffset() const {
    return {-contentInset_.left, -contentInset_.top};
}

Point ScrollView::maximumContentOffset() const {
    Point minimum = minimumContentOffset();
    // Content 1000 high with insets 20 and 30 in a view of 500 rests from -20 to 530. Shorter
    // content would give a maximum below the minimum, so it is raised to it; std::clamp() needs
    // that order.
    return {std::max(minimum.x, contentSize_.width + contentInset_.right - bounds().width()),
            std::max(minimum.y, contentSize_.height + contentInset_.bottom - bounds().height())};
}

Point ScrollView::clampOffset(Point offset) const {
    Point minimum = minimumContentOffset();
    Point maximum = maximumContentOffset();
    return {std::clamp(offset.x, minimum.x, maximum.x), std::clamp(offset.y, minimum.y, maximum.y)};
}

void ScrollView::scrollRectToVisible(const Rect& rect, bool animated) {
    Point offset = contentOffset();
    const Rect& visible = bounds();
    auto axis = [](double& origin, double length, double start, double end) {
        // A rect too long for the view is aligned at its start. Otherwise, at origin 100 and
        // length 500, a rect from 550 to 650 moves the origin to 150.
        if (end - start > length || start < origin)
            origin = start;
        else if (end > origin + length)
            origin = end - length;
    };
    axis(offset.x, visible.width(), rect.minX(), rect.maxX());
    axis(offset.y, visible.height(), rect.minY(), rect.maxY());
    offset = clampOffset(offset);
    // A rect already in view must not reach setContentOffset(), which would stop a running motion.
    if (offset != contentOffset())
        setContentOffset(offset, animated);
}

void ScrollView::setDecelerationRate(double rate) {
    // The rate must stay below 1: the glide distance divides by -ln(rate), which is zero at 1.
    decelerationRate_ = std::clamp(rate, 0.5, 0.9999);
}

bool ScrollView::canScrollVertically() const {
    return alwaysBounceVertical_ || contentSize_.height + contentInset_.top + contentInset_.bottom > bounds().height();
}

bool ScrollView::canScrollHorizontally() const {
    return alwaysBounceHorizontal_ || contentSize_.width + contentInset_.left + contentInset_.right > bounds().width();
}

ScrollViewObservation ScrollView::observeContentOffset(std::function<void(const Point&)> observer) {
    return offsetObservers_.add(std::move(observer));
}

ScrollViewObservation ScrollView::observeContentSize(std::function<void(const Size&)> observer) {
    return sizeObservers_.add(std::move(observer));
}

ScrollViewObservation ScrollView::observeFrame(std::function<void(const Rect&)> observer) {
    return frameObservers_.add(std::move(observer));
}

void ScrollView::frameDidChange(const Rect&) {
    if (frameObservers_.empty())
        return;
    auto protector = sharedView();
    frameObservers_.notify(frame());
}

bool ScrollView::scrollToTop() {
    auto protector = sharedView();
    auto delegate = delegate_.lock();
    if (!scrollsToTop_ || (delegate && !delegate->shouldScrollToTop(*this)))
        return false;
    Point top{contentOffset().x, minimumContentOffset().y};
    // Already at the top, no animation will run to report arrival, so the delegate is told at
    // once.
    if (top == contentOffset()) {
        stopMotion();
        if (delegate)
            delegate->didScrollToTop(*this);
        return true;
    }
    setContentOffset(top, true);
    // Raised only after setContentOffset() has stopped any earlier motion and started this one, so
    // the flag belongs to the new animation.
    scrollingToTop_ = true;
    return true;
}

} // namespace ui
