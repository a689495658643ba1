#pragma once

#include "platform/ui/animation/AnimationValue.h"
#include "platform/ui/image/Color.h"
#include "platform/ui/view/Geometry.h"

#include <optional>
#include <string>
#include <string_view>

namespace ui {

class View;

// What a layer looks like at one moment: its model values with the running
// animations applied. Views keep only model values (what was last set);
// Layer::presentation() answers this for the present time, so that whoever
// draws can show an animation under way.
//
// Values are reached by the platform's key paths: "position", "position.x",
// "position.y", "bounds", "bounds.origin", "bounds.size", "opacity",
// "transform", "transform.scale", "transform.scale.x", "transform.scale.y",
// "transform.rotation" (also "transform.rotation.z"), "transform.translation",
// "transform.translation.x", "transform.translation.y", "backgroundColor",
// "cornerRadius", "borderWidth", "borderColor", "shadowColor",
// "shadowOpacity", "shadowOffset" and "shadowRadius".
struct LayerPresentation {
    Point position; // the view's centre
    Rect bounds;
    AffineTransform transform;
    double opacity = 1;
    std::optional<Color> backgroundColor;
    double cornerRadius = 0;
    double borderWidth = 0;
    Color borderColor;
    std::optional<Color> shadowColor;
    double shadowOpacity = 0;
    Size shadowOffset;
    double shadowRadius = 0;

    // A transition animation under way: its kind, direction and progress.
    struct Transition {
        std::string type;
        std::string subtype;
        double progress = 0;
    };
    std::optional<Transition> transition;

    // The model values of `view`.
    static LayerPresentation of(const View& view);

    // The frame these values give, as View::frame() works it out.
    Rect frame() const;

    // Nothing for an unknown key path. A missing colour reads as clear.
    std::optional<AnimationValue> value(std::string_view keyPath) const;
    // False (and nothing changes) for an unknown key path or a value of the
    // wrong kind; numbers set single components.
    bool setValue(std::string_view keyPath, const AnimationValue& value);
};

} // namespace ui
