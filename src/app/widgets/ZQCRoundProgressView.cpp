/*
 * Draws a circular progress mark from three layers. setProgress() stores the value and asks for a
 * redraw; draw() then takes all positions from geometry() and paints the sector, the disc and the
 * dot in that order, each over the one before. Angles for the sector count from the right-hand
 * side, so its start at the top is -90 degrees.
 */
#include "app/widgets/ZQCRoundProgressView.h"

#include "app/themes/ZQCSkinImage.h"

#include "platform/ui/image/BitmapContext.h"
#include "platform/ui/image/DrawingContext.h"
#include "platform/ui/image/Path.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kOutlineWidth = 1;
// Steps of the arc's outline, in degrees.
constexpr double kOutlineStep = 2;

double radians(double degrees) {
    return degrees * std::numbers::pi / 180;
}

ui::Point onCircle(ui::Point centre, double radius, double degrees) {
    return {centre.x + radius * std::cos(radians(degrees)), centre.y + radius * std::sin(radians(degrees))};
}

// Filled, then outlined in the same colour, as a fill-and-stroke draws it.
// The shapes here never cross themselves, so even-odd and non-zero filling
// agree.
void fillAndStrokeSector(ui::BitmapContext& canvas, ui::Point centre, double radius, double from, double to,
                         const ui::Color& color) {
    // Expects from <= to. The outline runs from the centre to the arc's start, along the arc in
    // short lines, and back to the centre.
    ui::Path path;
    path.moveTo(centre);
    path.addArc(centre, radius, radians(from), radians(to), true);
    path.closeSubpath();
    canvas.fillPath(path, color);
    ui::Point previous = centre;
    // The end test follows the drawing, so the last step lands exactly on `to`: from -90 to -85
    // the points are -90, -88, -86 and -85.
    for (double angle = from;; angle = std::min(angle + kOutlineStep, to)) {
        const auto point = onCircle(centre, radius, angle);
        canvas.strokeLine(previous, point, color, kOutlineWidth);
        previous = point;
        if (angle >= to)
            break;
    }
    canvas.strokeLine(previous, centre, color, kOutlineWidth);
}

void fillAndStrokeCircle(ui::BitmapContext& canvas, const ui::Rect& rect, const ui::Color& color) {
    // A one-point outline in the fill's colour only adds half a point on each side, so one larger
    // ellipse does for both: a 26-point circle is filled as 27.
    const double half = kOutlineWidth / 2;
    canvas.fillEllipse(
        {rect.origin.x - half, rect.origin.y - half, rect.size.width + kOutlineWidth, rect.size.height + kOutlineWidth},
        color);
}

} // namespace

std::shared_ptr<ZQCRoundProgressView> ZQCRoundProgressView::create(const ui::Rect& frame) {
    return std::shared_ptr<ZQCRoundProgressView>(new ZQCRoundProgressView(frame));
}

ZQCRoundProgressView::ZQCRoundProgressView(const ui::Rect& frame) : ui::View(frame) {
    setBackgroundColor(ui::Color::clear());
}

void ZQCRoundProgressView::setProgress(float progress) {
    // The value is stored unclamped, so callers keep it within 0 to 1.
    if (progress == progress_)
        return;
    progress_ = progress;
    setNeedsDisplay();
}

ZQCRoundProgressView::Geometry ZQCRoundProgressView::geometry(ui::Size size, float progress) {
    Geometry result;
    result.radius = std::min(size.width, size.height) / 2 - 1.5;
    result.centre = {std::floor(size.width / 2), std::floor(size.height / 2)};
    // Here the angle counts clockwise from the top, hence sine for x and minus cosine for y. A 40
    // by 40 view at 0.25 has radius 18.5 and centre (20, 20); the dot at 92 degrees lands near
    // (36.5, 20.6).
    const double angle = radians(progress * 360.0 + kDotLeadDegrees);
    const double distance = result.radius - 2;
    result.dot = {result.centre.x + distance * std::sin(angle), result.centre.y - distance * std::cos(angle)};
    return result;
}

void ZQCRoundProgressView::draw(ui::DrawingContext& context, const ui::Rect&) const {
    auto& canvas = context.canvas();
    const auto size = bounds().size;
    const auto shape = geometry(size, progress_);
    // At zero there is no sector, but the dot is still drawn, 2 degrees past the top.
    if (progress_ > 0)
        fillAndStrokeSector(canvas, shape.centre, shape.radius, -90, progress_ * 360.0 - 90,
                            ui::Color::rgba(39 / 255.0, 146 / 255.0, 1.0));
    if (size.width > 20 && size.height > 20)
        fillAndStrokeCircle(canvas,
                            {kInnerInset, kInnerInset, size.width - 2 * kInnerInset, size.height - 2 * kInnerInset},
                            ui::Color::rgba(38 / 255.0, 44 / 255.0, 51 / 255.0));
    if (auto dot = ZQCSkinImage::imageForKey("dot_play_schedule"))
        canvas.drawImage(*dot, {shape.dot.x - kDotSize / 2, shape.dot.y - kDotSize / 2, kDotSize, kDotSize});
}
