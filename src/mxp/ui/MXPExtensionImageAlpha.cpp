#include "mxp/ui/MXPExtensionImageAlpha.h"

#include "platform/ui/image/BitmapContext.h"

namespace MXPExtension {

std::optional<ui::Bitmap> newBorderMask(double borderSize, ui::Size size) {
    auto context = ui::BitmapContext::create(size);
    if (!context)
        return std::nullopt;
    context->fillRect(ui::Rect(ui::Point{}, size).insetBy(borderSize, borderSize), ui::Color::opaqueWhite());
    return context->bitmap();
}

// Canvases take the picture's own scale so that no stored pixel is lost.
std::shared_ptr<const ui::Image> transparentBorderImage(const ui::Image& image, double borderSize) {
    ui::Size size = image.size();
    ui::Size canvas{size.width + borderSize * 2, size.height + borderSize * 2};
    auto context = ui::BitmapContext::create(canvas, image.scale());
    if (!context)
        return nullptr;
    auto mask = newBorderMask(borderSize * image.scale(),
                              ui::Size{context->bitmap().width() * 1.0, context->bitmap().height() * 1.0});
    if (!mask)
        return nullptr;
    context->drawImage(image, ui::Rect(ui::Point{borderSize, borderSize}, size));
    context->setBlendMode(ui::BlendMode::destinationIn);
    context->drawBitmap(*mask, ui::Rect(ui::Point{}, canvas));
    return context->makeImage();
}

std::shared_ptr<const ui::Image> roundedCornerImage(const ui::Image& image, double cornerRadius, double borderSize) {
    ui::Size size = image.size();
    auto context = ui::BitmapContext::create(size, image.scale());
    if (!context)
        return nullptr;
    context->clipToRoundedRect(ui::Rect(ui::Point{}, size).insetBy(borderSize, borderSize), cornerRadius);
    context->drawImage(image, ui::Rect(ui::Point{}, size));
    return context->makeImage();
}

} // namespace MXPExtension
