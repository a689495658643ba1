/*
 * Recolours a bitmap pixel by pixel with integer arithmetic, refusing a zero divisor or mismatched
 * sizes before anything is written.
 */
#include "platform/ui/image/ColorMatrix.h"

#include <algorithm>

namespace ui {

ColorMatrix ColorMatrix::identity() {
    ColorMatrix m;
    // A step of 5 walks the diagonal of the 4 × 4 array: indices 0, 5, 10 and 15.
    for (int i = 0; i < 4; ++i)
        m.matrix[static_cast<size_t>(i * 5)] = 1;
    return m;
}

bool ColorMatrix::apply(const Bitmap& source, Bitmap& destination) const {
    if (divisor == 0 || source.width() != destination.width() || source.height() != destination.height())
        return false;
    for (int y = 0; y < source.height(); ++y) {
        const uint32_t* in = source.row(y);
        uint32_t* out = destination.row(y);
        for (int x = 0; x < source.width(); ++x) {
            // All four inputs are read and biased before the pixel is written, which is what lets
            // source and destination be the same bitmap.
            int64_t biased[4];
            for (int j = 0; j < 4; ++j)
                biased[j] = static_cast<int64_t>(in[x] >> (8 * j) & 0xFF) + preBias[static_cast<size_t>(j)];
            uint32_t channels[4];
            for (int i = 0; i < 4; ++i) {
                int64_t sum = postBias[static_cast<size_t>(i)];
                for (int j = 0; j < 4; ++j)
                    sum += biased[j] * matrix[static_cast<size_t>(j * 4 + i)];
                channels[i] = static_cast<uint32_t>(std::clamp<int64_t>(sum / divisor, 0, 255));
            }
            // Runs after the loop above because it needs the finished alpha: with alpha 100, a
            // blue of 180 drops to 100.
            for (int i = 0; i < 3; ++i)
                channels[i] = std::min(channels[i], channels[3]);
            out[x] = channels[3] << 24 | channels[2] << 16 | channels[1] << 8 | channels[0];
        }
    }
    return true;
}

} // namespace ui
