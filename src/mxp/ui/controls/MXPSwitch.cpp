/*
 * Draws the switch from four subviews and moves them between an on and an off look. on_ holds the
 * settled value, while showOn and showOff only paint, so a drag can preview either side without
 * changing it. A touch runs from beginTracking, which stretches the knob, through continueTracking
 * to endTracking or cancelTracking, which clear fingerDown_ before setOn repaints. Animated
 * changes go through present, whose isAnimating_ flag holds layoutSubviews off. The views exist
 * only after build, so create calls it before any setter.
 */
#include "mxp/ui/controls/MXPSwitch.h"

#include "platform/base/Clock.h"
#include "platform/ui/image/ImageLibrary.h"
#include "platform/ui/view/Touch.h"
#include "platform/ui/animation/ViewAnimation.h"

namespace {

constexpr ui::AnimationOptions kKnobAnimation =
    ui::AnimationOption::BeginFromCurrentState | ui::AnimationOption::CurveEaseOut;
// The size of the generated stand-ins for the check and cross pictures.
constexpr ui::Size kMarkSize{12, 12};

} // namespace

std::shared_ptr<MXPSwitch> MXPSwitch::create(const ui::Rect& frame, int32_t switchType) {
    std::shared_ptr<MXPSwitch> toggle(new MXPSwitch(frame.isEmpty() ? kDefaultFrame : frame));
    // build comes first because setSwitchType rounds layers that build creates. For type 0 the
    // setter returns early and the corners set by build stand.
    toggle->build();
    toggle->setSwitchType(switchType);
    return toggle;
}

MXPSwitch::MXPSwitch(const ui::Rect& frame) : ui::Control(frame) {
    auto& library = ui::ImageLibrary::shared();
    onImage_ = library.imageOrPlaceholder("check", kMarkSize);
    offImage_ = library.imageOrPlaceholder("cross", kMarkSize);
}

void MXPSwitch::build() {
    double w = bounds().width();
    double h = bounds().height();

    background_ = ui::View::create(ui::Rect(0, 0, w, h));
    background_->setBackgroundColor(ui::Color::clear());
    background_->layer().setBorderWidth(1);
    background_->layer().setBorderColor(borderColor_);
    // Touches are left to the control itself, which does the tracking.
    background_->setUserInteractionEnabled(false);
    addSubview(background_);

    // Each picture fills the end the knob leaves free. At 50 by 30 the on picture spans x 0 to 20
    // and the off picture x 30 to 50, while the 28 wide knob rests at x 21 or x 1.
    onImageView_ = ui::ImageView::create(ui::Rect(0, 0, w - h, h));
    onImageView_->setAlpha(0);
    onImageView_->setContentMode(ui::ContentMode::Center);
    addSubview(onImageView_);

    offImageView_ = ui::ImageView::create(ui::Rect(h, 0, w - h, h));
    offImageView_->setAlpha(1);
    offImageView_->setContentMode(ui::ContentMode::Center);
    addSubview(offImageView_);
    updateImageViews();

    knob_ = ui::View::create(ui::Rect(1, 1, h - 2, h - 2));
    knob_->setBackgroundColor(knobColor_);
    knob_->layer().setShadowColor(shadowColor_);
    knob_->layer().setShadowRadius(2);
    knob_->layer().setShadowOpacity(0.5);
    knob_->layer().setShadowOffset(ui::Size{0, 3});
    // The shadow falls outside the knob's bounds, so clipping would cut it away.
    knob_->setClipsToBounds(false);
    knob_->setUserInteractionEnabled(false);
    addSubview(knob_);
    applyCorners();
}

void MXPSwitch::applyCorners() {
    double h = bounds().height();
    // Type 0 gives half circles: at a height of 30 the track gets 15 and the knob, 28 high, gets
    // 14.
    background_->layer().setCornerRadius(switchType_ == 0 ? h / 2 : 2);
    knob_->layer().setCornerRadius(switchType_ == 0 ? h / 2 - 1 : 2);
}

