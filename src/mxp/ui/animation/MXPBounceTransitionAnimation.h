#pragma once

#include "mxp/ui/animation/MXPBaseTransitionAnimation.h"

#include "platform/ui/view/Geometry.h"

// The coming screen springs in from one edge of the screen over the leaving
// one, at 500 points a second with a lively bounce.
class MXPBounceTransitionAnimation : public MXPBaseTransitionAnimation {
public:
    // The edge it comes in from.
    enum Direction : long { Top = 0, Left = 1, Bottom = 2, Right = 3 };

    static constexpr double kSpeed = 500; // points a second
    static constexpr double kDampingRatio = 0.12;
    static constexpr double kInitialVelocity = 0.4;

    static std::shared_ptr<MXPBounceTransitionAnimation> create();
    static std::shared_ptr<MXPBounceTransitionAnimation> create(long direction);

    long direction() const { return direction_; }
    void setDirection(long direction) { direction_ = direction; }

    // The main screen's bounds moved off the screen towards the edge; the
    // zero rectangle for an unknown direction.
    ui::Rect startFrame() const;
    // The distance the screen moves over kSpeed: 2.048 s across a screen
    // 1,024 points wide; no time for an unknown direction.
    double springDuration() const;

    using MXPBaseTransitionAnimation::animateTransition;
    // Adds the coming view to the container and completes the context when
    // the spring has settled (not completed after a cancel, which takes the
    // coming view away again).
    void animateTransition(ui::TransitionContext& context, const std::shared_ptr<ui::ViewController>& fromVC,
                           const std::shared_ptr<ui::ViewController>& toVC, const std::shared_ptr<ui::View>& fromView,
                           const std::shared_ptr<ui::View>& toView) override;

protected:
    MXPBounceTransitionAnimation() = default;

private:
    long direction_ = Top;
};
