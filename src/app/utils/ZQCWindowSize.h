#pragma once

#include <cstdint>

// The application window's width and height in whole points, read from the
// key window the first time they are asked for while unknown (0), then kept
// for the life of the process, so later rotations do not change them.
int64_t getZQCWindowWidth();
int64_t getZQCWindowHeight();

// The width that full-width layouts are measured against: the window's on a
// simulator, else the device's resolution width.
int64_t getZQCScreenWidth();

// Forgets the kept values.
void resetZQCWindowSizeForTesting();