void MXPSwitch::setOn(bool on, bool animated) {
    on_ = on;
    if (on)
        showOn(animated);
    else
        showOff(animated);
}

void MXPSwitch::setSwitchType(int32_t type) {
    if (type == switchType_)
        return;
    switchType_ = type;
    if (type == 0 || type == 1)
        applyCorners();
}

void MXPSwitch::setInactiveColor(const ui::Color& color) {
    inactiveColor_ = color;
    // During a touch the track shows another colour, so the new one is only stored and the repaint
    // at the end of the touch picks it up.
    if (!on_ && !fingerDown_)
        background_->setBackgroundColor(color);
}

void MXPSwitch::setOnColor(const ui::Color& color) {
    onColor_ = color;
    if (on_ && !fingerDown_) {
        background_->setBackgroundColor(color);
        background_->layer().setBorderColor(color);
    }
}

void MXPSwitch::setBorderColor(const ui::Color& color) {
    borderColor_ = color;
    // The on look draws the border in onColor_, so while on the colour waits for the next showOff.
    if (!on_)
        background_->layer().setBorderColor(color);
}

void MXPSwitch::setKnobColor(const ui::Color& color) {
    knobColor_ = color;
    knob_->setBackgroundColor(color);
}

void MXPSwitch::setShadowColor(const ui::Color& color) {
    shadowColor_ = color;
    knob_->layer().setShadowColor(color);
}

void MXPSwitch::setSwitchColors(const ui::Color& knobColor, const ui::Color& onColor, const ui::Color& activeColor,
                                const ui::Color& inactiveColor, const ui::Color& borderColor,
                                const ui::Color& shadowColor) {
    setKnobColor(knobColor);
    onColor_ = onColor;
    activeColor_ = activeColor;
    inactiveColor_ = inactiveColor;
    borderColor_ = borderColor;
    shadowColor_ = shadowColor;
    background_->setBackgroundColor(inactiveColor);
}

void MXPSwitch::setOnImage(std::shared_ptr<const ui::Image> image) {
    onImage_ = std::move(image);
    updateImageViews();
}

void MXPSwitch::setOffImage(std::shared_ptr<const ui::Image> image) {
    offImage_ = std::move(image);
    updateImageViews();
}

void MXPSwitch::setSwitchImages(std::shared_ptr<const ui::Image> onImage, std::shared_ptr<const ui::Image> offImage) {
    setOnImage(std::move(onImage));
    setOffImage(std::move(offImage));
}

void MXPSwitch::setDisplayImage(bool display) {
    displayImage_ = display;
    updateImageViews();
}

// Hidden decides whether pictures are shown at all, alpha which of the two is seen. The images are
// set even while hidden, so setDisplayImage can reveal them later.
void MXPSwitch::updateImageViews() {
    onImageView_->setImage(onImage_);
    offImageView_->setImage(offImage_);
    onImageView_->setHidden(!displayImage_);
    offImageView_->setHidden(!displayImage_);
}

void MXPSwitch::layoutSubviews() {
    // Frames set now would fight with the ones the animation is moving to.
    if (isAnimating_)
        return;
    double w = bounds().width();
    double h = bounds().height();
    background_->setFrame(ui::Rect(0, 0, w, h));
    onImageView_->setFrame(ui::Rect(0, 0, w - h, h));
    offImageView_->setFrame(ui::Rect(h, 0, w - h, h));
    double knob = h - 2;
    // Uses the settled value and the rest width: at 50 by 30 the knob sits at 50 - 28 - 1 = 21
    // when on.
    knob_->setFrame(ui::Rect(on_ ? w - knob - 1 : 1, 1, knob, knob));
    applyCorners();
}

void MXPSwitch::present(bool animated, const std::function<void()>& changes) {
    if (!animated) {
        changes();
        return;
    }
    isAnimating_ = true;
    // The completion may run after the switch is gone, so it holds only a weak reference.
    std::weak_ptr<MXPSwitch> weak = base::weakFrom(*this);
    ui::ViewAnimation::animate(kAnimationDuration, 0, kKnobAnimation, changes, [weak](bool) {
        if (auto self = weak.lock())
            self->isAnimating_ = false;
    });
}

