#include "mxp/ui/FMExtensionLayer.h"

#include "mxp/ui/GradientLayerView.h"

#include "platform/ui/image/Renderer.h"

namespace FMExtension {

void setCornerRadius(ui::View& view, double radius, double borderWidth, const ui::Color& borderColor) {
    ui::Layer& layer = view.layer();
    layer.setMasksToBounds(true);
    layer.setCornerRadius(radius);
    layer.setBorderWidth(borderWidth);
    layer.setBorderColor(borderColor);
}

void setShadowOffset(ui::View& view, ui::Size offset, double radius, double opacity) {
    ui::Layer& layer = view.layer();
    layer.setMasksToBounds(false);
    layer.setShadowOffset(offset);
    layer.setShadowRadius(radius);
    layer.setShadowOpacity(opacity);
}

std::shared_ptr<GradientLayerView> setGradientBackground(ui::View& view, const ui::Color& startColor,
                                                         const ui::Color& endColor) {
    auto gradient = GradientLayerView::create(view.bounds(), startColor, endColor);
    view.insertSubview(gradient, 0);
    return gradient;
}

std::shared_ptr<const ui::Image> getViewScreenImage(const ui::View& view) {
    auto bitmap = ui::Renderer::snapshot(view, 1.0);
    return bitmap ? ui::Image::create(std::move(*bitmap)) : nullptr;
}

} // namespace FMExtension
