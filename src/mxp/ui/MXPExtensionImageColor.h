#pragma once

#include "platform/ui/image/Color.h"
#include "platform/ui/image/Image.h"

#include <memory>

namespace MXPExtension {

// The mean colour of all stored pixels, opaque; transparent parts count as
// black.
ui::Color averageColor(const ui::Image& image);

// A one-pixel picture of scale 1 in `color`.
std::shared_ptr<const ui::Image> imageWithColor(const ui::Color& color);

} // namespace MXPExtension
