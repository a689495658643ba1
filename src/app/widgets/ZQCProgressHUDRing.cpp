/*
 * Draws a progress ring as a filled band. createCirclePath() fixes the corner points at
 * construction; setStrokeEnd() only stores the fraction and asks for a redraw, and draw() walks
 * the points up to that fraction to build the outline. The points lie in the circle's own square,
 * so draw() shifts them by half the line width into the view.
 */
#include "app/widgets/ZQCProgressHUDRing.h"

#include "platform/ui/image/BitmapContext.h"
#include "platform/ui/image/DrawingContext.h"
#include "platform/ui/image/Path.h"

#include <algorithm>
#include <cmath>
#include <numbers>

std::shared_ptr<ZQCProgressHUDRing> ZQCProgressHUDRing::create(ui::Point center, double radius, double lineWidth,
                                                               ui::Color color) {
    const double reach = radius + lineWidth / 2;
    const ui::Rect frame(center.x - reach, center.y - reach, 2 * reach, 2 * reach);
    return std::shared_ptr<ZQCProgressHUDRing>(new ZQCProgressHUDRing(frame, radius, lineWidth, color));
}

ZQCProgressHUDRing::ZQCProgressHUDRing(const ui::Rect& frame, double radius, double lineWidth, ui::Color color)
    : ui::View(frame), radius_(radius), lineWidth_(lineWidth), color_(color),
      points_(createCirclePath(radius, kSampleCount)) {
    setBackgroundColor(ui::Color::clear());
    setUserInteractionEnabled(false);
}

ui::Point ZQCProgressHUDRing::pointOnCircle(double radius, double angleInDegrees) {
    const float radians = static_cast<float>(angleInDegrees * std::numbers::pi / 180);
    const float r = static_cast<float>(radius);
    return {r * std::cos(radians) + r, r * std::sin(radians) + r};
}

std::vector<ui::Point> ZQCProgressHUDRing::createCirclePath(double radius, int sampleCount) {
    std::vector<ui::Point> points;
    const double step = 360.0 / sampleCount;
    // With y growing downwards, -90° is the top: for radius 14 the first point is (14, 0), and
    // point 18 of 72, at 0°, is (28, 14).
    for (int i = 0; i < sampleCount; ++i)
        points.push_back(pointOnCircle(radius, -90 + i * step));
    // The repeated first point gives the last side its end, so a stroke end of 1 reaches index 72
    // of 73 points.
    points.push_back(points.front());
    return points;
}

void ZQCProgressHUDRing::setStrokeEnd(double end) {
    end = std::clamp(end, 0.0, 1.0);
    if (end == strokeEnd_)
        return;
    strokeEnd_ = end;
    setNeedsDisplay();
}

void ZQCProgressHUDRing::draw(ui::DrawingContext& context, const ui::Rect&) const {
    // The stroked part as a band: its outer edge forwards, its inner edge
    // back, so the ends are cut square.
    const double reach = strokeEnd_ * (points_.size() - 1);
    if (reach <= 0)
        return;
    // The circle's square lies half a line width inside the view.
    const double inset = lineWidth_ / 2;
    const ui::Point centre{radius_ + inset, radius_ + inset};
    std::vector<ui::Point> along;
    const auto whole = static_cast<size_t>(std::floor(reach));
    for (size_t i = 0; i <= whole; ++i)
        along.push_back({points_[i].x + inset, points_[i].y + inset});
    // A stroke end of 0.26 gives 18.72: points 0 to 18, then one 0.72 of the way along the next
    // side. At 1 the part is 0 and no point past the last is read.
    if (const double part = reach - whole; part > 0 && whole + 1 < points_.size()) {
        const auto& a = points_[whole];
        const auto& b = points_[whole + 1];
        along.push_back({a.x + (b.x - a.x) * part + inset, a.y + (b.y - a.y) * part + inset});
    }
    const double half = lineWidth_ / 2;
    // Moves a point along its ray from the centre, by +3 or -3 for a line width of 6; a point on
    // the centre stays there instead of dividing by zero.
    auto offset = [&](const ui::Point& p, double by) {
        const double dx = p.x - centre.x;
        const double dy = p.y - centre.y;
        const double length = std::hypot(dx, dy);
        const double scale = length > 0 ? (length + by) / length : 0;
        return ui::Point{centre.x + dx * scale, centre.y + dy * scale};
    };
    ui::Path band;
    band.moveTo(offset(along.front(), half));
    for (size_t i = 1; i < along.size(); ++i)
        band.lineTo(offset(along[i], half));
    for (size_t i = along.size(); i-- > 0;)
        band.lineTo(offset(along[i], -half));
    band.closeSubpath();
    context.canvas().fillPath(band, color_);
}
