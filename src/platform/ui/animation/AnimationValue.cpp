/*
 * Blends two animation values of the same kind by reducing each to its numbers and mixing those
 * linearly. interpolate() picks the mix() overload from the kind held in the variant. Transforms
 * take a detour: TransformParts::of() splits both ends, the parts are mixed, and transform()
 * builds the matrix again.
 */
#include "platform/ui/animation/AnimationValue.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace ui {

namespace {

double mix(double from, double to, double progress) {
    // Progress is not clamped: from 10 to 20 at 1.2 gives 22.
    return from + (to - from) * progress;
}

Point mix(Point from, Point to, double progress) {
    return {mix(from.x, to.x, progress), mix(from.y, to.y, progress)};
}

Size mix(Size from, Size to, double progress) {
    return {mix(from.width, to.width, progress), mix(from.height, to.height, progress)};
}

Rect mix(const Rect& from, const Rect& to, double progress) {
    return {mix(from.origin, to.origin, progress), mix(from.size, to.size, progress)};
}

Color mix(const Color& from, const Color& to, double progress) {
    auto component = [progress](double a, double b) {
        return std::clamp(mix(a, b, progress), 0.0, 1.0);
    };
    return {component(from.red, to.red), component(from.green, to.green), component(from.blue, to.blue),
            component(from.alpha, to.alpha)};
}

AffineTransform mix(const AffineTransform& from, const AffineTransform& to, double progress) {
    TransformParts a = TransformParts::of(from);
    TransformParts b = TransformParts::of(to);
    TransformParts parts{mix(a.scaleX, b.scaleX, progress), mix(a.scaleY, b.scaleY, progress),
                         mix(a.rotation, b.rotation, progress), mix(a.translationX, b.translationX, progress),
                         mix(a.translationY, b.translationY, progress)};
    return parts.transform();
}

} // namespace

AnimationValue interpolate(const AnimationValue& from, const AnimationValue& to, double progress) {
    if (from.index() != to.index())
        return progress < 0.5 ? from : to;
    return std::visit(
        [&](const auto& start) -> AnimationValue {
            using T = std::decay_t<decltype(start)>;
            // std::get cannot throw here, since both values were found to hold the same kind.
            return mix(start, std::get<T>(to), progress);
        },
        from);
}

TransformParts TransformParts::of(const AffineTransform& t) {
    TransformParts parts;
    parts.scaleX = std::hypot(t.a, t.b);
    // With a zero x scale the first row has no direction to read an angle from, and scaleY could
    // not be divided by it, so the rotation is taken as 0.
    parts.rotation = parts.scaleX == 0 ? 0 : std::atan2(t.b, t.a);
    // The determinant carries the sign, so a mirrored transform gets a negative scaleY while
    // scaleX stays positive. Flipping x alone (a = -1, d = 1) comes out as scaleX 1, scaleY -1 and
    // a half turn.
    parts.scaleY = parts.scaleX == 0 ? std::hypot(t.c, t.d) : (t.a * t.d - t.b * t.c) / parts.scaleX;
    parts.translationX = t.tx;
    parts.translationY = t.ty;
    return parts;
}

AffineTransform TransformParts::transform() const {
    return AffineTransform::scale(scaleX, scaleY)
        .concat(AffineTransform::rotation(rotation))
        .concat(AffineTransform::translation(translationX, translationY));
}

} // namespace ui
