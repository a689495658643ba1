#include "mxp/ui/MXPExtensionImageOrientation.h"

#include "mxp/ui/MXPExtensionImageScaling.h"

#include "platform/ui/image/ImageTransforms.h"

#include <numbers>

namespace MXPExtension {

namespace {

constexpr double kPi = std::numbers::pi;

} // namespace

std::shared_ptr<const ui::Image> rotate(const std::shared_ptr<const ui::Image>& image,
                                        ui::ImageOrientation orientation) {
    if (!image || orientation == ui::ImageOrientation::up)
        return image;
    auto bitmap = ui::uprightBitmap(*image->withOrientation(orientation));
    return bitmap ? ui::Image::create(std::move(*bitmap)) : nullptr;
}

std::shared_ptr<const ui::Image> fixOrientation(const std::shared_ptr<const ui::Image>& image) {
    if (!image || image->orientation() == ui::ImageOrientation::up)
        return image;
    auto bitmap = ui::uprightBitmap(*image);
    return bitmap ? ui::Image::create(std::move(*bitmap), image->scale()) : nullptr;
}

std::shared_ptr<const ui::Image> rotateAndScaleFromCameraWithMaxSize(const std::shared_ptr<const ui::Image>& image,
                                                                     double maxSize) {
    if (!image)
        return nullptr;
    return scaleWithMaxSize(rotate(image, image->orientation()), maxSize);
}

ui::AffineTransform transformForOrientation(const ui::Image& image, ui::Size size) {
    using O = ui::ImageOrientation;
    double w = size.width;
    double h = size.height;
    ui::AffineTransform transform;
    switch (image.orientation()) {
    case O::down:
    case O::downMirrored:
        transform = transform.translated(w, h).rotated(kPi);
        break;
    case O::left:
    case O::leftMirrored:
        transform = transform.translated(w, 0).rotated(kPi / 2);
        break;
    case O::right:
    case O::rightMirrored:
        transform = transform.translated(0, h).rotated(-kPi / 2);
        break;
    default:
        break;
    }
    switch (image.orientation()) {
    case O::upMirrored:
    case O::downMirrored:
        transform = transform.translated(w, 0).scaled(-1, 1);
        break;
    case O::leftMirrored:
    case O::rightMirrored:
        transform = transform.translated(h, 0).scaled(-1, 1);
        break;
    default:
        break;
    }
    return transform;
}

} // namespace MXPExtension
