#pragma once

#include "platform/ui/image/Bitmap.h"

#include <optional>

namespace ui {

// Box convolution over the four 8-bit channels of each pixel word, each
// channel on its own: every output is the rounded mean of the
// `kernelWidth` × `kernelHeight` neighbourhood centred on it, with pixels
// beyond the edges taken from the nearest edge pixel. Kernel sides must be
// odd, at least 1 and at most kMaxKernel; `destination` must be another
// bitmap of the source's size. Returns false (leaving `destination` alone) otherwise.
class Blur {
public:
    static constexpr int kMaxKernel = 1023;

    static bool boxConvolve(const Bitmap& source, Bitmap& destination, int kernelWidth, int kernelHeight);
    // `passes` rounds of a square kernel; zero passes give the source back.
    static std::optional<Bitmap> boxBlur(const Bitmap& source, int kernel, int passes);
    // The same with every pixel's alpha byte set to 255 (colours as they
    // are), in the last pass rather than a pass of its own.
    static std::optional<Bitmap> opaqueBoxBlur(const Bitmap& source, int kernel, int passes);

private:
    // boxConvolve that sets the bits of `orMask` in every pixel it writes.
    static bool convolve(const Bitmap& source, Bitmap& destination, int kernelWidth, int kernelHeight,
                         uint32_t orMask);
    static std::optional<Bitmap> blur(const Bitmap& source, int kernel, int passes, uint32_t orMask);
};

} // namespace ui
