#pragma once

#include "platform/ui/controls/Button.h"

#include <memory>

// A button that pulses between 85 % and its full size while a request runs.
class ZQCActivityButton : public ui::Button {
public:
    static constexpr const char* kJumpAnimationKey = "jumpAnimation";
    static constexpr double kPulseDuration = 0.35;

    static std::shared_ptr<ZQCActivityButton> create(const ui::Rect& frame = {});

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const;

protected:
    explicit ZQCActivityButton(const ui::Rect& frame) : ui::Button(ui::ButtonType::Custom, frame) {}

private:
    bool animating_ = false;
};
