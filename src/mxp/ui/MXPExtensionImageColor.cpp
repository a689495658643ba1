#include "mxp/ui/MXPExtensionImageColor.h"

#include "platform/ui/image/ImageTransforms.h"

namespace MXPExtension {

ui::Color averageColor(const ui::Image& image) {
    return ui::averageColor(image.bitmap());
}

std::shared_ptr<const ui::Image> imageWithColor(const ui::Color& color) {
    auto bitmap = ui::Bitmap::create(1, 1);
    bitmap->setPixel(0, 0, color);
    return ui::Image::create(std::move(*bitmap));
}

} // namespace MXPExtension
