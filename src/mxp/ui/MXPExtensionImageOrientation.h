#pragma once

#include "platform/ui/view/Geometry.h"
#include "platform/ui/image/Image.h"

#include <memory>

// Turning camera pictures upright before they are shown or sent.
namespace MXPExtension {

// The stored pixels redrawn with `orientation` applied, at scale 1 and
// upright; the receiver itself for the up orientation.
std::shared_ptr<const ui::Image> rotate(const std::shared_ptr<const ui::Image>& image,
                                        ui::ImageOrientation orientation);

// The receiver when it is already up; otherwise an upright copy of the same
// size and scale.
std::shared_ptr<const ui::Image> fixOrientation(const std::shared_ptr<const ui::Image>& image);

// What a camera picture goes through before upload: rotate() with its own
// orientation, then scaleWithMaxSize().
std::shared_ptr<const ui::Image> rotateAndScaleFromCameraWithMaxSize(const std::shared_ptr<const ui::Image>& image,
                                                                     double maxSize);

// The transform that turns pixels stored with the picture's orientation
// upright on a canvas of `size`, in that canvas's y-up coordinates (the form
// resizedImage() takes).
ui::AffineTransform transformForOrientation(const ui::Image& image, ui::Size size);

} // namespace MXPExtension
