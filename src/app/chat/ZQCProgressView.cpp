/*
 * Draws a progress bar as one filled capsule on a clear background. Setters store the new value
 * and ask for a redraw, and draw takes the capsule's size from barRect, so the geometry lives in
 * one place.
 */
#include "app/chat/ZQCProgressView.h"

#include "platform/ui/image/BitmapContext.h"
#include "platform/ui/image/DrawingContext.h"
#include "platform/ui/image/Path.h"

#include <algorithm>
#include <numbers>

std::shared_ptr<ZQCProgressView> ZQCProgressView::create(const ui::Rect& frame) {
    return std::shared_ptr<ZQCProgressView>(new ZQCProgressView(frame));
}

ZQCProgressView::ZQCProgressView(const ui::Rect& frame)
    : ui::View({frame.origin, {frame.size.width, kHeight}}),
      innerColor_(ui::Color::rgba(50 / 255.0, 158 / 255.0, 234 / 255.0)) {
    setBackgroundColor(ui::Color::clear());
}

void ZQCProgressView::setInnerColor(const ui::Color& color) {
    if (color == innerColor_)
        return;
    innerColor_ = color;
    setNeedsDisplay();
}

void ZQCProgressView::setProgress(float progress) {
    progress_ = std::clamp(progress, 0.0f, 1.0f);
    setNeedsDisplay();
}

void ZQCProgressView::frameDidChange(const ui::Rect&) {
    // Setting the frame here may bring another call, which ends at once because the height is then
    // 14.
    const auto current = frame();
    if (current.size.height != kHeight)
        setFrame({current.origin, {current.size.width, kHeight}});
}

ui::Rect ZQCProgressView::barRect(ui::Size size, float progress) {
    // A view 100 wide and 14 high has a band of 94 by 8. Progress 0.5 gives a width of 47; 0.05
    // gives 4.7, which is raised to 8.
    const ui::Rect band{kInset, kInset, size.width - 2 * kInset, size.height - 2 * kInset};
    const double width = std::max(band.size.width * progress, band.size.height);
    return {band.origin, {width, band.size.height}};
}

void ZQCProgressView::draw(ui::DrawingContext& context, const ui::Rect&) const {
    const auto bar = barRect(bounds().size, progress_);
    const double radius = bar.size.height / 2;
    if (radius <= 0)
        return;
    // The arc centres lie one radius inside each end; at the smallest width they coincide and the
    // capsule becomes a circle.
    const double left = bar.origin.x + radius;
    const double right = bar.origin.x + bar.size.width - radius;
    const double middle = bar.origin.y + radius;
    ui::Path capsule;
    capsule.addArc({left, middle}, radius, std::numbers::pi / 2, std::numbers::pi * 3 / 2, true);
    capsule.addArc({right, middle}, radius, -std::numbers::pi / 2, std::numbers::pi / 2, true);
    capsule.closeSubpath();
    auto& canvas = context.canvas();
    canvas.save();
    canvas.fillPath(capsule, innerColor_);
    canvas.restore();
}
