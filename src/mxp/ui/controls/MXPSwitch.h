#pragma once

#include "platform/ui/image/Color.h"
#include "platform/ui/controls/Control.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageView.h"

#include <cstdint>
#include <functional>
#include <memory>

// A flat on/off switch built from plain views, so that every colour, the
// corner shape and optional on/off pictures can be set: a track, a knob
// with a soft shadow that slides between the ends and stretches while the
// finger is down. A touch of 0.2 s or less toggles; a longer one ends on the
// side the finger is lifted. Only touches send ValueChanged, and only when
// the value changed.
class MXPSwitch : public ui::Control {
public:
    static constexpr ui::Rect kDefaultFrame{135, 100, 50, 30};
    static constexpr double kAnimationDuration = 0.3;
    static constexpr double kTapDuration = 0.2;
    // How much wider the knob grows while the finger is down.
    static constexpr double kStretch = 5;

    // An empty frame is replaced by kDefaultFrame. Type 0 has fully rounded
    // ends, any other a corner radius of 2.
    static std::shared_ptr<MXPSwitch> create(const ui::Rect& frame = {}, int32_t switchType = 0);
    static std::shared_ptr<MXPSwitch> createWithSwitchType(int32_t switchType) { return create({}, switchType); }

    bool isOn() const { return on_; }
    // Sends nothing.
    void setOn(bool on, bool animated = false);

    int32_t switchType() const { return switchType_; }
    void setSwitchType(int32_t type);

    const ui::Color& inactiveColor() const { return inactiveColor_; }
    void setInactiveColor(const ui::Color& color);
    const ui::Color& activeColor() const { return activeColor_; }
    void setActiveColor(const ui::Color& color) { activeColor_ = color; }
    const ui::Color& onColor() const { return onColor_; }
    void setOnColor(const ui::Color& color);
    const ui::Color& borderColor() const { return borderColor_; }
    void setBorderColor(const ui::Color& color);
    const ui::Color& knobColor() const { return knobColor_; }
    void setKnobColor(const ui::Color& color);
    const ui::Color& shadowColor() const { return shadowColor_; }
    void setShadowColor(const ui::Color& color);
    // Repaints the knob and the track (with the inactive colour) only.
    void setSwitchColors(const ui::Color& knobColor, const ui::Color& onColor, const ui::Color& activeColor,
                         const ui::Color& inactiveColor, const ui::Color& borderColor, const ui::Color& shadowColor);

    const std::shared_ptr<const ui::Image>& onImage() const { return onImage_; }
    void setOnImage(std::shared_ptr<const ui::Image> image);
    const std::shared_ptr<const ui::Image>& offImage() const { return offImage_; }
    void setOffImage(std::shared_ptr<const ui::Image> image);
    void setSwitchImages(std::shared_ptr<const ui::Image> onImage, std::shared_ptr<const ui::Image> offImage);
    bool displayImage() const { return displayImage_; }
    void setDisplayImage(bool display);

    // The parts, for looks and tests.
    const std::shared_ptr<ui::View>& backgroundView() const { return background_; }
    const std::shared_ptr<ui::View>& knobView() const { return knob_; }
    const std::shared_ptr<ui::ImageView>& onImageView() const { return onImageView_; }
    const std::shared_ptr<ui::ImageView>& offImageView() const { return offImageView_; }

    void layoutSubviews() override;
    bool beginTracking(const ui::Touch& touch, const ui::Event& event) override;
    bool continueTracking(const ui::Touch& touch, const ui::Event& event) override;
    void endTracking(const ui::Touch& touch, const ui::Event& event) override;
    void cancelTracking(const ui::Event& event) override;

protected:
    explicit MXPSwitch(const ui::Rect& frame);

private:
    void build();
    void applyCorners();
    void updateImageViews();
    void showOn(bool animated);
    void showOff(bool animated);
    // Runs `changes` inside the knob animation, or at once.
    void present(bool animated, const std::function<void()>& changes);
    double restKnobWidth() const { return bounds().height() - 2; }

    bool on_ = false;
    int32_t switchType_ = 0;
    ui::Color inactiveColor_ = ui::Color::clear();
    ui::Color activeColor_ = ui::Color::rgba(0.89, 0.89, 0.89);
    ui::Color onColor_ = ui::Color::rgba(0.30, 0.85, 0.39);
    ui::Color borderColor_ = ui::Color::rgba(0.89, 0.89, 0.91);
    ui::Color knobColor_ = ui::Color::opaqueWhite();
    ui::Color shadowColor_ = ui::Color::gray();
    std::shared_ptr<const ui::Image> onImage_;
    std::shared_ptr<const ui::Image> offImage_;
    bool displayImage_ = false;

    std::shared_ptr<ui::View> background_;
    std::shared_ptr<ui::ImageView> onImageView_;
    std::shared_ptr<ui::ImageView> offImageView_;
    std::shared_ptr<ui::View> knob_;
    // Unix seconds at which the current touch began.
    double startTime_ = 0;
    // While a knob animation runs layout leaves the parts alone.
    bool isAnimating_ = false;
    // From touch down until the touch ends: the knob is stretched.
    bool fingerDown_ = false;
};
