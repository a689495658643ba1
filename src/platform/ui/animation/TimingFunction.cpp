#include "platform/ui/animation/TimingFunction.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// ln(1000): an underdamped spring whose envelope e^(-ζωt) has fallen to one
// thousandth at the end of its duration.
constexpr double kSettledDecay = 6.907755278982137;
// The angular frequency at which a critically damped spring, (1 + ωt)e^(-ωt),
// is within one thousandth of rest at the end of its duration.
constexpr double kCriticalFrequency = 9.233413476;
constexpr double kMinimumDamping = 0.01;

// One coordinate of a cubic Bézier from 0 to 1 with inner control values
// `p1` and `p2`, at parameter `t`.
double bezierCoordinate(double p1, double p2, double t) {
    double u = 1 - t;
    return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
}

double bezierSlope(double p1, double p2, double t) {
    double u = 1 - t;
    return 3 * u * u * p1 + 6 * u * t * (p2 - p1) + 3 * t * t * (1 - p2);
}

} // namespace

TimingFunction TimingFunction::linear() {
    return bezier(0, 0, 1, 1);
}
TimingFunction TimingFunction::easeIn() {
    return bezier(0.42, 0, 1, 1);
}
TimingFunction TimingFunction::easeOut() {
    return bezier(0, 0, 0.58, 1);
}
TimingFunction TimingFunction::easeInEaseOut() {
    return bezier(0.42, 0, 0.58, 1);
}
TimingFunction TimingFunction::systemDefault() {
    return bezier(0.25, 0.1, 0.25, 1);
}

TimingFunction TimingFunction::bezier(double x1, double y1, double x2, double y2) {
    return TimingFunction(Kind::Bezier, std::clamp(x1, 0.0, 1.0), y1, std::clamp(x2, 0.0, 1.0), y2);
}

TimingFunction TimingFunction::spring(double dampingRatio, double initialVelocity, double duration) {
    double damping = std::max(dampingRatio, kMinimumDamping);
    double omega = damping < 1 ? kSettledDecay / damping : kCriticalFrequency;
    // Time runs in units of the duration, so the velocity is scaled with it.
    return TimingFunction(Kind::Spring, std::min(damping, 1.0), omega, initialVelocity * std::max(duration, 0.0), 0);
}

double TimingFunction::apply(double progress) const {
    if (progress <= 0)
        return 0;
    if (progress >= 1)
        return 1;
    return kind_ == Kind::Bezier ? bezierAt(progress) : springAt(progress);
}

double TimingFunction::bezierAt(double x) const {
    if (p1_ == p2_ && p3_ == p4_)
        return x; // the straight line
    // Newton's method from x itself, falling back to bisection where the
    // slope is too flat to trust.
    double t = x;
    for (int i = 0; i < 8; ++i) {
        double error = bezierCoordinate(p1_, p3_, t) - x;
        if (std::fabs(error) < 1e-9)
            return bezierCoordinate(p2_, p4_, t);
        double slope = bezierSlope(p1_, p3_, t);
        if (std::fabs(slope) < 1e-6)
            break;
        t -= error / slope;
    }
    double low = 0, high = 1;
    t = x;
    for (int i = 0; i < 60; ++i) {
        double value = bezierCoordinate(p1_, p3_, t);
        if (std::fabs(value - x) < 1e-9)
            break;
        (value < x ? low : high) = t;
        t = (low + high) / 2;
    }
    return bezierCoordinate(p2_, p4_, t);
}

double TimingFunction::springAt(double t) const {
    // The distance still to go, y = 1 - x, with y(0) = 1 and y'(0) = -v.
    double zeta = p1_, omega = p2_, velocity = p3_;
    double remaining;
    if (zeta < 1) {
        double damped = omega * std::sqrt(1 - zeta * zeta);
        double sine = (zeta * omega - velocity) / damped;
        remaining = std::exp(-zeta * omega * t) * (std::cos(damped * t) + sine * std::sin(damped * t));
    } else {
        remaining = std::exp(-omega * t) * (1 + (omega - velocity) * t);
    }
    return 1 - remaining;
}

} // namespace ui
