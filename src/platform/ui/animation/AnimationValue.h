#pragma once

#include "platform/ui/image/Color.h"
#include "platform/ui/view/Geometry.h"

#include <variant>

namespace ui {

// A value an animation moves between: a number (opacity, a radius, one
// component of a transform), a point, a size, a rectangle, a transform or a
// colour.
using AnimationValue = std::variant<double, Point, Size, Rect, AffineTransform, Color>;

// The value `progress` of the way from `from` to `to`; progress outside 0...1
// (a spring overshooting) carries on past the ends, except that colour
// components stay within 0...1. Transforms move through their scale,
// rotation and translation rather than their matrix entries, so a turn stays
// a turn. Values of different kinds jump from one to the other halfway.
AnimationValue interpolate(const AnimationValue& from, const AnimationValue& to, double progress);

// A transform taken apart as the platform's key paths name its parts: scale
// (applied first), then rotation, then translation. Shear is not kept.
struct TransformParts {
    double scaleX = 1;
    double scaleY = 1;
    double rotation = 0;
    double translationX = 0;
    double translationY = 0;

    static TransformParts of(const AffineTransform& transform);
    AffineTransform transform() const;
};

} // namespace ui
