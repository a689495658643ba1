#pragma once

#include "platform/ui/view/View.h"

#include <memory>

// The voice panel's circular play progress: a blue sector growing clockwise
// from the top, a dark disc over its middle that leaves a ring, and a dot
// running just ahead of the sector's edge. Main thread.
class ZQCRoundProgressView final : public ui::View {
public:
    static constexpr double kInnerInset = 7;
    static constexpr double kDotSize = 12;
    // The dot runs this many degrees ahead of the sector's edge.
    static constexpr double kDotLeadDegrees = 2;

    static std::shared_ptr<ZQCRoundProgressView> create(const ui::Rect& frame = {});

    float progress() const { return progress_; }
    // 0 to 1; redraws only when the value changes.
    void setProgress(float progress);

    // Where the drawing goes for a view of `size`: the sector's radius and
    // centre (whole-number halves of the sides), and the dot's centre.
    struct Geometry {
        double radius = 0;
        ui::Point centre;
        ui::Point dot;
    };
    static Geometry geometry(ui::Size size, float progress);

    void draw(ui::DrawingContext& context, const ui::Rect& rect) const override;

private:
    explicit ZQCRoundProgressView(const ui::Rect& frame);

    float progress_ = 0;
};
