/*
 * Copies the drawing values of a view and its layer into a LayerPresentation and lets them be read
 * and written by key path, such as "position.x". A static table pairs each name with a getter and
 * a setter; value() and setValue() look the name up and run the matching function on the object.
 * Small helpers build most entries from member pointers, and the transform entries go through
 * TransformParts. Writes change the copy only, so the view keeps its model values.
 */
#include "platform/ui/view/LayerPresentation.h"

#include "platform/ui/view/View.h"

#include <functional>

namespace ui {

namespace {

using Getter = std::function<AnimationValue(const LayerPresentation&)>;
using Setter = std::function<bool(LayerPresentation&, const AnimationValue&)>;

// One row of the table. `set` returns false and leaves the presentation as it was when the value
// holds the wrong type. `name` is only a view, so it must refer to text that outlives the table,
// as the string literals below do.
struct KeyPath {
    std::string_view name;
    Getter get;
    Setter set;
};

// Stores `value` in `member` when it holds a T.
template <class T, class Member> bool assign(Member& member, const AnimationValue& value) {
    // The type must match exactly: a double offered to a Size member is refused, not converted. T
    // is named apart from Member because the member may be an optional<Color>, which the
    // assignment then fills.
    const T* typed = std::get_if<T>(&value);
    if (!typed)
        return false;
    member = *typed;
    return true;
}

// A key path to a plain member.
template <class T, class Member> KeyPath member(std::string_view name, Member LayerPresentation::*field) {
    // T(...) settles which type the AnimationValue holds, so what the getter returns can be given
    // back to the setter.
    return {name, [field](const LayerPresentation& p) -> AnimationValue { return T(p.*field); },
            [field](LayerPresentation& p, const AnimationValue& v) {
                return assign<T>(p.*field, v);
            }};
}

// A key path to one number inside a member.
template <class Member>
KeyPath component(std::string_view name, Member LayerPresentation::*field, double Member::*part) {
    // Two member pointers in a row: for "position.x" the first picks `position`, the second its
    // `x`. Writing it leaves `y` alone.
    return {name, [field, part](const LayerPresentation& p) -> AnimationValue { return (p.*field).*part; },
            [field, part](LayerPresentation& p, const AnimationValue& v) {
                return assign<double>((p.*field).*part, v);
            }};
}

// A key path to one part of the transform, which is taken apart, changed and
// put back together.
KeyPath transformPart(std::string_view name, std::function<AnimationValue(const TransformParts&)> get,
                      std::function<bool(TransformParts&, const AnimationValue&)> set) {
    return {name, [get](const LayerPresentation& p) { return get(TransformParts::of(p.transform)); },
            [set](LayerPresentation& p, const AnimationValue& v) {
                // The parts come from the transform as it is now, so setting
                // "transform.translation.x" puts the current scale and rotation back with the new
                // offset. A refused value returns before the transform is written.
                TransformParts parts = TransformParts::of(p.transform);
                if (!set(parts, v))
                    return false;
                p.transform = parts.transform();
                return true;
            }};
}

// Two names may share a field: "transform.rotation" and "transform.rotation.z" both read and write
// `rotation`.
KeyPath number(std::string_view name, double TransformParts::*field) {
    return transformPart(
        name, [field](const TransformParts& t) -> AnimationValue { return t.*field; },
        [field](TransformParts& t, const AnimationValue& v) { return assign<double>(t.*field, v); });
}

const std::vector<KeyPath>& keyPaths() {
    // Built once, on the first call, and constant from then on, so the pointers find() hands out
    // stay valid.
    static const std::vector<KeyPath> paths = [] {
        std::vector<KeyPath> list = {
            member<Point>("position", &LayerPresentation::position),
            component("position.x", &LayerPresentation::position, &Point::x),
            component("position.y", &LayerPresentation::position, &Point::y),
            member<Rect>("bounds", &LayerPresentation::bounds),
            {"bounds.origin", [](const LayerPresentation& p) -> AnimationValue { return p.bounds.origin; },
             [](LayerPresentation& p, const AnimationValue& v) {
                 return assign<Point>(p.bounds.origin, v);
             }},
            {"bounds.size", [](const LayerPresentation& p) -> AnimationValue { return p.bounds.size; },
             [](LayerPresentation& p, const AnimationValue& v) {
                 return assign<Size>(p.bounds.size, v);
             }},
            member<double>("opacity", &LayerPresentation::opacity),
            member<AffineTransform>("transform", &LayerPresentation::transform),
            transformPart(
                "transform.scale", [](const TransformParts& t) -> AnimationValue { return t.scaleX; },
                [](TransformParts& t, const AnimationValue& v) {
                    // Writing sets both axes, while reading answers with the x scale alone: with
                    // scales 2 and 3 it reads 2, and writing that back makes both 2.
                    return assign<double>(t.scaleX, v) && assign<double>(t.scaleY, v);
                }),
            number("transform.scale.x", &TransformParts::scaleX),
            number("transform.scale.y", &TransformParts::scaleY),
            number("transform.rotation", &TransformParts::rotation),
            number("transform.rotation.z", &TransformParts::rotation),
            transformPart(
                "transform.translation",
                [](const TransformParts& t) -> AnimationValue {
                    return Size{t.translationX, t.translationY};
                },
                [](TransformParts& t, const AnimationValue& v) {
                    // The offset travels as a Size, width for x and height for y, so a Point is
                    // refused here.
                    const Size* size = std::get_if<Size>(&v);
                    if (!size)
                        return false;
                    t.translationX = size->width;
                    t.translationY = size->height;
                    return true;
                }),
            number("transform.translation.x", &TransformParts::translationX),
            number("transform.translation.y", &TransformParts::translationY),
            {"backgroundColor",
             [](const LayerPresentation& p) -> AnimationValue { return p.backgroundColor.value_or(Color::clear()); },
             [](LayerPresentation& p, const AnimationValue& v) {
                 // Fills the colour even if there was none. A key path cannot empty it again;
                 // clear is the nearest value.
                 return assign<Color>(p.backgroundColor, v);
             }},
            member<double>("cornerRadius", &LayerPresentation::cornerRadius),
            member<double>("borderWidth", &LayerPresentation::borderWidth),
            member<Color>("borderColor", &LayerPresentation::borderColor),
            {"shadowColor",
             [](const LayerPresentation& p) -> AnimationValue { return p.shadowColor.value_or(Color::clear()); },
             [](LayerPresentation& p, const AnimationValue& v) {
                 return assign<Color>(p.shadowColor, v);
             }},
            member<double>("shadowOpacity", &LayerPresentation::shadowOpacity),
            member<Size>("shadowOffset", &LayerPresentation::shadowOffset),
            member<double>("shadowRadius", &LayerPresentation::shadowRadius),
        };
        return list;
    }();
    return paths;
}

const KeyPath* find(std::string_view name) {
    for (const auto& path : keyPaths()) {
        // Names match in full, including case; there is no fallback from an unknown "position.z"
        // to "position".
        if (path.name == name)
            return &path;
    }
    return nullptr;
}

} // namespace

LayerPresentation LayerPresentation::of(const View& view) {
    const Layer& layer = view.layer();
    LayerPresentation p;
    // Centre, bounds and transform are copied rather than the frame, which frame() works out from
    // them and which therefore follows any change made by key path.
    p.position = view.center();
    p.bounds = view.bounds();
    p.transform = view.transform();
    p.opacity = view.alpha();
    p.backgroundColor = view.backgroundColor();
    p.cornerRadius = layer.cornerRadius();
    p.borderWidth = layer.borderWidth();
    p.borderColor = layer.borderColor();
    p.shadowColor = layer.shadowColor();
    p.shadowOpacity = layer.shadowOpacity();
    p.shadowOffset = layer.shadowOffset();
    p.shadowRadius = layer.shadowRadius();
    return p;
}

Rect LayerPresentation::frame() const {
    // Centred on zero, so that the transform turns and scales about the middle; the position is
    // added afterwards. Bounds of 100 × 40 at position (60, 50) give {{10, 30}, {100, 40}}, and
    // with a scale of 2 {{-40, 10}, {200, 80}}. The origin of the bounds plays no part.
    Rect local(-bounds.width() / 2, -bounds.height() / 2, bounds.width(), bounds.height());
    return transform.apply(local).offsetBy(position.x, position.y);
}

std::optional<AnimationValue> LayerPresentation::value(std::string_view keyPath) const {
    const KeyPath* path = find(keyPath);
    if (!path)
        return std::nullopt;
    return path->get(*this);
}

bool LayerPresentation::setValue(std::string_view keyPath, const AnimationValue& value) {
    const KeyPath* path = find(keyPath);
    // False covers both an unknown name and a value of the wrong type; neither changes anything.
    return path && path->set(*this, value);
}

} // namespace ui
