/*
 * Builds new bitmaps by cropping, scaling, turning or applying an orientation, and computes a mean
 * colour. Cropping copies rows directly; the operations that move or resample pixels draw into a
 * BitmapContext of the target size and return its bitmap. The source is left untouched, and a
 * context or bitmap that cannot be created ends the operation with nothing.
 */
#include "platform/ui/image/ImageTransforms.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ui {

std::optional<Bitmap> cropBitmap(const Bitmap& bitmap, const Rect& pixels) {
    // Rounding comes before clipping: on a bitmap 3 wide, x 1.2 with width 2.5 first grows to
    // 1...4 and is then cut to 1...3. The clipping also keeps the row copies below inside the
    // source.
    Rect area = pixels.integral().intersection(Rect(0, 0, bitmap.width(), bitmap.height()));
    if (area.isNull() || area.isEmpty())
        return std::nullopt;
    int left = static_cast<int>(area.x());
    int top = static_cast<int>(area.y());
    auto result = Bitmap::create(static_cast<int>(area.width()), static_cast<int>(area.height()));
    if (!result)
        return std::nullopt;
    for (int y = 0; y < result->height(); ++y)
        std::copy_n(bitmap.row(top + y) + left, result->width(), result->row(y));
    return result;
}

std::optional<Bitmap> resizeBitmap(const Bitmap& bitmap, int width, int height, InterpolationQuality quality) {
    auto context = BitmapContext::create(Size{static_cast<double>(width), static_cast<double>(height)});
    if (!context)
        return std::nullopt;
    context->setInterpolationQuality(quality);
    // Replaces the canvas pixels, alpha included, instead of blending with what is there.
    context->setBlendMode(BlendMode::copy);
    context->drawBitmap(bitmap, Rect(0, 0, width, height));
    return context->bitmap();
}

std::optional<Bitmap> uprightBitmap(const Image& image) {
    if (image.orientation() == ImageOrientation::up)
        return image.bitmap();
    // A 400 × 300 image lying on its side needs a 300 × 400 canvas.
    bool swap = Image::swapsSides(image.orientation());
    int width = swap ? image.pixelHeight() : image.pixelWidth();
    int height = swap ? image.pixelWidth() : image.pixelHeight();
    auto context = BitmapContext::create(Size{static_cast<double>(width), static_cast<double>(height)});
    if (!context)
        return std::nullopt;
    context->setBlendMode(BlendMode::copy);
    // Pixels map one to one here, so interpolation could only blur them.
    context->setInterpolationQuality(InterpolationQuality::none);
    context->drawImage(*image.withScale(1), Rect(0, 0, width, height));
    return context->bitmap();
}

std::optional<Bitmap> rotateBitmap(const Bitmap& bitmap, double degrees, const Color& background,
                                   InterpolationQuality quality) {
    double radians = degrees * std::numbers::pi / 180;
    // The box around the turned picture gives the canvas size: 100 × 50 at 90 degrees needs 50 ×
    // 100. Sine and cosine are inexact, so a side can come out a hair over 50, which a bare ceil
    // would make 51.
    Rect bounds = AffineTransform::rotation(radians).apply(Rect(0, 0, bitmap.width(), bitmap.height()));
    // Tiny rounding errors must not add a pixel row.
    double width = std::ceil(bounds.width() - 1e-6);
    double height = std::ceil(bounds.height() - 1e-6);
    auto context = BitmapContext::create(Size{width, height});
    if (!context)
        return std::nullopt;
    context->fillRect(Rect(0, 0, width, height), background);
    context->setInterpolationQuality(quality);
    // Puts the origin at the canvas centre before turning; drawing from minus half the size then
    // makes the picture turn about its own centre instead of a corner.
    context->translate(width / 2, height / 2);
    context->rotate(radians);
    context->drawBitmap(bitmap, Rect(-bitmap.width() / 2.0, -bitmap.height() / 2.0, bitmap.width(), bitmap.height()));
    return context->bitmap();
}

Color averageColor(const Bitmap& bitmap) {
    // 32-bit sums could overflow from about 16.8 million full-strength pixels on.
    uint64_t red = 0, green = 0, blue = 0;
    for (int y = 0; y < bitmap.height(); ++y) {
        for (const uint32_t* p = bitmap.row(y); p != bitmap.row(y) + bitmap.width(); ++p) {
            red += *p >> 16 & 0xFF;
            green += *p >> 8 & 0xFF;
            blue += *p & 0xFF;
        }
    }
    // The factor 255 brings the mean to 0...1: two pixels with red 255 and 0 give 255 / 510 = 0.5.
    double count = static_cast<double>(bitmap.width()) * bitmap.height() * 255;
    return Color::rgba(red / count, green / count, blue / count, 1);
}

} // namespace ui
