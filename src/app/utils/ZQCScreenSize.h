#pragma once

#include <cstdint>

// The width and height screens lay themselves out in: on a simulator the
// application window's (getZQCWindowWidth/Height), on a device the device's
// resolution in points. Halving them is an integer division.
int64_t ZQCScreenWidth();
int64_t ZQCScreenHeight();
