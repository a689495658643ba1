#pragma once

#include "platform/ui/lists/ScrollViewDelegate.h"
#include "platform/ui/lists/ScrollViewObservation.h"
#include "platform/ui/view/View.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace ui {

class DisplayLink;
class PanGestureRecognizer;
class PinchGestureRecognizer;

// A view whose content is larger than itself and moves under the finger.
//
// The content offset is the bounds origin: the content point shown at the
// view's top-left corner. It may rest between minimumContentOffset() and
// maximumContentOffset() (the content size grown by the content inset).
//
// A pan drags the content with the finger; beyond an edge it follows at a
// rubber band's reduced rate when the view bounces. While a finger is down
// the view is tracking, and once the pan has begun it is dragging and the
// main run loop is in tracking mode. When the finger lifts with some speed
// the content decelerates on the run-loop clock: its velocity falls by the
// deceleration rate every millisecond (0.998 normally), so it comes to rest
// about 0.5 s × velocity further on, at the edge at the latest, easing
// exponentially towards that resting point (the delegate may move it). Content
// let go beyond an edge springs back, and with paging it settles on the page
// the flick points to; both ease with a time constant of 0.1 s. Motion ends
// once the content is within kRestDistance of its resting point.
//
// Setting the offset from code stops any motion. Observers hear at once of
// changes to the content offset, the content size and the frame (a move
// included).
class ScrollView : public View {
public:
    // The share of the velocity kept per millisecond.
    static constexpr double kDecelerationRateNormal = 0.998;
    static constexpr double kDecelerationRateFast = 0.99;
    // An animated setContentOffset() takes this long, easing in and out.
    static constexpr double kScrollAnimationDuration = 0.3;
    // Time constant of springing back and of settling on a page.
    static constexpr double kSettleTimeConstant = 0.1;
    static constexpr double kRestDistance = 0.5;

    static std::shared_ptr<ScrollView> create(const Rect& frame = {});
    ~ScrollView() override;

    Size contentSize() const { return contentSize_; }
    void setContentSize(Size size);
    Point contentOffset() const { return bounds().origin; }
    void setContentOffset(Point offset, bool animated = false);
    const EdgeInsets& contentInset() const { return contentInset_; }
    // Changes where the content may rest; the offset stays where it is.
    void setContentInset(const EdgeInsets& insets);
    const EdgeInsets& scrollIndicatorInsets() const { return indicatorInsets_; }
    void setScrollIndicatorInsets(const EdgeInsets& insets) { indicatorInsets_ = insets; }
    bool showsVerticalScrollIndicator() const { return showsVerticalIndicator_; }
    void setShowsVerticalScrollIndicator(bool shows) { showsVerticalIndicator_ = shows; }
    bool showsHorizontalScrollIndicator() const { return showsHorizontalIndicator_; }
    void setShowsHorizontalScrollIndicator(bool shows) { showsHorizontalIndicator_ = shows; }

    Point minimumContentOffset() const;
    Point maximumContentOffset() const;
    // Scrolls just far enough to show `rect` (content coordinates).
    void scrollRectToVisible(const Rect& rect, bool animated);

    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled);
    bool isPagingEnabled() const { return pagingEnabled_; }
    void setPagingEnabled(bool enabled) { pagingEnabled_ = enabled; }
    bool bounces() const { return bounces_; }
    void setBounces(bool bounces) { bounces_ = bounces; }
    bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
    void setAlwaysBounceVertical(bool bounce) { alwaysBounceVertical_ = bounce; }
    bool alwaysBounceHorizontal() const { return alwaysBounceHorizontal_; }
    void setAlwaysBounceHorizontal(bool bounce) { alwaysBounceHorizontal_ = bounce; }
    bool scrollsToTop() const { return scrollsToTop_; }
    void setScrollsToTop(bool scrolls) { scrollsToTop_ = scrolls; }
    double decelerationRate() const { return decelerationRate_; }
    void setDecelerationRate(double rate);

    // A finger is down on the view.
    bool isTracking() const { return tracking_; }
    // The finger has moved the content.
    bool isDragging() const { return dragging_; }
    // The content moves on after the finger lifted.
    bool isDecelerating() const { return decelerating_; }
    bool isZooming() const { return zooming_; }

    // Zooming needs a maximum above the minimum and a view from the delegate;
    // the view is scaled about its top-left corner and the content size
    // follows it. setZoomScale() takes effect at once.
    double minimumZoomScale() const { return minimumZoomScale_; }
    void setMinimumZoomScale(double scale);
    double maximumZoomScale() const { return maximumZoomScale_; }
    void setMaximumZoomScale(double scale);
    double zoomScale() const { return zoomScale_; }
    void setZoomScale(double scale);

    std::shared_ptr<ScrollViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ScrollViewDelegate> delegate) { delegate_ = std::move(delegate); }

    ScrollViewObservation observeContentOffset(std::function<void(const Point&)> observer);
    ScrollViewObservation observeContentSize(std::function<void(const Size&)> observer);
    ScrollViewObservation observeFrame(std::function<void(const Rect&)> observer);

    // A tap on the status bar: scrolls to the top with animation unless the
    // view or its delegate declines; didScrollToTop follows when it is there.
    bool scrollToTop();

    const std::shared_ptr<PanGestureRecognizer>& panGestureRecognizer() const { return pan_; }
    // Present while the zoom scales allow zooming.
    const std::shared_ptr<PinchGestureRecognizer>& pinchGestureRecognizer() const { return pinch_; }

    bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override;

