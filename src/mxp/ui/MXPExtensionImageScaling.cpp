#include "mxp/ui/MXPExtensionImageScaling.h"

#include "mxp/ui/Hardware.h"
#include "mxp/ui/MXPExtensionImageAlpha.h"

#include "platform/base/Error.h"
#include "platform/base/StringFormat.h"
#include "platform/ui/image/ImageTransforms.h"
#include "platform/ui/view/Screen.h"

#include <algorithm>
#include <cmath>

namespace MXPExtension {

namespace {

// The one-pixel middle of the older stretchable form: a cap of 0 stretches
// the whole side.
ui::EdgeInsets stretchableCaps(ui::Size size, double leftCap, double topCap) {
    double left = std::max(std::trunc(leftCap), 0.0);
    double top = std::max(std::trunc(topCap), 0.0);
    double right = left > 0 ? std::max(std::floor(size.width) - left - 1, 0.0) : 0;
    double bottom = top > 0 ? std::max(std::floor(size.height) - top - 1, 0.0) : 0;
    return ui::EdgeInsets{top, left, bottom, right};
}

// Half the pixels on each side, each the rounded mean of a 2 × 2 block of
// stored words; an odd last column or row pairs with itself.
std::shared_ptr<const ui::Image> halvedImage(const ui::Image& image) {
    const ui::Bitmap& source = image.bitmap();
    auto halved = ui::Bitmap::create((source.width() + 1) / 2, (source.height() + 1) / 2);
    if (!halved)
        return nullptr;
    for (int y = 0; y < halved->height(); ++y) {
        const uint32_t* top = source.row(2 * y);
        const uint32_t* bottom = source.row(std::min(2 * y + 1, source.height() - 1));
        uint32_t* out = halved->row(y);
        for (int x = 0; x < halved->width(); ++x) {
            int left = 2 * x;
            int right = std::min(left + 1, source.width() - 1);
            uint32_t word = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                uint32_t sum = (top[left] >> shift & 0xFF) + (top[right] >> shift & 0xFF) +
                               (bottom[left] >> shift & 0xFF) + (bottom[right] >> shift & 0xFF);
                word |= (sum + 2) / 4 << shift;
            }
            out[x] = word;
        }
    }
    return ui::Image::create(std::move(*halved), image.scale() / 2, image.orientation());
}

// Cairo's best filter reads, for each output pixel, a window some times the
// scale step on both axes, so large reductions are slow. Exact halvings
// first leave it a step between 1 and 2, which costs a fraction and looks
// the same. Resizable pictures keep their caps as they are.
std::shared_ptr<const ui::Image> preShrunk(const std::shared_ptr<const ui::Image>& image, double step) {
    if (image->isResizable())
        return image;
    auto current = image;
    for (; step >= 2; step /= 2) {
        auto halved = halvedImage(*current);
        if (!halved)
            break;
        current = halved;
    }
    return current;
}

} // namespace

std::shared_ptr<const ui::Image> safeResizableImageWithCapInsets(const std::shared_ptr<const ui::Image>& image,
                                                                 const ui::EdgeInsets& capInsets) {
    if (!image)
        return nullptr;
    if (!Hardware::isIOS6())
        return image->resizableImage(stretchableCaps(image->size(), capInsets.left, capInsets.top));
    return image->resizableImage(capInsets, ui::ImageResizingMode::stretch);
}

std::shared_ptr<const ui::Image> scaleWithMaxSize(const std::shared_ptr<const ui::Image>& image, double maxSize,
                                                  ui::InterpolationQuality quality) {
    if (!image)
        return nullptr;
    ui::Size size = image->size();
    if (size.width <= maxSize && size.height <= maxSize)
        return image;
    double ratio = size.width / size.height;
    ui::Size scaled = ratio > 1 ? ui::Size{maxSize, maxSize / ratio} : ui::Size{maxSize * ratio, maxSize};
    double scale = ui::Screen::main().scale();
    auto context = ui::BitmapContext::create(scaled, scale);
    if (!context)
        return nullptr;
    context->setInterpolationQuality(quality);
    // Stored pixels per pixel drawn.
    double step = size.width * image->scale() / (scaled.width * scale);
    auto source = quality == ui::InterpolationQuality::high ? preShrunk(image, step) : image;
    context->drawImage(*source, ui::Rect(ui::Point{}, scaled));
    return context->makeImage();
}

std::shared_ptr<const ui::Image> croppedImage(const ui::Image& image, const ui::Rect& pixels) {
    auto bitmap = ui::cropBitmap(image.bitmap(), pixels);
    return bitmap ? ui::Image::create(std::move(*bitmap)) : nullptr;
}

std::shared_ptr<const ui::Image> resizedImage(const ui::Image& image, ui::Size size,
                                              const ui::AffineTransform& transform, bool drawTransposed,
                                              ui::InterpolationQuality quality) {
    ui::Rect bounds = ui::Rect(ui::Point{}, size).integral();
    ui::Rect target = drawTransposed ? ui::Rect(0, 0, bounds.height(), bounds.width()) : bounds;
    auto context = ui::BitmapContext::create(bounds.size);
    if (!context)
        return nullptr;
    // The transform belongs to a y-up bitmap, and the stored pixels are laid
    // into `target` bottom row first, as such a bitmap draws them.
    context->translate(0, bounds.height());
    context->scaleBy(1, -1);
    context->concat(transform);
    context->translate(0, target.height());
    context->scaleBy(1, -1);
    context->setInterpolationQuality(quality);
    context->setBlendMode(ui::BlendMode::copy);
    context->drawBitmap(image.bitmap(), target);
    return context->makeImage();
}

std::shared_ptr<const ui::Image> resizedImage(const ui::Image& image, ui::Size size, ui::InterpolationQuality quality) {
    return resizedImage(image, size, ui::AffineTransform::identity(), false, quality);
}

base::Result<std::shared_ptr<const ui::Image>> resizedImageWithContentMode(const ui::Image& image, ui::ContentMode mode,
                                                                           ui::Size bounds,
                                                                           ui::InterpolationQuality quality) {
    ui::Size size = image.size();
    double horizontal = bounds.width / size.width;
    double vertical = bounds.height / size.height;
    double ratio = 0;
    switch (mode) {
    case ui::ContentMode::ScaleAspectFit:
        ratio = std::min(horizontal, vertical);
        break;
    case ui::ContentMode::ScaleAspectFill:
        ratio = std::max(horizontal, vertical);
        break;
    default:
        return base::Error::make(base::Error::kInvalidArgument,
                                 base::format("Unsupported content mode: %d", static_cast<int>(mode)));
    }
    return resizedImage(image, ui::Size{size.width * ratio, size.height * ratio}, quality);
}

std::shared_ptr<const ui::Image> thumbnailImage(const ui::Image& image, double side, double transparentBorder,
                                                double cornerRadius, ui::InterpolationQuality quality) {
    auto resized = resizedImageWithContentMode(image, ui::ContentMode::ScaleAspectFill, ui::Size{side, side}, quality);
    if (!resized.ok() || !resized.value())
        return nullptr;
    ui::Size size = resized.value()->size();
    ui::Rect square(std::round((size.width - side) / 2), std::round((size.height - side) / 2), side, side);
    auto thumbnail = croppedImage(*resized.value(), square);
    if (thumbnail && transparentBorder != 0)
        thumbnail = transparentBorderImage(*thumbnail, transparentBorder);
    return thumbnail ? roundedCornerImage(*thumbnail, cornerRadius, transparentBorder) : nullptr;
}

} // namespace MXPExtension
