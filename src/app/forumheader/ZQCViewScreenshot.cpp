/*
 * Draws a view into a bitmap and sends it through JPEG, so the picture returned is the compressed
 * one. If drawing or encoding fails, the result is null.
 */
#include "app/forumheader/ZQCViewScreenshot.h"

#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageDecoder.h"
#include "platform/ui/image/ImageEncoder.h"
#include "platform/ui/image/Renderer.h"
#include "platform/ui/view/Screen.h"

namespace ZQCViewScreenshot {

std::shared_ptr<const ui::Image> screenshot(const ui::View& view) {
    const double scale = ui::Screen::main().scale();
    auto bitmap = ui::Renderer::snapshot(view, scale);
    if (!bitmap)
        return nullptr;
    auto jpeg = ui::ImageEncoder::jpeg(*bitmap, 0.75);
    if (!jpeg.ok())
        return nullptr;
    const auto& bytes = jpeg.value();
    // The scale is passed again so that the picture keeps the view's size in points.
    return ui::ImageDecoder::decode(std::span<const uint8_t>(bytes.data(), bytes.size()), scale);
}

} // namespace ZQCViewScreenshot
