#pragma once

#include <cstdint>

namespace ui {

// The platform's numbers, which callers pass around as plain integers.
enum class StatusBarStyle { Default = 0, LightContent = 1, BlackOpaque = 2 };

enum class StatusBarAnimation { None = 0, Fade = 1, Slide = 2 };

enum class InterfaceOrientation {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeRight = 3,
    LandscapeLeft = 4,
};

// A set of orientations: bit n stands for the orientation numbered n.
using InterfaceOrientationMask = uint32_t;
struct InterfaceOrientations {
    static constexpr InterfaceOrientationMask Portrait = 1u << 1;
    static constexpr InterfaceOrientationMask PortraitUpsideDown = 1u << 2;
    static constexpr InterfaceOrientationMask LandscapeRight = 1u << 3;
    static constexpr InterfaceOrientationMask LandscapeLeft = 1u << 4;
    static constexpr InterfaceOrientationMask Landscape = LandscapeLeft | LandscapeRight;
    static constexpr InterfaceOrientationMask AllButUpsideDown = Portrait | Landscape; // 26
    static constexpr InterfaceOrientationMask All = AllButUpsideDown | PortraitUpsideDown;
};

} // namespace ui
