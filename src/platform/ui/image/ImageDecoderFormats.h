#pragma once

// Per-format readers behind ImageDecoder and IncrementalImageDecoder.

#include "platform/ui/image/ImageDecoder.h"

namespace ui::codec {

// `partial` accepts bytes that stop early: the rows (or whole frames) read
// so far are kept and the rest stays transparent (grey for a JPEG).
std::optional<ImageInfo> pngInfo(std::span<const uint8_t> bytes);
std::shared_ptr<const Image> decodePng(std::span<const uint8_t> bytes, double scale, bool partial);

std::optional<ImageInfo> jpegInfo(std::span<const uint8_t> bytes);
// `reduction` 2, 4 or 8 decodes a smaller bitmap, cheaply, whose picture has
// the same size in points.
std::shared_ptr<const Image> decodeJpeg(std::span<const uint8_t> bytes, double scale, bool partial, int reduction = 1);

std::optional<ImageInfo> gifInfo(std::span<const uint8_t> bytes);
std::shared_ptr<const Image> decodeGif(std::span<const uint8_t> bytes, double scale, bool partial);

std::optional<ImageInfo> webpInfo(std::span<const uint8_t> bytes);
std::shared_ptr<const Image> decodeWebp(std::span<const uint8_t> bytes, double scale);

std::shared_ptr<const Image> decode(ImageFormat format, std::span<const uint8_t> bytes, double scale, bool partial);

// Animated pictures keep every frame as a whole bitmap; this bounds the
// pixels of all frames together. Frames past it are dropped.
constexpr int64_t kMaxAnimationPixels = 2 * Bitmap::kMaxPixels;

// Turns a bitmap whose buffer holds unpremultiplied 8-bit RGBA bytes (as the
// codecs write them) into its own premultiplied pixels.
void convertRgbaInPlace(Bitmap& bitmap);

} // namespace ui::codec
