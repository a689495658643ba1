#include "platform/ui/lists/ScrollView.h"

#include "platform/base/RunLoop.h"
#include "platform/ui/view/PanGestureRecognizer.h"
#include "platform/ui/view/Screen.h"
#include "platform/ui/lists/ScrollViewMotion.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// How stiff the rubber band is beyond an edge: the content follows a finger
// that pulls x points past it by (1 − 1 / (x·c / d + 1))·d, d being the
// view's length on that axis.
constexpr double kRubberBandStiffness = 0.55;
// Above this speed (points per second) a release with paging turns to the
// page the finger was heading for rather than the nearest one.
constexpr double kPagingFlickSpeed = 200;

double rubberBand(double distance, double dimension) {
    if (dimension <= 0)
        return 0;
    return (1 - 1 / (distance * kRubberBandStiffness / dimension + 1)) * dimension;
}

// The finger distance that stretched the band to `stretched`.
double rubberBandInverse(double stretched, double dimension) {
    if (dimension <= 0)
        return 0;
    stretched = std::min(stretched, dimension * 0.99);
    return dimension / kRubberBandStiffness * stretched / (dimension - stretched);
}

double roundToPixel(double value) {
    double scale = Screen::main().scale();
    return std::round(value * scale) / scale;
}

} // namespace

// The view's pan: it also reports the finger coming down (which catches
// moving content) and the end of the touches.
class ScrollView::Pan : public PanGestureRecognizer {
public:
    explicit Pan(std::weak_ptr<ScrollView> scrollView) : scrollView_(std::move(scrollView)) {}

protected:
    void touchesBegan(const Touches& touches, const Event& event) override {
        if (auto view = scrollView_.lock())
            view->touchDown();
        PanGestureRecognizer::touchesBegan(touches, event);
    }
    void reset() override {
        PanGestureRecognizer::reset();
        if (auto view = scrollView_.lock())
            view->touchesGone();
    }

private:
    std::weak_ptr<ScrollView> scrollView_;
};

void ScrollView::installGestureRecognizers() {
    auto self = std::static_pointer_cast<ScrollView>(sharedView());
    std::weak_ptr<ScrollView> weak = self;
    pan_ = std::make_shared<Pan>(weak);
    pan_->addTarget(weak, [weak](GestureRecognizer& recognizer) {
        if (auto view = weak.lock())
            view->handlePan(static_cast<PanGestureRecognizer&>(recognizer));
    });
    pan_->setEnabled(scrollEnabled_);
    addGestureRecognizer(pan_);
}

void ScrollView::setScrollEnabled(bool enabled) {
    scrollEnabled_ = enabled;
    if (pan_)
        pan_->setEnabled(enabled);
}

bool ScrollView::gestureRecognizerShouldBegin(GestureRecognizer& recognizer) {
    if (&recognizer != pan_.get())
        return View::gestureRecognizerShouldBegin(recognizer);
    // A drag across an axis the content cannot move along is left to others
    // (a swipe on a row, an enclosing scroll view).
    Point moved = pan_->translationInView(this);
    bool vertical = std::fabs(moved.y) >= std::fabs(moved.x);
    return vertical ? canScrollVertically() : canScrollHorizontally();
}

void ScrollView::touchDown() {
    if (tracking_)
        return;
    tracking_ = true;
    touchStoppedScrolling_ = motion_ != nullptr;
    stopMotion();
}

void ScrollView::handlePan(PanGestureRecognizer& pan) {
    auto protector = sharedView();
    switch (pan.state()) {
    case GestureRecognizerState::Began:
        beginDragging();
        dragTo(pan.translationInView(this));
        break;
    case GestureRecognizerState::Changed:
        dragTo(pan.translationInView(this));
        break;
    case GestureRecognizerState::Ended:
        endDragging(pan.velocityInView(this));
        break;
    case GestureRecognizerState::Cancelled:
        endDragging({});
        break;
    default:
        break;
    }
}

