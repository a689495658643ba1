#pragma once

#include "platform/ui/image/Color.h"
#include "platform/ui/controls/Control.h"

#include <memory>
#include <optional>

namespace ui {

// An on/off switch of the platform's fixed size. A tap anywhere toggles it;
// a drag ends on the side the finger is lifted (right is on). Only the user
// sends ValueChanged, and only when the value changed.
class Switch : public Control {
public:
    static constexpr Size kSize{51, 31};
    // A finger that moves less than this is a tap.
    static constexpr double kTapSlop = 5;

    // Any size given is replaced by kSize.
    static std::shared_ptr<Switch> create(const Rect& frame = {});

    bool isOn() const { return on_; }
    void setOn(bool on, bool animated = false);

    const std::optional<Color>& onTintColor() const { return onTintColor_; }
    void setOnTintColor(const std::optional<Color>& color);
    const std::optional<Color>& tintColor() const { return tintColor_; }
    void setTintColor(const std::optional<Color>& color);
    const std::optional<Color>& thumbTintColor() const { return thumbTintColor_; }
    void setThumbTintColor(const std::optional<Color>& color);

    Size sizeThatFits(Size size) const override;

    bool beginTracking(const Touch& touch, const Event& event) override;
    void endTracking(const Touch& touch, const Event& event) override;

protected:
    explicit Switch(const Rect& frame);

private:
    bool on_ = false;
    std::optional<Color> onTintColor_;
    std::optional<Color> tintColor_;
    std::optional<Color> thumbTintColor_;
    Point touchStart_;
};

} // namespace ui
