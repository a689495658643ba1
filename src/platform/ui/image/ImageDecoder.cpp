/*
 * Routes encoded bytes to the reader for their format. The leading bytes alone pick that reader,
 * whether the caller wants the header, the whole picture or a preview. A preview also weighs the
 * header's pixel count against the caller's budget before any pixels are decoded. The GIF delay
 * rules and the pixel conversion that format readers call live here as well.
 */
#include "platform/ui/image/ImageDecoder.h"

#include "platform/ui/image/ImageDecoderFormats.h"

#include <cstring>

namespace ui {

namespace {

// The signature is measured with strlen, so it must not contain a zero byte. The length test comes
// first and keeps memcmp inside `bytes`.
bool startsWith(std::span<const uint8_t> bytes, const char* signature, size_t offset = 0) {
    size_t length = std::strlen(signature);
    return bytes.size() >= offset + length && std::memcmp(bytes.data() + offset, signature, length) == 0;
}

} // namespace

ImageFormat ImageDecoder::sniff(std::span<const uint8_t> bytes) {
    if (startsWith(bytes, "\x89PNG\r\n\x1a\n"))
        return ImageFormat::png;
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
        return ImageFormat::jpeg;
    if (startsWith(bytes, "GIF87a") || startsWith(bytes, "GIF89a"))
        return ImageFormat::gif;
    // Bytes 4 to 7 of a RIFF file hold its length, so they are skipped and the form type is
    // compared at offset 8.
    if (startsWith(bytes, "RIFF") && startsWith(bytes, "WEBP", 8))
        return ImageFormat::webp;
    return ImageFormat::unknown;
}

std::optional<ImageInfo> ImageDecoder::info(std::span<const uint8_t> bytes) {
    switch (sniff(bytes)) {
    case ImageFormat::png:
        return codec::pngInfo(bytes);
    case ImageFormat::jpeg:
        return codec::jpegInfo(bytes);
    case ImageFormat::gif:
        return codec::gifInfo(bytes);
    case ImageFormat::webp:
        return codec::webpInfo(bytes);
    case ImageFormat::unknown:
        break;
    }
    return std::nullopt;
}

std::shared_ptr<const Image> ImageDecoder::decode(std::span<const uint8_t> bytes, double scale) {
    return codec::decode(sniff(bytes), bytes, scale, false);
}

double ImageDecoder::clampedGifDelay(double unclampedDelay) {
    return unclampedDelay <= 0.01 ? 0.1 : unclampedDelay;
}

double ImageDecoder::gifFrameDuration(double unclampedDelay, double clampedDelay) {
    // A delay of 0.01 s is positive, so it is chosen over the clamped one, then falls under 0.02
    // and gives 0.1. A delay of 0.05 s stays as it is.
    double value = unclampedDelay > 0 ? unclampedDelay : clampedDelay;
    return value >= 0.02 ? value : 0.1;
}

std::shared_ptr<const Image> ImageDecoder::decodePreview(std::span<const uint8_t> bytes, int64_t maxPixels,
                                                         double scale) {
    auto format = sniff(bytes);
    auto header = info(bytes);
    if (!header)
        return nullptr;
    // Widened before multiplying, so the product of two large sides does not overflow an int.
    const int64_t pixels = int64_t{header->width} * header->height;
    if (format == ImageFormat::jpeg) {
        int reduction = 1;
        // Each doubling quarters the pixels. For 4000 by 3000 and a budget of 1,000,000,
        // 12,000,000 becomes 3,000,000 at 2 and 750,000 at 4, where the loop stops.
        while (reduction < 8 && pixels / (int64_t{reduction} * reduction) > maxPixels)
            reduction *= 2;
        // Still over budget at 8, the strongest reduction decodeJpeg() accepts, so there is no
        // preview.
        if (pixels / (int64_t{reduction} * reduction) > maxPixels)
            return nullptr;
        return codec::decodeJpeg(bytes, scale, true, reduction);
    }
    return pixels > maxPixels ? nullptr : codec::decode(format, bytes, scale, true);
}

namespace codec {

std::shared_ptr<const Image> decode(ImageFormat format, std::span<const uint8_t> bytes, double scale, bool partial) {
    switch (format) {
    case ImageFormat::png:
        return decodePng(bytes, scale, partial);
    case ImageFormat::jpeg:
        return decodeJpeg(bytes, scale, partial);
    case ImageFormat::gif:
        return decodeGif(bytes, scale, partial);
    case ImageFormat::webp:
        return decodeWebp(bytes, scale);
    case ImageFormat::unknown:
        break;
    }
    return nullptr;
}

// Works in place because a pixel takes four bytes both before and after. Bytes 255, 0, 0, 128 are
// gathered as 0x80FF0000 and then premultiplied. Run it once per bitmap: a second pass would take
// finished pixels for RGBA bytes.
void convertRgbaInPlace(Bitmap& bitmap) {
    for (int y = 0; y < bitmap.height(); ++y) {
        uint32_t* row = bitmap.row(y);
        for (int x = 0; x < bitmap.width(); ++x) {
            // Read the four bytes before the word over them is written.
            const auto* in = reinterpret_cast<const uint8_t*>(row + x);
            uint32_t argb = uint32_t{in[3]} << 24 | uint32_t{in[0]} << 16 | uint32_t{in[1]} << 8 | in[2];
            row[x] = Bitmap::premultiply(argb);
        }
    }
}

} // namespace codec

} // namespace ui
