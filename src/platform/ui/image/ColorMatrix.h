#pragma once

#include "platform/ui/image/Bitmap.h"

#include <array>
#include <cstdint>

namespace ui {

// An integer 4 × 4 matrix over the four 8-bit channels of each stored
// (premultiplied) pixel, taken in the order blue, green, red, alpha: the
// byte order of the platform's premultiplied-first bitmaps in memory. For
// each output channel i:
//
//   out[i] = clamp((Σ_j (in[j] + preBias[j]) · matrix[j·4 + i] + postBias[i]) / divisor, 0, 255)
//
// so row j says where input channel j goes. The division truncates toward
// zero. Colour channels are then capped at alpha so the pixel stays a valid
// premultiplied value.
struct ColorMatrix {
    std::array<int16_t, 16> matrix{};
    int32_t divisor = 1;
    std::array<int16_t, 4> preBias{};
    std::array<int32_t, 4> postBias{};

    static ColorMatrix identity();

    // `destination` must have the source's size (it may be the source);
    // false for a size mismatch or a zero divisor.
    bool apply(const Bitmap& source, Bitmap& destination) const;
};

} // namespace ui
