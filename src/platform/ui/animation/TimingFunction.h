#pragma once

namespace ui {

// How an animation's progress through its duration (0...1) maps to the
// progress of its value. Cubic Bézier curves from (0, 0) to (1, 1) with the
// platform's named presets, or a damped spring that may overshoot 1 before
// settling on it.
class TimingFunction {
public:
    static TimingFunction linear();
    static TimingFunction easeIn();
    static TimingFunction easeOut();
    static TimingFunction easeInEaseOut();
    // The curve of layer animations that ask for the default.
    static TimingFunction systemDefault();
    // Control points; x values are clamped to 0...1.
    static TimingFunction bezier(double x1, double y1, double x2, double y2);
    // A spring with `dampingRatio` (1 settles without overshoot, smaller
    // values bounce) that has come to rest when `duration` seconds are over;
    // `initialVelocity` is in whole distances per second.
    static TimingFunction spring(double dampingRatio, double initialVelocity, double duration);

    // Exact at 0 and 1; in between a spring may leave 0...1.
    double apply(double progress) const;

    bool operator==(const TimingFunction&) const = default;

private:
    enum class Kind { Bezier, Spring };
    TimingFunction(Kind kind, double p1, double p2, double p3, double p4)
        : kind_(kind), p1_(p1), p2_(p2), p3_(p3), p4_(p4) {}

    double bezierAt(double x) const;
    double springAt(double t) const;

    Kind kind_;
    // Bézier: x1, y1, x2, y2. Spring: damping ratio, angular frequency and
    // initial velocity in units of the duration, unused.
    double p1_, p2_, p3_, p4_;
};

} // namespace ui
