#pragma once

#include "platform/ui/view/GestureRecognizer.h"

#include <functional>
#include <memory>

namespace ui {

// Two fingers moving apart or together. It begins once their distance has
// changed by kHysteresis points; the scale is the distance over the distance
// when they came down.
class PinchGestureRecognizer : public GestureRecognizer {
public:
    using PinchAction = std::function<void(PinchGestureRecognizer&)>;

    static constexpr double kHysteresis = 5;

    static std::shared_ptr<PinchGestureRecognizer> create(PinchAction action = {});
    static std::shared_ptr<PinchGestureRecognizer> create(const std::weak_ptr<void>& owner, PinchAction action);

    double scale() const { return scale_; }
    // Later changes multiply from this value.
    void setScale(double scale);
    // Scale per second, from the last movement.
    double velocity() const { return velocity_; }

protected:
    PinchGestureRecognizer() = default;

    void touchesBegan(const Touches& touches, const Event& event) override;
    void touchesMoved(const Touches& touches, const Event& event) override;
    void touchesEnded(const Touches& touches, const Event& event) override;
    void reset() override;

private:
    double fingerDistance() const;

    double initialDistance_ = 0;
    double baseScale_ = 1;
    double scale_ = 1;
    double velocity_ = 0;
    double lastTime_ = 0;
};

} // namespace ui