protected:
    explicit ScrollView(const Rect& frame);

    // Subclasses' factories finish through this: the recognisers need the
    // view's shared pointer.
    template <class T> static std::shared_ptr<T> finishCreating(std::shared_ptr<T> view) {
        static_cast<ScrollView&>(*view).installGestureRecognizers();
        return view;
    }

    // Run once by finishCreating(); subclasses add theirs after the pan.
    virtual void installGestureRecognizers();
    // After every change of the offset, before the delegate and observers.
    virtual void contentOffsetDidChange() {}
    void frameDidChange(const Rect& oldFrame) override;
    // True when the touch now down stopped a moving content: it was a catch,
    // not a tap on the content.
    bool touchStoppedScrolling() const { return touchStoppedScrolling_; }

private:
    class Pan;
    struct Motion;

    void updatePinchGestureRecognizer();
    void touchDown();
    void touchesGone() { tracking_ = false; }
    void handlePan(PanGestureRecognizer& pan);
    void beginDragging();
    void dragTo(Point translation);
    void endDragging(Point velocity);
    void handlePinch(PinchGestureRecognizer& pinch);
    void applyZoomScale(double scale);

    // Moves the content without stopping motion, and tells everyone.
    void applyContentOffset(Point offset);
    bool canScrollVertically() const;
    bool canScrollHorizontally() const;
    // Where the content comes to rest after a release at the present offset.
    Point restingOffset(Point velocity) const;
    Point pageOffset(Point velocity) const;
    Point clampOffset(Point offset) const;

    void startMotion(Motion motion);
    void stopMotion();
    void step();
    void finishMotion();

    Size contentSize_;
    EdgeInsets contentInset_;
    EdgeInsets indicatorInsets_;
    bool showsVerticalIndicator_ = true;
    bool showsHorizontalIndicator_ = true;
    bool scrollEnabled_ = true;
    bool pagingEnabled_ = false;
    bool bounces_ = true;
    bool alwaysBounceVertical_ = false;
    bool alwaysBounceHorizontal_ = false;
    bool scrollsToTop_ = true;
    double decelerationRate_ = kDecelerationRateNormal;

    bool tracking_ = false;
    bool dragging_ = false;
    bool decelerating_ = false;
    bool zooming_ = false;
    bool touchStoppedScrolling_ = false;
    bool scrollingToTop_ = false;
    Point dragStart_; // the offset the drag started from, without rubber band

    double minimumZoomScale_ = 1;
    double maximumZoomScale_ = 1;
    double zoomScale_ = 1;
    double pinchStartScale_ = 1;

    std::weak_ptr<ScrollViewDelegate> delegate_;
    ScrollViewObserverList<Point> offsetObservers_;
    ScrollViewObserverList<Size> sizeObservers_;
    ScrollViewObserverList<Rect> frameObservers_;

    std::shared_ptr<PanGestureRecognizer> pan_;
    std::shared_ptr<PinchGestureRecognizer> pinch_;
    std::unique_ptr<Motion> motion_;
    uint64_t lastMotionId_ = 0;
    std::shared_ptr<DisplayLink> displayLink_;
};

} // namespace ui
