#pragma once

#include "platform/ui/controls/Button.h"

#include <cstdint>
#include <memory>

// The platform button behind one numbering of types, with normal and
// highlighted looks set in one call.
class MXPButton : public ui::Button {
public:
    // A system-type button.
    static std::shared_ptr<MXPButton> buttonWith7Style();
    // 0 custom, 1 system, 2 detail disclosure, 3 info light, 4 info dark,
    // 5 contact add, 6 system; nothing for any other value.
    static std::shared_ptr<MXPButton> buttonWithMXPType(int32_t type);

    using ui::Button::setBackgroundImage;
    using ui::Button::setTitleColor;
    void setTitleColor(const ui::Color& normal, const ui::Color& highlighted);
    void setBackgroundImage(std::shared_ptr<const ui::Image> normal, std::shared_ptr<const ui::Image> highlighted);

protected:
    explicit MXPButton(ui::ButtonType type) : ui::Button(type, {}) {}
};
