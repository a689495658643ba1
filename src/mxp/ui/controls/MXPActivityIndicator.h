#pragma once

#include "platform/ui/image/Color.h"
#include "platform/ui/view/View.h"

#include <cstdint>
#include <memory>

namespace base {
class Timer;
}

// Which corners of a fin are rounded (bits, as the platform numbers them).
struct MXPRectCorner {
    static constexpr uint64_t TopLeft = 1u << 0;
    static constexpr uint64_t TopRight = 1u << 1;
    static constexpr uint64_t BottomLeft = 1u << 2;
    static constexpr uint64_t BottomRight = 1u << 3;
    static constexpr uint64_t AllCorners = 0xF;
};

// A spinner drawn as a ring of rounded fins whose transparency turns step by
// step, with the platform spinner's three styles and every dimension
// adjustable. Styles: 0 large white (34 points), 1 white and 2 grey (20).
class MXPActivityIndicator : public ui::View {
public:
    static std::shared_ptr<MXPActivityIndicator> create(const ui::Rect& frame = {});
    // Sized by the style.
    static std::shared_ptr<MXPActivityIndicator> createWithActivityIndicatorStyle(int64_t style);
    ~MXPActivityIndicator() override;

    int64_t activityIndicatorViewStyle() const { return style_; }
    // Applies every value of the style and stops the animation.
    void setActivityIndicatorViewStyle(int64_t style);

    uint64_t steps() const { return steps_; }
    // Also sets the angle between fins: 360 ÷ steps whole degrees.
    void setSteps(uint64_t steps);
    double anglePerStep() const { return anglePerStep_; }
    uint64_t indicatorRadius() const { return indicatorRadius_; }
    // Resizes the view to a square of 2 × radius + 2 × the fin height,
    // keeping its origin.
    void setIndicatorRadius(uint64_t radius);
    double stepDuration() const { return stepDuration_; }
    void setStepDuration(double seconds) { stepDuration_ = seconds; }
    ui::Size finSize() const { return finSize_; }
    void setFinSize(ui::Size size);
    const ui::Color& color() const { return color_; }
    void setColor(const ui::Color& color);
    uint64_t roundedCoreners() const { return roundedCoreners_; }
    void setRoundedCoreners(uint64_t corners);
    ui::Size cornerRadii() const { return cornerRadii_; }
    void setCornerRadii(ui::Size radii);
    // -1: the bright fin travels clockwise; 1: anticlockwise.
    int32_t direction() const { return direction_; }
    void setDirection(int32_t direction);
    bool hidesWhenStopped() const { return hidesWhenStopped_; }
    void setHidesWhenStopped(bool hides) { hidesWhenStopped_ = hides; }

    // Each changes only what differs, in the order given.
    void setStepsAndStepDuration(uint64_t steps, double stepDuration);
    void setIndicatorRadiusAndFinSize(uint64_t radius, ui::Size finSize);

    // Restarts from step 0 when already animating.
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }
    double currentStep() const { return currentStep_; }

    // The colour with alpha 1 − (step mod steps) ÷ steps.
    ui::Color colorForStep(uint64_t step) const;
    // The colour of fin `fin` (counted clockwise from the top) now.
    ui::Color colorOfFin(uint64_t fin) const;

    void draw(ui::DrawingContext& context, const ui::Rect& rect) const override;

protected:
    explicit MXPActivityIndicator(const ui::Rect& frame) : ui::View(frame) {}

private:
    void fillFin(ui::DrawingContext& context, const ui::Rect& fin, const ui::Color& color) const;

    int64_t style_ = 2;
    uint64_t steps_ = 0;
    double anglePerStep_ = 0;
    uint64_t indicatorRadius_ = 0;
    double stepDuration_ = 0;
    ui::Size finSize_;
    ui::Color color_;
    uint64_t roundedCoreners_ = MXPRectCorner::AllCorners;
    ui::Size cornerRadii_;
    int32_t direction_ = -1;
    bool hidesWhenStopped_ = false;
    bool animating_ = false;
    double currentStep_ = 0;
    std::shared_ptr<base::Timer> timer_;
};
