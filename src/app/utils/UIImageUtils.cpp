/*
 * Works out a target size in pixels, then draws the picture once into a bitmap of that size and
 * returns the bitmap as a new picture.
 */
#include "app/utils/UIImageUtils.h"

#include "platform/ui/image/BitmapContext.h"

#include <cmath>

namespace UIImageUtils {

std::shared_ptr<const ui::Image> scaleAndRotateImage(const std::shared_ptr<const ui::Image>& image, double maxSize) {
    if (!image)
        return nullptr;
    const double w = image->pixelWidth();
    const double h = image->pixelHeight();
    if (w <= 0 || h <= 0 || maxSize < 1)
        return nullptr;

    ui::Size target{w, h};
    if (w > maxSize || h > maxSize) {
        const double ratio = w / h;
        // With a limit of 1000, 4000 x 2000 has ratio 2 and becomes 1000 x 500, while 1000 x 4000
        // has ratio 0.25 and becomes 250 x 1000.
        target =
            ratio > 1 ? ui::Size{maxSize, std::floor(maxSize / ratio)} : ui::Size{std::floor(maxSize * ratio), maxSize};
    }
    // Rounding down can leave a very thin picture without a side: 5000 x 2 at a limit of 1000
    // gives a height of 0.4, hence 0.
    if (target.width < 1 || target.height < 1)
        return nullptr;

    std::shared_ptr<const ui::Image> source = image;
    const auto orientation = static_cast<int>(image->orientation());
    if (orientation < static_cast<int>(ui::ImageOrientation::up) ||
        orientation > static_cast<int>(ui::ImageOrientation::rightMirrored))
        source = image->withOrientation(ui::ImageOrientation::up);
    // The quarter turns lie on their side: the target turns with them.
    if (ui::Image::swapsSides(source->orientation()))
        target = ui::Size{target.height, target.width};

    auto context = ui::BitmapContext::create(target, 1);
    if (!context)
        return nullptr;
    context->drawImage(*source, ui::Rect(0, 0, target.width, target.height));
    return context->makeImage();
}

} // namespace UIImageUtils
