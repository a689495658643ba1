#pragma once

#include "platform/ui/view/Geometry.h"

#include <cstdint>

// The screen sizes layout code is written for, from the main screen's idiom,
// scale and bounds.
namespace Resolutions {

// 1 phone 320 × 480 points at scale 1, 2 the same at scale 2, 3 phone
// 320 × 568, 4 pad at scale 1, 5 pad at scale 2, 6 phone 375 × 667, 7 phone
// 414 × 736, 8 never told apart, 9 the 414-point phone in zoomed display
// mode; 0 anything else.
uint32_t resolution();

// Pixel sizes of a resolution type; zero size outside 1...9. The phone-only
// table gives the two pad types the sizes of the 3.5-inch phones.
ui::Size sizeForResolution(uint32_t type);
ui::Size iphoneOnlySizeForResolution(uint32_t type);
ui::Size resolutionSize();
ui::Size resolutionIphoneOnly();

// The main screen can tell its scale and it is above 1.
bool retinaResolution();

// The screen's width and height in whole points, fixed at the first call
// that finds one: the pad's bounds as they are then, the phone's by its
// resolution type. 0 (and nothing fixed) for a phone of an unknown type.
int64_t currentDeviceResolutionWidth();
int64_t currentDeviceResolutionHeight();

// Forgets the fixed sizes.
void resetForTesting();

} // namespace Resolutions
