#pragma once

#include "platform/ui/image/Color.h"
#include "platform/ui/view/View.h"

#include <memory>

// The shade over a turning page: a horizontal gradient from clear black to
// black at half opacity, running from `startX` to `endX` (fractions of the
// width). Its alpha sets how dark the page looks.
class MXPFlipShadingView : public ui::View {
public:
    static constexpr ui::Color kStartColor = ui::Color::rgba(0, 0, 0, 0);
    static constexpr ui::Color kEndColor = ui::Color::rgba(0, 0, 0, 0.5);

    static std::shared_ptr<MXPFlipShadingView> create(const ui::Rect& frame, double startX, double endX);

    double startX() const { return startX_; }
    double endX() const { return endX_; }
    // The gradient's colour at `x` points from the left edge.
    ui::Color colorAt(double x) const;

    void draw(ui::DrawingContext& context, const ui::Rect& rect) const override;

protected:
    MXPFlipShadingView(const ui::Rect& frame, double startX, double endX)
        : ui::View(frame), startX_(startX), endX_(endX) {}

private:
    double startX_;
    double endX_;
};
