/*
 * Turns the movement of the fingers' common location into a translation and a velocity. The touch
 * handlers keep start_, last_ and velocity_ in window coordinates, and the getters convert to a
 * view only when asked, so one drag can be read in several views. The translation is not stored:
 * it is the present location minus start_, and setTranslation() and added fingers therefore work
 * by moving start_.
 */
#include "platform/ui/view/PanGestureRecognizer.h"

#include "platform/ui/view/Event.h"
#include "platform/ui/view/Window.h"

#include <cmath>

namespace ui {

std::shared_ptr<PanGestureRecognizer> PanGestureRecognizer::create(PanAction action) {
    return withAction(std::shared_ptr<PanGestureRecognizer>(new PanGestureRecognizer), nullptr, std::move(action));
}

std::shared_ptr<PanGestureRecognizer> PanGestureRecognizer::create(const std::weak_ptr<void>& owner, PanAction action) {
    return withAction(std::shared_ptr<PanGestureRecognizer>(new PanGestureRecognizer), &owner, std::move(action));
}

Point PanGestureRecognizer::vectorInView(Point vector, Point at, const View* view) const {
    if (!view)
        return vector;
    auto mine = this->view();
    auto window = mine ? mine->window() : nullptr;
    // A vector cannot be converted as a point, because the view's offset would be added to it.
    // Converting both ends and subtracting cancels the offset and keeps the view's scale and
    // rotation.
    Point from = view->convertPointFromView(at, window.get());
    Point to = view->convertPointFromView(Point{at.x + vector.x, at.y + vector.y}, window.get());
    return {to.x - from.x, to.y - from.y};
}

Point PanGestureRecognizer::translationInView(const View* view) const {
    Point now = locationInView(nullptr);
    return vectorInView(Point{now.x - start_.x, now.y - start_.y}, start_, view);
}

void PanGestureRecognizer::setTranslation(Point translation, const View* view) {
    // Moves the starting point so that the translation reads as given.
    Point now = locationInView(nullptr);
    if (!view) {
        // With the fingers at (120, 50), a translation of (20, 0) puts start_ at (100, 50), and
        // (0, 0) puts it right under the fingers.
        start_ = Point{now.x - translation.x, now.y - translation.y};
        return;
    }
    auto mine = this->view();
    auto window = mine ? mine->window() : nullptr;
    Point nowInView = view->convertPointFromView(now, window.get());
    // The subtraction is done in the view's coordinates, then the result goes back to the
    // window's, in which start_ is kept.
    start_ = view->convertPointToView(Point{nowInView.x - translation.x, nowInView.y - translation.y}, window.get());
}

Point PanGestureRecognizer::velocityInView(const View* view) const {
    return vectorInView(velocity_, last_, view);
}

bool PanGestureRecognizer::fingerCountFits() const {
    return touches().size() >= minimumTouches_ && touches().size() <= maximumTouches_;
}

void PanGestureRecognizer::touchesBegan(const Touches&, const Event& event) {
    Point centroid = locationInView(nullptr);
    if (state() == State::Possible && touches().size() == 1) {
        start_ = centroid;
    } else {
        // Another finger moves the centroid; keep the translation steady.
        start_ = Point{start_.x + centroid.x - last_.x, start_.y + centroid.y - last_.y};
    }
    last_ = centroid;
    lastTime_ = event.timestamp();
}

void PanGestureRecognizer::touchesMoved(const Touches&, const Event& event) {
    Point centroid = locationInView(nullptr);
    double elapsed = event.timestamp() - lastTime_;
    // Two events with the same timestamp would divide by zero, so the earlier velocity is kept.
    if (elapsed > 0)
        velocity_ = Point{(centroid.x - last_.x) / elapsed, (centroid.y - last_.y) / elapsed};
    last_ = centroid;
    lastTime_ = event.timestamp();
    if (state() == State::Possible) {
        double moved = std::hypot(centroid.x - start_.x, centroid.y - start_.y);
        // The finger count is tested only here: a wrong count leaves the state Possible, and a pan
        // under way is not stopped by extra fingers.
        if (moved >= kHysteresis && fingerCountFits())
            setState(State::Began);
        return;
    }
    if (isUnderWay(state()))
        setState(State::Changed);
}

void PanGestureRecognizer::touchesEnded(const Touches& ended, const Event&) {
    // touches() still includes the lifting fingers, so they are taken off. With a minimum of 2,
    // lifting one of three fingers lets the pan go on.
    size_t remaining = touches().size() - ended.size();
    if (remaining >= minimumTouches_)
        return;
    if (isUnderWay(state()))
        setState(State::Ended);
    else if (state() == State::Possible)
        setState(State::Failed);
}

void PanGestureRecognizer::reset() {
    start_ = last_ = velocity_ = Point{};
    lastTime_ = 0;
}

} // namespace ui
