/*
 * Turns WebP bytes into images, still or animated. decodeWebp reads the bitstream features first
 * and lets them choose the path: a still is decoded straight into the memory of the bitmap, while
 * an animation goes through decodeAnimated, where libwebp composes the frames on the full canvas.
 * Both paths yield RGBA bytes, so convertRgbaInPlace has to run before a bitmap is handed on.
 * webpInfo answers from the same features without decoding pixels.
 */
#include "platform/ui/image/ImageDecoderFormats.h"

#include <webp/decode.h>
#include <webp/demux.h>

#include <cstring>
#include <vector>

namespace ui::codec {

namespace {

// Lets unique_ptr free the decoder on the early returns too.
struct AnimDecoderDeleter {
    void operator()(WebPAnimDecoder* decoder) const { WebPAnimDecoderDelete(decoder); }
};

std::shared_ptr<const Image> decodeAnimated(std::span<const uint8_t> bytes, double scale) {
    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options))
        return nullptr;
    options.color_mode = MODE_RGBA;
    options.use_threads = 0;
    WebPData data{bytes.data(), bytes.size()};
    std::unique_ptr<WebPAnimDecoder, AnimDecoderDeleter> decoder(WebPAnimDecoderNew(&data, &options));
    WebPAnimInfo info;
    if (!decoder || !WebPAnimDecoderGetInfo(decoder.get(), &info))
        return nullptr;
    if (!Bitmap::fitsLimits(info.canvas_width, info.canvas_height))
        return nullptr;
    const int64_t framePixels = int64_t{info.canvas_width} * info.canvas_height;
    std::vector<ImageFrame> frames;
    int previousTimestamp = 0;
    while (WebPAnimDecoderHasMoreFrames(decoder.get())) {
        // Counts the frame about to be decoded as well. An animation over the budget is cut short
        // and keeps the frames gathered so far.
        if (static_cast<int64_t>(frames.size() + 1) * framePixels > kMaxAnimationPixels)
            break;
        uint8_t* pixels = nullptr;
        int timestamp = 0;
        if (!WebPAnimDecoderGetNext(decoder.get(), &pixels, &timestamp))
            return nullptr;
        auto bitmap = Bitmap::create(static_cast<int>(info.canvas_width), static_cast<int>(info.canvas_height));
        if (!bitmap)
            return nullptr;
        // `pixels` belongs to the decoder and is overwritten by the next frame, hence the copy.
        // One block is enough only while the bitmap's stride equals the decoder's four bytes per
        // pixel.
        std::memcpy(bitmap->data(), pixels, static_cast<size_t>(bitmap->stride()) * bitmap->height());
        convertRgbaInPlace(*bitmap);
        // A timestamp is the moment the frame ends, in milliseconds: 100 and then 250 give 0.1 s
        // and 0.15 s.
        double duration = (timestamp - previousTimestamp) / 1000.0;
        previousTimestamp = timestamp;
        frames.push_back(ImageFrame{std::make_shared<const Bitmap>(std::move(*bitmap)), duration, duration, duration});
    }
    return Image::animated(std::move(frames), info.loop_count, scale);
}

} // namespace

std::optional<ImageInfo> webpInfo(std::span<const uint8_t> bytes) {
    WebPBitstreamFeatures features;
    if (WebPGetFeatures(bytes.data(), bytes.size(), &features) != VP8_STATUS_OK ||
        !Bitmap::fitsLimits(features.width, features.height))
        return std::nullopt;
    return ImageInfo{ImageFormat::webp, features.width, features.height};
}

std::shared_ptr<const Image> decodeWebp(std::span<const uint8_t> bytes, double scale) {
    WebPBitstreamFeatures features;
    if (WebPGetFeatures(bytes.data(), bytes.size(), &features) != VP8_STATUS_OK ||
        !Bitmap::fitsLimits(features.width, features.height))
        return nullptr;
    if (features.has_animation)
        return decodeAnimated(bytes, scale);
    auto bitmap = Bitmap::create(features.width, features.height);
    if (!bitmap)
        return nullptr;
    size_t size = static_cast<size_t>(bitmap->stride()) * bitmap->height();
    if (!WebPDecodeRGBAInto(bytes.data(), bytes.size(), bitmap->data(), size, bitmap->stride()))
        return nullptr;
    convertRgbaInPlace(*bitmap);
    return Image::create(std::move(*bitmap), scale);
}

} // namespace ui::codec
