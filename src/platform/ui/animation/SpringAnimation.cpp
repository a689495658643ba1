/*
 * Simulates a spring once into a table of progress values, one per 1/60 s, and reads both the
 * duration and the eased progress from it. The table is built on first use and dropped when the
 * parameters or the initial velocity change. animateFrame() puts such springs on a view's position
 * and bounds and reports when both are done.
 */
#include "platform/ui/animation/SpringAnimation.h"

#include "platform/ui/animation/AnimationCompletionGroup.h"
#include "platform/ui/view/LayerPresentation.h"
#include "platform/ui/view/View.h"
#include "platform/ui/animation/ViewAnimation.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// Integration steps within one step of the path, for accuracy.
constexpr int kSubsteps = 16;

} // namespace

std::shared_ptr<SpringAnimation> SpringAnimation::create(std::string keyPath, Parameters parameters) {
    return std::shared_ptr<SpringAnimation>(new SpringAnimation(std::move(keyPath), parameters));
}

void SpringAnimation::setParameters(const Parameters& parameters) {
    parameters_ = parameters;
    path_.clear();
}

void SpringAnimation::setInitialVelocity(double velocity) {
    velocity_ = velocity;
    path_.clear();
}

const std::vector<double>& SpringAnimation::path() const {
    if (!path_.empty())
        return path_;
    // Speed sets the natural frequency of a unit mass, bounciness its
    // damping ratio (1 down to 0.1); a heavier mass then rings slower and
    // longer on the same spring.
    double speed = std::clamp(parameters_.speed, 0.0, 20.0);
    double bounciness = std::clamp(parameters_.bounciness, 0.0, 20.0);
    // The lower bound keeps the division by mass below finite.
    double mass = std::max(parameters_.mass, 0.01);
    double stiffness = (4 + speed) * (4 + speed);
    // The defaults, speed 12 and bounciness 4, give stiffness 256, damping ratio 0.82 and damping
    // 26.24.
    double damping = 2 * (1 - 0.9 * bounciness / 20) * std::sqrt(stiffness);

    double dt = 1 / (kStepsPerSecond * kSubsteps);
    double x = 0, v = velocity_;
    // At most 600 steps: 0, up to 599 computed values and the closing 1 make 601 entries, or 10 s.
    int maxSteps = static_cast<int>(kMaxDuration * kStepsPerSecond);
    path_.push_back(0);
    for (int step = 1; step < maxSteps; ++step) {
        for (int i = 0; i < kSubsteps; ++i) {
            double acceleration = (-stiffness * (x - 1) - damping * v) / mass;
            // Speed is updated before position, and the position uses the new speed; this order
            // keeps the oscillation from gaining energy.
            v += acceleration * dt;
            x += v * dt;
        }
        // Both tests are needed: a swinging spring passes through its target at high speed.
        if (std::fabs(1 - x) < kRestDistance && std::fabs(v) < kRestSpeed)
            break;
        path_.push_back(x);
    }
    // Ends exactly on the target, and leaves at least two entries even if the spring settles in
    // the first step.
    path_.push_back(1);
    return path_;
}

double SpringAnimation::effectiveDuration() const {
    return static_cast<double>(path().size() - 1) / kStepsPerSecond;
}

double SpringAnimation::easedProgress(double time) const {
    const auto& steps = path();
    // At 0.025 s the position is 1.5, halfway between entries 1 and 2.
    double position = std::max(time, 0.0) * kStepsPerSecond;
    auto index = static_cast<size_t>(std::floor(position));
    if (index + 1 >= steps.size())
        return 1;
    double fraction = position - static_cast<double>(index);
    return steps[index] + (steps[index + 1] - steps[index]) * fraction;
}

void SpringAnimation::animateFrame(const std::shared_ptr<View>& view, const Rect& frame, const Parameters& parameters,
                                   std::function<void(bool)> completion) {
    auto group = AnimationCompletionGroup::create(std::move(completion));
    if (view) {
        Layer& layer = view->layer();
        // Read before the frame changes, so the spring starts from what is on screen, even in the
        // middle of another animation.
        LayerPresentation shown = layer.presentation();
        ViewAnimation::performWithoutAnimation([&] { view->setFrame(frame); });
        LayerPresentation target = LayerPresentation::of(*view);
        for (const char* keyPath : {"position", "bounds"}) {
            auto from = shown.value(keyPath);
            auto to = target.value(keyPath);
            // Unchanged and not moving: nothing to wait for.
            if (from == to && !layer.animationForKey(keyPath))
                continue;
            auto spring = create(keyPath, parameters);
            spring->setFromValue(from);
            spring->setToValue(to);
            // Counted before the animation is added, so its stop handler cannot report ahead of
            // the expectation.
            group->expect();
            spring->setDidStopHandler([group](bool finished) { group->done(finished); });
            // The key path doubles as the key, so a later call replaces this spring. The new one
            // starts with no velocity of its own.
            layer.addAnimation(spring, keyPath);
        }
    }
    group->close();
}

} // namespace ui
