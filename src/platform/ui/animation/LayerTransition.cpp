/*
 * Publishes the transition's type, subtype and eased progress in the presentation values for the
 * drawing code; no layer property is changed here, and the model is not consulted.
 */
#include "platform/ui/animation/LayerTransition.h"

#include "platform/ui/view/LayerPresentation.h"

namespace ui {

std::shared_ptr<LayerTransition> LayerTransition::create(std::string type, std::string subtype) {
    return std::shared_ptr<LayerTransition>(new LayerTransition(std::move(type), std::move(subtype)));
}

void LayerTransition::apply(double time, const LayerPresentation&, LayerPresentation& values) const {
    values.transition = LayerPresentation::Transition{type_, subtype_, easedProgress(time)};
}

} // namespace ui
