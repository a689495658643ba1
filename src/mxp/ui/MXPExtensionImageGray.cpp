#include "mxp/ui/MXPExtensionImageGray.h"

#include "platform/base/Random.h"
#include "platform/ui/image/BitmapContext.h"
#include "platform/ui/image/ColorMatrix.h"

#include <algorithm>
#include <cmath>

namespace MXPExtension {

namespace {

// Rec. 709 luma in 1/256ths, summing to the divisor so white stays 255; the
// grey lands in the blue byte.
ui::ColorMatrix lumaMatrix() {
    ui::ColorMatrix m;
    m.divisor = 256;
    m.matrix[0 * 4 + 0] = 19;  // blue
    m.matrix[1 * 4 + 0] = 183; // green
    m.matrix[2 * 4 + 0] = 54;  // red
    m.matrix[3 * 4 + 3] = 256; // alpha kept, so the grey is not capped
    return m;
}

} // namespace

std::optional<GrayBitmap> convertTo8bppGrayscaleFromImage(const ui::Image& image, double maxSize) {
    ui::Size size = image.size();
    double width = std::trunc(size.width);
    double height = std::trunc(size.height);
    double longer = std::max(width, height);
    double factor = 1;
    if (maxSize != -1 || longer > 1024)
        factor = (maxSize == -1 ? 1024 : maxSize) / longer;
    width = std::trunc(width * factor);
    height = std::trunc(height * factor);
    auto context = ui::BitmapContext::create(ui::Size{width, height});
    if (!context)
        return std::nullopt;
    context->drawImage(image, ui::Rect(0, 0, width, height));
    ui::Bitmap gray = context->bitmap();
    if (!lumaMatrix().apply(gray, gray))
        return std::nullopt;
    GrayBitmap result{gray.width(), gray.height(), {}};
    result.pixels.reserve(static_cast<size_t>(gray.width()) * static_cast<size_t>(gray.height()));
    for (int y = 0; y < gray.height(); ++y) {
        for (int x = 0; x < gray.width(); ++x)
            result.pixels.push_back(static_cast<uint8_t>(gray.premultipliedAt(x, y) & 0xFF));
    }
    return result;
}

int avarageColorOfThe8bppImageBorder(const ui::Image& image) {
    auto gray = convertTo8bppGrayscaleFromImage(image);
    if (!gray)
        return 0;
    const int w = gray->width;
    const int h = gray->height;
    uint64_t sum = 0;
    uint64_t samples = 0;
    for (int k = 0; k < w / 2; k += 2) {
        sum += gray->at(static_cast<int>(base::randomUniform(static_cast<uint32_t>(w))), 0);
        sum += gray->at(static_cast<int>(base::randomUniform(static_cast<uint32_t>(w))), h - 1);
        samples += 2;
    }
    for (int k = 0; k < h / 2; k += 2) {
        sum += gray->at(0, static_cast<int>(base::randomUniform(static_cast<uint32_t>(h))));
        sum += gray->at(w - 1, static_cast<int>(base::randomUniform(static_cast<uint32_t>(h))));
        samples += 2;
    }
    // The mean of what was sampled: odd half sides take one pair more than
    // half the side, which must not lift the grey above the brightest pixel.
    return samples == 0 ? 0 : static_cast<int>(sum / samples);
}

} // namespace MXPExtension
