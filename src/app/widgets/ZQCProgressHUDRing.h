#pragma once

#include "platform/ui/view/View.h"

#include <memory>
#include <vector>

// One ring of the HUD's progress: a closed polygon of 72 points around a
// circle, stroked with square ends up to its stroke end (0 to 1) of the way
// round, clockwise from the top. The view is the circle's square grown by
// half the line width on each side, so the stroke lies inside it. Main
// thread.
class ZQCProgressHUDRing final : public ui::View {
public:
    static constexpr int kSampleCount = 72;

    static std::shared_ptr<ZQCProgressHUDRing> create(ui::Point center, double radius, double lineWidth,
                                                      ui::Color color);

    double strokeEnd() const { return strokeEnd_; }
    void setStrokeEnd(double end);
    // The ring's corner points, in the circle's square.
    const std::vector<ui::Point>& points() const { return points_; }

    // A point of the circle of `radius` at an angle from +x, relative to the
    // circle's square (its centre at radius, radius).
    static ui::Point pointOnCircle(double radius, double angleInDegrees);
    // The polygon from -90° in `sampleCount` equal steps, closed by its first
    // point again.
    static std::vector<ui::Point> createCirclePath(double radius, int sampleCount);

    void draw(ui::DrawingContext& context, const ui::Rect& rect) const override;

private:
    ZQCProgressHUDRing(const ui::Rect& frame, double radius, double lineWidth, ui::Color color);

    double radius_;
    double lineWidth_;
    ui::Color color_;
    double strokeEnd_ = 1;
    std::vector<ui::Point> points_;
};
