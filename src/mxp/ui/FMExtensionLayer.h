#pragma once

#include "platform/ui/image/Color.h"
#include "platform/ui/view/Geometry.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/view/View.h"

#include <memory>

class GradientLayerView;

// Decoration of a view's layer.
namespace FMExtension {

// Clips to the bounds and rounds them, with a border inside.
void setCornerRadius(ui::View& view, double radius, double borderWidth, const ui::Color& borderColor);
// A shadow needs the layer unclipped.
void setShadowOffset(ui::View& view, ui::Size offset, double radius, double opacity);

// Puts a new gradient, top to bottom, as large as the bounds behind every
// subview; each call adds another. It keeps its size when the view's
// changes, as a sublayer does. Answers the gradient.
std::shared_ptr<GradientLayerView> setGradientBackground(ui::View& view, const ui::Color& startColor,
                                                         const ui::Color& endColor);

// The view and its subviews drawn into a picture of its bounds' size at
// scale 1; nothing when the bounds are empty.
std::shared_ptr<const ui::Image> getViewScreenImage(const ui::View& view);

} // namespace FMExtension
