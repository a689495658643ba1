#pragma once

// Small pictures made in the tests themselves.

#include "platform/base/Value.h"
#include "platform/ui/image/Bitmap.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace zqtest {

inline constexpr uint32_t kRed = 0xFFFF0000;
inline constexpr uint32_t kGreen = 0xFF00FF00;
inline constexpr uint32_t kBlue = 0xFF0000FF;
inline constexpr uint32_t kBlack = 0xFF000000;
inline constexpr uint32_t kWhite = 0xFFFFFFFF;
inline constexpr uint32_t kClear = 0;

// An opaque bitmap filled with `argb`.
ui::Bitmap solidBitmap(int width, int height, uint32_t argb);
// Opaque pixels of a fixed pseudo-random pattern: compresses badly, so the
// bytes of a file made from it spread evenly over its rows.
ui::Bitmap noiseBitmap(int width, int height);

struct GifFrameDescription {
    int left = 0, top = 0, width = 0, height = 0;
    uint8_t colorIndex = 1;                   // colours: 0 black, 1 red, 2 blue, 3 green
    std::optional<int> delayCentiseconds = 0; // nothing: no control block
    int disposal = 0;
    int transparentIndex = -1;
    // Index used for the frame's first pixel (to test transparency).
    std::optional<uint8_t> firstPixelIndex;
};

GifFrameDescription gifFrame(int left, int top, int width, int height, uint8_t color, std::optional<int> delay = 10,
                             int disposal = 0);

// A GIF with the given canvas, frames and optional looping block, written
// with giflib.
base::Data makeGif(int width, int height, const std::vector<GifFrameDescription>& frames,
                   std::optional<int> loopCount = std::nullopt);

// A still lossless WebP, and an animated one from lossless frames covering
// the whole canvas, each shown for its duration in milliseconds.
base::Data makeWebp(const ui::Bitmap& bitmap);
base::Data makeAnimatedWebp(const std::vector<ui::Bitmap>& frames, const std::vector<int>& durationsMs, int loopCount);

} // namespace zqtest
