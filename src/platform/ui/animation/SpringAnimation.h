#pragma once

#include "platform/ui/animation/BasicAnimation.h"
#include "platform/ui/view/Geometry.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

class View;

// How a spring moves; see SpringAnimation.
struct SpringParameters {
    double bounciness = 4;
    double speed = 12;
    double mass = 1;
};

// A spring moving one key path to its to value: a mass on a spring with a
// damper, stepped at a fixed 60 steps per second so the motion and its end
// are the same on every run. It lasts until it has settled, whatever the
// duration says; the timing function is not used.
//
// Bounciness (0 ... 20) sets how far it overshoots and swings (0 not at
// all), speed (0 ... 20) how stiff the spring is, mass how heavy the load
// (heavier: slower and swinging longer). It has settled when it is within
// kRestDistance of the distance from its target and moving slower than
// kRestSpeed distances per second, or after kMaxDuration.
class SpringAnimation : public BasicAnimation {
public:
    static constexpr double kStepsPerSecond = 60;
    static constexpr double kRestDistance = 1e-4;
    static constexpr double kRestSpeed = 1e-3;
    static constexpr double kMaxDuration = 10;

    using Parameters = SpringParameters;

    static std::shared_ptr<SpringAnimation> create(std::string keyPath, Parameters parameters = {});

    const Parameters& parameters() const { return parameters_; }
    void setParameters(const Parameters& parameters);
    // Distances per second at the start.
    double initialVelocity() const { return velocity_; }
    void setInitialVelocity(double velocity);

    // The time to settle: a whole number of steps.
    double effectiveDuration() const override;

    // Moves `view` to `frame` the way the system's pop-up animations do: the
    // frame is the new one at once, and the layer springs there from where
    // it is shown now. The completion runs once both position and bounds
    // have settled (finished), or when either is replaced first (not).
    static void animateFrame(const std::shared_ptr<View>& view, const Rect& frame, const Parameters& parameters,
                             std::function<void(bool finished)> completion = {});

protected:
    SpringAnimation(std::string keyPath, Parameters parameters)
        : BasicAnimation(std::move(keyPath)), parameters_(parameters) {}

    double easedProgress(double time) const override;

private:
    // The progress after each step, from 0 to the settled 1.
    const std::vector<double>& path() const;

    Parameters parameters_;
    double velocity_ = 0;
    mutable std::vector<double> path_;
};

} // namespace ui
