/*
 * Draws a half-circle arc sized by a kind number, with an optional glow beneath it. The kind is
 * used twice: it sets the side of the view at creation and picks the line width when drawing.
 * Animating is shown through the view's alpha alone, so switching it needs no redraw, while a
 * change of the glow does.
 */
#include "app/themes/ZQCSpinningCircle.h"

#include "platform/ui/image/BitmapContext.h"
#include "platform/ui/image/DrawingContext.h"

#include <cmath>
#include <numbers>

namespace {

double sideOfKind(int32_t kind) {
    switch (kind) {
    case 0:
        return 37;
    case 1:
        return 50;
    case 2:
        return 10;
    default:
        return 0;
    }
}

} // namespace

std::shared_ptr<ZQCSpinningCircle> ZQCSpinningCircle::circleWithSize(int32_t sizeKind, const ui::Color& color) {
    double side = sideOfKind(sizeKind);
    return std::shared_ptr<ZQCSpinningCircle>(new ZQCSpinningCircle(side, sizeKind, color));
}

ZQCSpinningCircle::ZQCSpinningCircle(double side, int32_t sizeKind, const ui::Color& color)
    : View(ui::Rect(0, 0, side, side)), circleSize_(sizeKind), color_(color) {
    setBackgroundColor(ui::Color::clear());
    setUserInteractionEnabled(false);
    setAlpha(0);
}

void ZQCSpinningCircle::setIsAnimating(bool animating) {
    isAnimating_ = animating;
    setAlpha(animating ? 1 : 0);
}

void ZQCSpinningCircle::setHasGlow(bool glow) {
    if (hasGlow_ == glow)
        return;
    hasGlow_ = glow;
    setNeedsDisplay();
}

void ZQCSpinningCircle::draw(ui::DrawingContext& context, const ui::Rect&) const {
    double lineWidth = circleSize_ == 0 ? 2 : 3.25;
    // The 16 points taken off leave a margin for the glow. Kind 0 gives (37 - 16 - 2) / 2 = 9.5,
    // kind 1 gives (50 - 16 - 3.25) / 2 = 15.375.
    double radius = (bounds().width() - 16 - lineWidth) / 2;
    if (radius <= 0)
        return;
    // A half circle of short segments, from the top round the right side.
    constexpr int kSegments = 24;
    auto centre = bounds().center();
    auto pointAt = [&](int i) {
        // Runs from -pi/2 at i = 0 through 0 at i = 12 to pi/2 at i = 24.
        double angle = -std::numbers::pi / 2 + std::numbers::pi * i / kSegments;
        return ui::Point{centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
    };
    auto stroke = [&](const ui::Color& color, double width) {
        for (int i = 0; i < kSegments; ++i)
            context.canvas().strokeLine(pointAt(i), pointAt(i + 1), color, width);
    };
    if (hasGlow_) {
        // Widening strokes of falling strength stand in for the 6-point blur.
        constexpr double kGlowRadius = 6;
        constexpr int kSteps = 3;
        // For kind 0 the widths are 14, 10 and 6. The strokes overlap near the arc, so the halo is
        // strongest there and fades outwards.
        for (int step = kSteps; step >= 1; --step)
            stroke(color_.withAlpha(color_.alpha * 0.12), lineWidth + 2 * kGlowRadius * step / kSteps);
    }
    // Drawn last, so that the arc lies over its glow.
    stroke(color_, lineWidth);
}