void ScrollView::beginDragging() {
    stopMotion();
    // Content caught beyond an edge continues from where the band would have
    // put the finger.
    Point offset = contentOffset();
    Point minimum = minimumContentOffset();
    Point maximum = maximumContentOffset();
    auto unstretch = [](double value, double low, double high, double dimension) {
        if (value < low)
            return low - rubberBandInverse(low - value, dimension);
        if (value > high)
            return high + rubberBandInverse(value - high, dimension);
        return value;
    };
    dragStart_ = {unstretch(offset.x, minimum.x, maximum.x, bounds().width()),
                  unstretch(offset.y, minimum.y, maximum.y, bounds().height())};
    dragging_ = true;
    base::RunLoop::main().enterTracking();
    if (auto delegate = delegate_.lock())
        delegate->willBeginDragging(*this);
}

void ScrollView::dragTo(Point translation) {
    if (!dragging_)
        return;
    Point minimum = minimumContentOffset();
    Point maximum = maximumContentOffset();
    auto stretch = [this](double value, double low, double high, double dimension) {
        if (value < low)
            return bounces_ ? low - rubberBand(low - value, dimension) : low;
        if (value > high)
            return bounces_ ? high + rubberBand(value - high, dimension) : high;
        return value;
    };
    Point offset = contentOffset();
    if (canScrollHorizontally())
        offset.x = stretch(dragStart_.x - translation.x, minimum.x, maximum.x, bounds().width());
    if (canScrollVertically())
        offset.y = stretch(dragStart_.y - translation.y, minimum.y, maximum.y, bounds().height());
    applyContentOffset(offset);
}

void ScrollView::endDragging(Point fingerVelocity) {
    if (!dragging_)
        return;
    Point velocity{canScrollHorizontally() ? -fingerVelocity.x : 0, canScrollVertically() ? -fingerVelocity.y : 0};
    Point target = pagingEnabled_ ? pageOffset(velocity) : restingOffset(velocity);
    auto delegate = delegate_.lock();
    if (delegate)
        delegate->willEndDragging(*this, Point{velocity.x / 1000, velocity.y / 1000}, target);
    dragging_ = false;
    base::RunLoop::main().exitTracking();

    Point current = contentOffset();
    Point nearest = clampOffset(current);
    auto axis = [&](double position, double resting, double allowed) {
        Motion::Axis a{position, resting};
        a.springsBack = position != allowed && resting == allowed;
        a.timeConstant =
            a.springsBack || pagingEnabled_ ? kSettleTimeConstant : 1 / (1000 * -std::log(decelerationRate_));
        return a;
    };
    Motion motion;
    motion.kind = Motion::Kind::Deceleration;
    motion.x = axis(current.x, target.x, nearest.x);
    motion.y = axis(current.y, target.y, nearest.y);
    bool moves = std::fabs(target.x - current.x) >= kRestDistance || std::fabs(target.y - current.y) >= kRestDistance;
    if (delegate)
        delegate->didEndDragging(*this, moves);
    if (!moves)
        return;
    startMotion(motion);
    if (delegate)
        delegate->willBeginDecelerating(*this);
}

Point ScrollView::restingOffset(Point velocity) const {
    Point current = contentOffset();
    Point nearest = clampOffset(current);
    // Content beyond an edge springs back; otherwise it glides on by the
    // distance the deceleration covers, v / (1000 · −ln rate).
    if (nearest != current)
        return nearest;
    double glide = 1 / (1000 * -std::log(decelerationRate_));
    Point natural = clampOffset({current.x + velocity.x * glide, current.y + velocity.y * glide});
    return {roundToPixel(natural.x), roundToPixel(natural.y)};
}

Point ScrollView::pageOffset(Point velocity) const {
    auto axis = [](double position, double start, double speed, double page) {
        if (page <= 0)
            return position;
        double index = position / page;
        double chosen = speed > kPagingFlickSpeed    ? std::ceil(index)
                        : speed < -kPagingFlickSpeed ? std::floor(index)
                                                     : std::round(index);
        // One page per flick at most.
        double startIndex = std::round(start / page);
        chosen = std::clamp(chosen, startIndex - 1, startIndex + 1);
        return chosen * page;
    };
    Point current = contentOffset();
    Point offset{axis(current.x, dragStart_.x, velocity.x, bounds().width()),
                 axis(current.y, dragStart_.y, velocity.y, bounds().height())};
    return clampOffset(offset);
}

} // namespace ui
