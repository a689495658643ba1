#pragma once

#include "platform/ui/view/View.h"

#include <cstdint>
#include <memory>

// The skin's spinner: a half-circle arc in a square view, shown while it
// animates and invisible (alpha 0) while it does not.
class ZQCSpinningCircle : public ui::View {
public:
    // Kind 0 is 37 points square, 1 is 50, 2 is 10; any other kind is empty.
    static std::shared_ptr<ZQCSpinningCircle> circleWithSize(int32_t sizeKind, const ui::Color& color);

    bool isAnimating() const { return isAnimating_; }
    void setIsAnimating(bool animating);
    const ui::Color& color() const { return color_; }
    float speed() const { return speed_; }
    void setSpeed(float secondsPerHalfTurn) { speed_ = secondsPerHalfTurn; }
    // A soft halo of the arc's colour around it (the look of a blur-6 shadow).
    bool hasGlow() const { return hasGlow_; }
    void setHasGlow(bool glow);

    void draw(ui::DrawingContext& context, const ui::Rect& rect) const override;

protected:
    ZQCSpinningCircle(double side, int32_t sizeKind, const ui::Color& color);

private:
    int32_t circleSize_;
    ui::Color color_;
    // Seconds per half turn.
    float speed_ = 0.5f;
    bool isAnimating_ = false;
    bool hasGlow_ = false;
};
