#pragma once

#include "app/utils/ZQCWindowSize.h"

// The window's size in points, as the share screens lay themselves out.
inline double shareWindowWidth() {
    return static_cast<double>(getZQCWindowWidth());
}

inline double shareWindowHeight() {
    return static_cast<double>(getZQCWindowHeight());
}
