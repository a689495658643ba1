#pragma once

#include "platform/ui/view/GestureRecognizer.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace ui {

// Directions a swipe may take (bits, as the platform numbers them).
using SwipeDirections = uint32_t;
struct SwipeDirection {
    static constexpr SwipeDirections Right = 1u << 0;
    static constexpr SwipeDirections Left = 1u << 1;
    static constexpr SwipeDirections Up = 1u << 2;
    static constexpr SwipeDirections Down = 1u << 3;
};

// A stroke in one of the allowed directions. It is recognised once the
// fingers have moved `threshold` points along an allowed direction while
// moving less across it than along it; a stroke that reaches the threshold
// in any other direction, or lifts before, fails.
class SwipeGestureRecognizer : public GestureRecognizer {
public:
    using SwipeAction = std::function<void(SwipeGestureRecognizer&)>;

    static std::shared_ptr<SwipeGestureRecognizer> create(SwipeAction action = {});
    static std::shared_ptr<SwipeGestureRecognizer> create(const std::weak_ptr<void>& owner, SwipeAction action);

    SwipeDirections direction() const { return direction_; }
    void setDirection(SwipeDirections direction) { direction_ = direction; }
    double threshold() const { return threshold_; }
    void setThreshold(double points) { threshold_ = points; }
    int numberOfTouchesRequired() const { return touchesRequired_; }
    void setNumberOfTouchesRequired(int touches) { touchesRequired_ = touches < 1 ? 1 : touches; }

protected:
    SwipeGestureRecognizer() = default;

    void touchesBegan(const Touches& touches, const Event& event) override;
    void touchesMoved(const Touches& touches, const Event& event) override;
    void touchesEnded(const Touches& touches, const Event& event) override;
    void reset() override;

private:
    SwipeDirections direction_ = SwipeDirection::Right;
    double threshold_ = 50;
    int touchesRequired_ = 1;
    Point start_; // window coordinates
};

} // namespace ui
