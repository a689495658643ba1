#pragma once

#include "platform/ui/image/Bitmap.h"
#include "platform/ui/view/Geometry.h"
#include "platform/ui/image/Image.h"

#include <memory>
#include <optional>

// Transparency: borders and rounded corners for thumbnails.
namespace MXPExtension {

// Every bitmap of the UI layer carries premultiplied alpha, so a picture
// always has alpha and imageWithAlpha() is the receiver.
inline bool hasAlpha(const ui::Image& /*image*/) {
    return true;
}
inline std::shared_ptr<const ui::Image> imageWithAlpha(const std::shared_ptr<const ui::Image>& image) {
    return image;
}

// A coverage mask of `size` pixels: clear outside the rectangle inset by
// `borderSize` on every side, opaque white inside it.
std::optional<ui::Bitmap> newBorderMask(double borderSize, ui::Size size);

// The picture on a canvas `borderSize` points larger on every side, the
// added border transparent.
std::shared_ptr<const ui::Image> transparentBorderImage(const ui::Image& image, double borderSize);

// The picture clipped to a rectangle inset by `borderSize`, with corner arcs
// of `cornerRadius`.
std::shared_ptr<const ui::Image> roundedCornerImage(const ui::Image& image, double cornerRadius, double borderSize);

} // namespace MXPExtension
