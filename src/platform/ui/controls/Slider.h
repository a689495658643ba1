#pragma once

#include "platform/ui/controls/ButtonStateValues.h"
#include "platform/ui/image/Color.h"
#include "platform/ui/controls/Control.h"
#include "platform/ui/image/Image.h"

#include <memory>
#include <optional>

namespace ui {

// A value between a minimum and a maximum, chosen by dragging a thumb along
// a track. A drag must start on the thumb; it sends ValueChanged on every
// change while continuous, otherwise once when the finger lifts (if the
// value changed). Setting the value from code sends nothing.
class Slider : public Control {
public:
    static constexpr double kThumbSize = 28;
    static constexpr double kTrackHeight = 2;
    static constexpr double kHeight = 34;

    static std::shared_ptr<Slider> create(const Rect& frame = {});

    double value() const { return value_; }
    // Kept within the minimum and the maximum.
    void setValue(double value, bool animated = false);
    double minimumValue() const { return minimumValue_; }
    // Raises the maximum when it would lie below.
    void setMinimumValue(double value);
    double maximumValue() const { return maximumValue_; }
    // Lowers the minimum when it would lie above.
    void setMaximumValue(double value);
    bool isContinuous() const { return continuous_; }
    void setContinuous(bool continuous) { continuous_ = continuous; }

    const std::optional<Color>& minimumTrackTintColor() const { return minimumTrackTintColor_; }
    void setMinimumTrackTintColor(const std::optional<Color>& color);
    const std::optional<Color>& maximumTrackTintColor() const { return maximumTrackTintColor_; }
    void setMaximumTrackTintColor(const std::optional<Color>& color);
    const std::optional<Color>& thumbTintColor() const { return thumbTintColor_; }
    void setThumbTintColor(const std::optional<Color>& color);

    void setThumbImage(std::shared_ptr<const Image> image, ControlStates state = ControlState::Normal);
    std::shared_ptr<const Image> thumbImageForState(ControlStates state) const;
    std::shared_ptr<const Image> currentThumbImage() const;
    void setMinimumTrackImage(std::shared_ptr<const Image> image, ControlStates state = ControlState::Normal);
    std::shared_ptr<const Image> minimumTrackImageForState(ControlStates state) const;
    void setMaximumTrackImage(std::shared_ptr<const Image> image, ControlStates state = ControlState::Normal);
    std::shared_ptr<const Image> maximumTrackImageForState(ControlStates state) const;

    // Geometry, as the platform names it: the track runs the bounds' width
    // through their middle; the thumb's travel ends where it touches the ends.
    virtual Rect trackRectForBounds(const Rect& bounds) const;
    virtual Rect thumbRectForBounds(const Rect& bounds, const Rect& trackRect, double value) const;

    Size sizeThatFits(Size size) const override;

    bool beginTracking(const Touch& touch, const Event& event) override;
    bool continueTracking(const Touch& touch, const Event& event) override;
    void endTracking(const Touch& touch, const Event& event) override;

protected:
    explicit Slider(const Rect& frame);

private:
    Size thumbSize() const;
    void moveThumb(const Touch& touch, const Event& event);

    double value_ = 0;
    double minimumValue_ = 0;
    double maximumValue_ = 1;
    bool continuous_ = true;
    std::optional<Color> minimumTrackTintColor_;
    std::optional<Color> maximumTrackTintColor_;
    std::optional<Color> thumbTintColor_;
    ButtonStateValues<std::shared_ptr<const Image>> thumbImages_;
    ButtonStateValues<std::shared_ptr<const Image>> minimumTrackImages_;
    ButtonStateValues<std::shared_ptr<const Image>> maximumTrackImages_;
    // While dragging: the finger's distance from the thumb's centre, and the
    // value when the drag began.
    double grabOffset_ = 0;
    double valueAtGrab_ = 0;
};

} // namespace ui