void MXPSwitch::showOn(bool animated) {
    present(animated, [this] {
        ui::Rect knob = knob_->frame();
        knob.size.width = fingerDown_ ? restKnobWidth() + kStretch : restKnobWidth();
        // The right edge stays 1 short of the end at either width. At 50 by 30 a resting knob is
        // 28 wide at x 21, a stretched one 33 wide at x 16; both end at 49.
        knob.origin.x = bounds().width() - (knob.width() + 1);
        knob_->setFrame(knob);
        background_->setBackgroundColor(onColor_);
        background_->layer().setBorderColor(onColor_);
        onImageView_->setAlpha(1);
        offImageView_->setAlpha(0);
    });
}

void MXPSwitch::showOff(bool animated) {
    present(animated, [this] {
        ui::Rect knob = knob_->frame();
        knob.size.width = fingerDown_ ? restKnobWidth() + kStretch : restKnobWidth();
        knob.origin.x = 1;
        knob_->setFrame(knob);
        // Off has two track colours, one under the finger and one at rest, so fingerDown_ must be
        // up to date before this runs.
        background_->setBackgroundColor(fingerDown_ ? activeColor_ : inactiveColor_);
        background_->layer().setBorderColor(borderColor_);
        onImageView_->setAlpha(0);
        offImageView_->setAlpha(1);
    });
}

bool MXPSwitch::beginTracking(const ui::Touch& touch, const ui::Event& event) {
    ui::Control::beginTracking(touch, event);
    // endTracking measures from here to tell a tap from a hold.
    startTime_ = base::Clock::current().unixTime();
    fingerDown_ = true;
    present(true, [this] {
        ui::Rect knob = knob_->frame();
        knob.size.width = restKnobWidth() + kStretch;
        if (on_) {
            // When on, the origin moves left by the stretch so the knob grows inwards; when off,
            // it keeps its origin and grows to the right.
            knob.origin.x = bounds().width() - knob.width() - 1;
            background_->setBackgroundColor(onColor_);
        } else {
            background_->setBackgroundColor(activeColor_);
        }
        knob_->setFrame(knob);
    });
    return true;
}

// Paints the side under the finger but leaves on_ alone, so endTracking can compare with the value
// from before the touch and cancelTracking can go back to it.
bool MXPSwitch::continueTracking(const ui::Touch& touch, const ui::Event& event) {
    ui::Control::continueTracking(touch, event);
    if (touch.locationInView(this).x > bounds().width() / 2)
        showOn(true);
    else
        showOff(true);
    return true;
}

void MXPSwitch::endTracking(const ui::Touch& touch, const ui::Event& event) {
    ui::Control::endTracking(touch, event);
    // The knob rests again once the finger is up.
    fingerDown_ = false;
    bool wasOn = on_;
    bool nowOn;
    // A tap flips the value wherever it lands. A longer touch goes by position: on a width of 50,
    // lifting at x 40 gives on, and exactly 25 still counts as off.
    if (base::Clock::current().unixTime() - startTime_ <= kTapDuration) {
        ui::Rect knob = knob_->frame();
        knob.size.width = restKnobWidth();
        knob_->setFrame(knob);
        nowOn = !on_;
    } else {
        nowOn = touch.locationInView(this).x > bounds().width() / 2;
    }
    setOn(nowOn, true);
    // Dragging across and back ends on the old value and sends nothing.
    if (nowOn != wasOn)
        sendActionsForControlEvents(ui::ControlEvent::ValueChanged, event);
}

void MXPSwitch::cancelTracking(const ui::Event& event) {
    ui::Control::cancelTracking(event);
    fingerDown_ = false;
    // Repaints the value from before the touch, which undoes a preview left by continueTracking.
    setOn(on_, true);
}
