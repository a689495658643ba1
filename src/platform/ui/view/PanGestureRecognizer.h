#pragma once

#include "platform/ui/view/GestureRecognizer.h"

#include <cstddef>
#include <functional>
#include <memory>

namespace ui {

// Fingers dragged across the view. It begins once they have moved
// kHysteresis points from where they came down; the translation counts from
// there (so it already holds that first movement when the gesture begins).
class PanGestureRecognizer : public GestureRecognizer {
public:
    using PanAction = std::function<void(PanGestureRecognizer&)>;

    static constexpr double kHysteresis = 10;

    static std::shared_ptr<PanGestureRecognizer> create(PanAction action = {});
    static std::shared_ptr<PanGestureRecognizer> create(const std::weak_ptr<void>& owner, PanAction action);

    size_t minimumNumberOfTouches() const { return minimumTouches_; }
    void setMinimumNumberOfTouches(size_t touches) { minimumTouches_ = touches < 1 ? 1 : touches; }
    size_t maximumNumberOfTouches() const { return maximumTouches_; }
    void setMaximumNumberOfTouches(size_t touches) { maximumTouches_ = touches; }

    // In the coordinates of `view` (null: the window).
    Point translationInView(const View* view) const;
    void setTranslation(Point translation, const View* view);
    // Points per second, from the last movement.
    Point velocityInView(const View* view) const;

protected:
    PanGestureRecognizer() = default;

    void touchesBegan(const Touches& touches, const Event& event) override;
    void touchesMoved(const Touches& touches, const Event& event) override;
    void touchesEnded(const Touches& touches, const Event& event) override;
    void reset() override;

private:
    // A vector given in window coordinates, as seen in `view`.
    Point vectorInView(Point vector, Point at, const View* view) const;
    bool fingerCountFits() const;

    size_t minimumTouches_ = 1;
    size_t maximumTouches_ = static_cast<size_t>(-1);
    Point start_; // window coordinates; moved by setTranslation
    Point last_;  // window coordinates
    double lastTime_ = 0;
    Point velocity_; // window points per second
};

} // namespace ui
