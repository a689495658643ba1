#pragma once

#include "platform/ui/image/Image.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace ui {

enum class ImageFormat { unknown, png, jpeg, gif, webp };

struct ImageInfo {
    ImageFormat format = ImageFormat::unknown;
    int width = 0; // pixels, as stored
    int height = 0;
    bool operator==(const ImageInfo&) const = default;
};

// Pictures from bytes. Every answer is nothing for bytes that are damaged,
// of an unknown format, or that claim a size over the bitmap limits; the
// claimed size is checked before anything is allocated.
class ImageDecoder {
public:
    // From the signature bytes alone.
    static ImageFormat sniff(std::span<const uint8_t> bytes);
    // The format and stored pixel size from the header, without decoding.
    static std::optional<ImageInfo> info(std::span<const uint8_t> bytes);
    // Every frame of a GIF or animated WebP, composited; the orientation a
    // JPEG records; the given scale. A GIF whose trailer is missing keeps the
    // frames that arrived whole.
    static std::shared_ptr<const Image> decode(std::span<const uint8_t> bytes, double scale = 1);
    // What bytes that may stop early show so far, as the incremental decoder
    // shows it, with a JPEG's bitmap at most `maxPixels` (reduced by 2, 4 or
    // 8, which costs a fraction of a whole decode; the picture keeps its
    // size in points). Other formats come whole or not at all above it.
    static std::shared_ptr<const Image> decodePreview(std::span<const uint8_t> bytes, int64_t maxPixels,
                                                      double scale = 1);

    // The system's clamp of a GIF frame delay: 10 ms and less read as 0.1 s.
    static double clampedGifDelay(double unclampedDelay);
    // How long a GIF frame shows: the unclamped delay (or the clamped one
    // when that is not positive); under 0.02 s gives 0.1 s.
    static double gifFrameDuration(double unclampedDelay, double clampedDelay);
};

} // namespace ui
