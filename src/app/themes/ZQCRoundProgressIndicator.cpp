/*
 * Draws a share between 0 and 1 as a pie on top of a full disc. The setters store their value and
 * ask for a redraw, and draw() reads the stored values without changing them.
 */
#include "app/themes/ZQCRoundProgressIndicator.h"

#include "platform/ui/image/DrawingContext.h"
#include "platform/ui/image/Path.h"

#include <algorithm>
#include <numbers>

std::shared_ptr<ZQCRoundProgressIndicator> ZQCRoundProgressIndicator::create(const ui::Rect& frame) {
    auto view = std::shared_ptr<ZQCRoundProgressIndicator>(new ZQCRoundProgressIndicator(frame));
    view->setBackgroundColor(ui::Color::clear());
    return view;
}

void ZQCRoundProgressIndicator::setProgress(double progress) {
    progress = std::clamp(progress, 0.0, 1.0);
    // Compared after clamping, so 1.5 on a full mark causes no redraw.
    if (progress == progress_)
        return;
    progress_ = progress;
    setNeedsDisplay();
}

void ZQCRoundProgressIndicator::setBackgroundTintColor(const ui::Color& color) {
    backgroundTint_ = color;
    setNeedsDisplay();
}

void ZQCRoundProgressIndicator::setProgressTintColor(const ui::Color& color) {
    progressTint_ = color;
    setNeedsDisplay();
}

void ZQCRoundProgressIndicator::draw(ui::DrawingContext& context, const ui::Rect& /*rect*/) const {
    const auto box = bounds();
    context.canvas().fillEllipse(box, backgroundTint_);
    if (progress_ <= 0)
        return;
    const ui::Point center{box.midX(), box.midY()};
    const double radius = std::min(box.width(), box.height()) / 2;
    // Angles start at the right side, so a quarter turn back is the top; progress 0.25 then ends
    // at angle 0, on the right.
    const double top = -std::numbers::pi / 2;
    ui::Path pie;
    pie.moveTo(center);
    pie.addArc(center, radius, top, top + progress_ * 2 * std::numbers::pi, true);
    pie.closeSubpath();
    context.canvas().fillPath(pie, progressTint_);
}
