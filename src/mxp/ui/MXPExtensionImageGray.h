#pragma once

#include "platform/ui/image/Image.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace MXPExtension {

// An 8-bit grey picture without alpha, rows `width` bytes apart.
struct GrayBitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    uint8_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + x]; }
};

// A grey copy of the picture as shown (transparent parts read as black).
// With `maxSize` -1 pictures up to 1,024 points on the longer side keep
// their size and larger ones shrink to 1,024; any other `maxSize` scales the
// longer side to it. Sides are whole points, cut toward zero after scaling.
// Nothing for an empty result or one over the bitmap limits.
std::optional<GrayBitmap> convertTo8bppGrayscaleFromImage(const ui::Image& image, double maxSize = -1);

// The mean grey (0-255) of pixels drawn at random from the picture's outer
// rows and columns; 0 for a picture too small to sample.
int avarageColorOfThe8bppImageBorder(const ui::Image& image);

} // namespace MXPExtension
