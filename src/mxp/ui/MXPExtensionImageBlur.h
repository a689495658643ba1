#pragma once

#include "platform/ui/image/Color.h"
#include "platform/ui/image/Image.h"

#include <cstdint>
#include <memory>
#include <optional>

// The frosted look behind translucent panels.
namespace MXPExtension {

// Blurs with `iterations` box passes approximating a Gaussian of `radius`
// points (at the screen's scale), changes the saturation by
// `saturationDeltaFactor` (1 keeps it), draws the result over the picture
// where `mask` is opaque (everywhere without one), then fills with `tint`
// over all of it. Nothing for a picture under a point on a side, or a blur
// wider than the box filter allows.
std::shared_ptr<const ui::Image> applyBlurWithRadius(const ui::Image& image, double radius, uint32_t iterations,
                                                     const std::optional<ui::Color>& tint, double saturationDeltaFactor,
                                                     const std::shared_ptr<const ui::Image>& mask = nullptr);

// Three passes of a square box blur over the stored pixels, the box growing
// with `amount` (0...1, else a box of 21): an opaque picture of scale 1.
std::shared_ptr<const ui::Image> blurredImage(const ui::Image& image, double amount);

} // namespace MXPExtension
