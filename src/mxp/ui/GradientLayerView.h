#pragma once

#include "platform/ui/image/Color.h"
#include "platform/ui/view/View.h"

#include <memory>

// Stands in for a gradient sublayer: a view that paints a vertical gradient
// from `startColor` at the top edge to `endColor` at the bottom, and lets
// touches through to the views behind it.
class GradientLayerView : public ui::View {
public:
    static std::shared_ptr<GradientLayerView> create(const ui::Rect& frame, const ui::Color& startColor,
                                                     const ui::Color& endColor);

    const ui::Color& startColor() const { return startColor_; }
    const ui::Color& endColor() const { return endColor_; }
    // The colour `y` points below the top of the bounds, each component in
    // a straight line between the two colours.
    ui::Color colorAt(double y) const;

    void draw(ui::DrawingContext& context, const ui::Rect& rect) const override;

protected:
    GradientLayerView(const ui::Rect& frame, const ui::Color& startColor, const ui::Color& endColor)
        : ui::View(frame), startColor_(startColor), endColor_(endColor) {}

private:
    ui::Color startColor_;
    ui::Color endColor_;
};
