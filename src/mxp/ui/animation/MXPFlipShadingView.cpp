#include "mxp/ui/animation/MXPFlipShadingView.h"

#include "platform/ui/image/BitmapContext.h"
#include "platform/ui/image/DrawingContext.h"

#include <algorithm>
#include <cmath>

std::shared_ptr<MXPFlipShadingView> MXPFlipShadingView::create(const ui::Rect& frame, double startX, double endX) {
    auto view = std::shared_ptr<MXPFlipShadingView>(new MXPFlipShadingView(frame, startX, endX));
    view->setOpaque(false);
    return view;
}

ui::Color MXPFlipShadingView::colorAt(double x) const {
    double width = bounds().width();
    double span = endX_ - startX_;
    double fraction = width > 0 ? (x - bounds().x()) / width : 0;
    double t = span != 0 ? std::clamp((fraction - startX_) / span, 0.0, 1.0) : 0;
    return kStartColor.withAlpha(kStartColor.alpha + (kEndColor.alpha - kStartColor.alpha) * t);
}

void MXPFlipShadingView::draw(ui::DrawingContext& context, const ui::Rect& rect) const {
    // One strip per device pixel column.
    ui::BitmapContext& canvas = context.canvas();
    double step = 1 / std::max(canvas.scale(), 1.0);
    for (double x = rect.x(); x < rect.maxX(); x += step)
        canvas.fillRect(ui::Rect(x, rect.y(), step, rect.height()), colorAt(x + step / 2));
}
