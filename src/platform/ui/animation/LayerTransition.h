#pragma once

#include "platform/ui/animation/Animation.h"

#include <memory>
#include <string>

namespace ui {

// A transition of a whole layer: what it showed before the change that
// follows goes away as its new content comes in, by the named type and from
// the named side. Whoever draws reads LayerPresentation::transition for the
// kind and progress. Added without a key it goes under "transition".
class LayerTransition : public Animation {
public:
    // The platform's types; other names (such as "rippleEffect", or the
    // flips and curls of view transitions) are kept as given.
    static constexpr const char* kFade = "fade";
    static constexpr const char* kMoveIn = "moveIn";
    static constexpr const char* kPush = "push";
    static constexpr const char* kReveal = "reveal";
    // Sides.
    static constexpr const char* kFromLeft = "fromLeft";
    static constexpr const char* kFromRight = "fromRight";
    static constexpr const char* kFromTop = "fromTop";
    static constexpr const char* kFromBottom = "fromBottom";

    static std::shared_ptr<LayerTransition> create(std::string type = kFade, std::string subtype = {});

    const std::string& type() const { return type_; }
    void setType(std::string type) { type_ = std::move(type); }
    const std::string& subtype() const { return subtype_; }
    void setSubtype(std::string subtype) { subtype_ = std::move(subtype); }

protected:
    LayerTransition(std::string type, std::string subtype) : type_(std::move(type)), subtype_(std::move(subtype)) {}

    void apply(double time, const LayerPresentation& model, LayerPresentation& values) const override;

private:
    std::string type_;
    std::string subtype_;
};

} // namespace ui
