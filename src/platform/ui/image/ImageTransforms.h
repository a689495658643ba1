#pragma once

#include "platform/ui/image/Bitmap.h"
#include "platform/ui/image/BitmapContext.h"
#include "platform/ui/image/Color.h"
#include "platform/ui/view/Geometry.h"
#include "platform/ui/image/Image.h"

#include <optional>

namespace ui {

// Whole-bitmap operations the picture preparation code builds on. Each
// returns a new bitmap, or nothing when the result would be empty or over
// the bitmap limits.

// The part of `bitmap` inside `pixels`, cut to the bitmap's bounds (edges
// rounded outward to whole pixels).
std::optional<Bitmap> cropBitmap(const Bitmap& bitmap, const Rect& pixels);

// The stored pixels scaled to `width` × `height`.
std::optional<Bitmap> resizeBitmap(const Bitmap& bitmap, int width, int height,
                                   InterpolationQuality quality = InterpolationQuality::defaultQuality);

// The image's pixels with its orientation applied: what it looks like on
// screen, in pixels.
std::optional<Bitmap> uprightBitmap(const Image& image);

// Turned clockwise (on screen) by `degrees` about its centre, on a canvas
// that holds the whole turned picture, filled with `background` first.
std::optional<Bitmap> rotateBitmap(const Bitmap& bitmap, double degrees, const Color& background = Color::clear(),
                                   InterpolationQuality quality = InterpolationQuality::high);

// The mean of the stored red, green and blue components over all pixels,
// alpha 1. Stored values are premultiplied, so transparent pixels count as
// black.
Color averageColor(const Bitmap& bitmap);

} // namespace ui
