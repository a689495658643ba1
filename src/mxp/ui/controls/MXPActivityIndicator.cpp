#include "mxp/ui/controls/MXPActivityIndicator.h"

#include "platform/base/Timer.h"
#include "platform/ui/image/BitmapContext.h"
#include "platform/ui/image/DrawingContext.h"

#include <cmath>
#include <numbers>

namespace {

struct Style {
    ui::Color color;
    ui::Size finSize;
    ui::Size cornerRadii;
    uint64_t radius;
};

Style styleFor(int64_t style) {
    switch (style) {
    case 0:
        return {ui::Color::opaqueWhite(), {3, 9}, {2, 2}, 8};
    case 1:
        return {ui::Color::opaqueWhite(), {2, 5}, {1, 1}, 5};
    default:
        return {ui::Color::darkGray(), {2, 5}, {1, 1}, 5};
    }
}

} // namespace

std::shared_ptr<MXPActivityIndicator> MXPActivityIndicator::create(const ui::Rect& frame) {
    std::shared_ptr<MXPActivityIndicator> indicator(new MXPActivityIndicator(frame));
    indicator->setActivityIndicatorViewStyle(2);
    return indicator;
}

std::shared_ptr<MXPActivityIndicator> MXPActivityIndicator::createWithActivityIndicatorStyle(int64_t style) {
    auto indicator = create();
    indicator->setActivityIndicatorViewStyle(style);
    return indicator;
}

MXPActivityIndicator::~MXPActivityIndicator() {
    if (timer_)
        timer_->invalidate();
}

void MXPActivityIndicator::setActivityIndicatorViewStyle(int64_t style) {
    style_ = style;
    setBackgroundColor(ui::Color::clear());
    direction_ = -1;
    roundedCoreners_ = MXPRectCorner::AllCorners;
    stepDuration_ = 0.1;
    setSteps(12);
    stopAnimating();
    Style values = styleFor(style);
    color_ = values.color;
    finSize_ = values.finSize;
    cornerRadii_ = values.cornerRadii;
    setIndicatorRadius(values.radius);
    setNeedsDisplay();
}

void MXPActivityIndicator::setSteps(uint64_t steps) {
    steps_ = steps;
    uint64_t degrees = steps == 0 ? 0 : 360 / steps;
    anglePerStep_ = static_cast<double>(degrees) * std::numbers::pi / 180;
    setNeedsDisplay();
}

void MXPActivityIndicator::setIndicatorRadius(uint64_t radius) {
    indicatorRadius_ = radius;
    ui::Rect frame = this->frame();
    double side = 2.0 * static_cast<double>(radius) + 2 * finSize_.height;
    frame.size = {side, side};
    setFrame(frame);
    setNeedsDisplay();
}

void MXPActivityIndicator::setFinSize(ui::Size size) {
    finSize_ = size;
    setNeedsDisplay();
}

void MXPActivityIndicator::setColor(const ui::Color& color) {
    color_ = color;
    setNeedsDisplay();
}

void MXPActivityIndicator::setRoundedCoreners(uint64_t corners) {
    roundedCoreners_ = corners;
    setNeedsDisplay();
}

void MXPActivityIndicator::setCornerRadii(ui::Size radii) {
    cornerRadii_ = radii;
    setNeedsDisplay();
}

void MXPActivityIndicator::setDirection(int32_t direction) {
    direction_ = direction;
    setNeedsDisplay();
}

void MXPActivityIndicator::setStepsAndStepDuration(uint64_t steps, double stepDuration) {
    if (steps != steps_)
        setSteps(steps);
    if (stepDuration != stepDuration_)
        setStepDuration(stepDuration);
}

void MXPActivityIndicator::setIndicatorRadiusAndFinSize(uint64_t radius, ui::Size finSize) {
    if (radius != indicatorRadius_)
        setIndicatorRadius(radius);
    if (finSize != finSize_)
        setFinSize(finSize);
}

void MXPActivityIndicator::startAnimating() {
    if (timer_)
        timer_->invalidate();
    currentStep_ = 0;
    // The timer lets go of the view once it is released.
    std::weak_ptr<MXPActivityIndicator> weak = base::weakFrom(*this);
    timer_ = base::Timer::scheduled(stepDuration_, true, [weak](base::Timer&) {
        if (auto self = weak.lock()) {
            self->currentStep_ += 1;
            self->setNeedsDisplay();
        }
    });
    animating_ = true;
    if (hidesWhenStopped_)
        setHidden(false);
}

void MXPActivityIndicator::stopAnimating() {
    if (timer_)
        timer_->invalidate();
    timer_.reset();
    animating_ = false;
    if (hidesWhenStopped_)
        setHidden(true);
}

ui::Color MXPActivityIndicator::colorForStep(uint64_t step) const {
    if (steps_ == 0)
        return color_;
    double alpha = 1 - static_cast<double>(step % steps_) / static_cast<double>(steps_);
    return color_.withAlpha(alpha);
}

ui::Color MXPActivityIndicator::colorOfFin(uint64_t fin) const {
    auto steps = static_cast<int64_t>(steps_);
    if (steps == 0)
        return color_;
    int64_t step = (static_cast<int64_t>(currentStep_) + direction_ * static_cast<int64_t>(fin)) % steps;
    if (step < 0)
        step += steps;
    return colorForStep(static_cast<uint64_t>(step));
}

void MXPActivityIndicator::fillFin(ui::DrawingContext& context, const ui::Rect& fin, const ui::Color& color) const {
    auto& canvas = context.canvas();
    canvas.save();
    canvas.clipToRoundedRect(fin, cornerRadii_.width, cornerRadii_.height);
    canvas.fillRect(fin, color);
    canvas.restore();
    // Corners left out of the mask stay square.
    double rx = std::min(cornerRadii_.width, fin.width() / 2);
    double ry = std::min(cornerRadii_.height, fin.height() / 2);
    const struct {
        uint64_t corner;
        double x, y;
    } corners[] = {{MXPRectCorner::TopLeft, fin.minX(), fin.minY()},
                   {MXPRectCorner::TopRight, fin.maxX() - rx, fin.minY()},
                   {MXPRectCorner::BottomLeft, fin.minX(), fin.maxY() - ry},
                   {MXPRectCorner::BottomRight, fin.maxX() - rx, fin.maxY() - ry}};
    for (const auto& corner : corners) {
        if (!(roundedCoreners_ & corner.corner))
            canvas.fillRect(ui::Rect(corner.x, corner.y, rx, ry), color);
    }
}

void MXPActivityIndicator::draw(ui::DrawingContext& context, const ui::Rect&) const {
    if (steps_ == 0)
        return;
    auto& canvas = context.canvas();
    ui::Rect bounds = this->bounds();
    ui::Rect fin(bounds.width() / 2 - finSize_.width / 2, 0, finSize_.width, finSize_.height);
    canvas.save();
    for (uint64_t i = 0; i < steps_; ++i) {
        fillFin(context, fin, colorOfFin(i));
        canvas.translate(bounds.midX(), bounds.midY());
        canvas.rotate(anglePerStep_);
        canvas.translate(-bounds.midX(), -bounds.midY());
    }
    canvas.restore();
}
