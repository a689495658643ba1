#include "mxp/ui/GradientLayerView.h"

#include "platform/ui/image/BitmapContext.h"
#include "platform/ui/image/DrawingContext.h"

#include <algorithm>

std::shared_ptr<GradientLayerView> GradientLayerView::create(const ui::Rect& frame, const ui::Color& startColor,
                                                             const ui::Color& endColor) {
    auto view = std::shared_ptr<GradientLayerView>(new GradientLayerView(frame, startColor, endColor));
    view->setOpaque(false);
    view->setUserInteractionEnabled(false);
    return view;
}

ui::Color GradientLayerView::colorAt(double y) const {
    double height = bounds().height();
    double t = height > 0 ? std::clamp((y - bounds().y()) / height, 0.0, 1.0) : 0;
    auto mix = [t](double from, double to) {
        return from + (to - from) * t;
    };
    return ui::Color::rgba(mix(startColor_.red, endColor_.red), mix(startColor_.green, endColor_.green),
                           mix(startColor_.blue, endColor_.blue), mix(startColor_.alpha, endColor_.alpha));
}

void GradientLayerView::draw(ui::DrawingContext& context, const ui::Rect& rect) const {
    // One band per device pixel row, in the colour at its middle.
    ui::BitmapContext& canvas = context.canvas();
    double step = 1 / std::max(canvas.scale(), 1.0);
    for (double y = rect.y(); y < rect.maxY(); y += step)
        canvas.fillRect(ui::Rect(rect.x(), y, rect.width(), step), colorAt(y + step / 2));
}
