#pragma once

#include <string>

// What the tail colour picker tells its owner, and asks it.
class ZQCColorPanelDelegate {
public:
    virtual ~ZQCColorPanelDelegate() = default;

    // A swatch was chosen: its colour as hexadecimal text.
    virtual void changeTextColor(const std::string& /*color*/) {}
    virtual std::string getSelectedColor() { return {}; }
};
