#include "mxp/ui/MXPExtensionImageBlur.h"

#include "platform/ui/image/BitmapContext.h"
#include "platform/ui/image/Blur.h"
#include "platform/ui/image/ColorMatrix.h"
#include "platform/ui/view/Screen.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace MXPExtension {

namespace {

constexpr double kEpsilon = std::numeric_limits<float>::epsilon();

// The platform's saturation matrix over blue, green, red and alpha, in
// 1/256ths.
ui::ColorMatrix saturationMatrix(double s) {
    const double rows[4][4] = {
        {0.0722 + 0.9278 * s, 0.0722 - 0.0722 * s, 0.0722 - 0.0722 * s, 0},
        {0.7152 - 0.7152 * s, 0.7152 + 0.2848 * s, 0.7152 - 0.7152 * s, 0},
        {0.2126 - 0.2126 * s, 0.2126 - 0.2126 * s, 0.2126 + 0.7873 * s, 0},
        {0, 0, 0, 1},
    };
    ui::ColorMatrix m;
    m.divisor = 256;
    for (size_t i = 0; i < 16; ++i)
        m.matrix[i] = static_cast<int16_t>(std::lround(rows[i / 4][i % 4] * 256));
    return m;
}

// Three box passes of this size come close to a Gaussian of `radius` pixels.
int boxSizeForRadius(double radius) {
    double box = std::floor(radius * 3 * std::sqrt(2 * std::numbers::pi) / 4 + 0.5);
    if (!(box <= ui::Blur::kMaxKernel))
        return ui::Blur::kMaxKernel + 1;
    int size = static_cast<int>(box);
    return size % 2 == 0 ? size + 1 : size;
}

// The effect layer: the picture blurred and saturated at the screen's scale.
std::optional<ui::Bitmap> effectBitmap(const ui::Image& image, bool blur, double radius, uint32_t iterations,
                                       bool saturate, double saturation) {
    ui::Size size = image.size();
    double scale = ui::Screen::main().scale();
    auto context = ui::BitmapContext::create(size, scale);
    if (!context)
        return std::nullopt;
    context->drawImage(image, ui::Rect(ui::Point{}, size));
    std::optional<ui::Bitmap> effect = context->bitmap();
    if (blur) {
        effect = ui::Blur::boxBlur(*effect, boxSizeForRadius(radius * scale), static_cast<int>(iterations));
        if (!effect)
            return std::nullopt;
    }
    if (saturate && !saturationMatrix(saturation).apply(*effect, *effect))
        return std::nullopt;
    return effect;
}

} // namespace

std::shared_ptr<const ui::Image> applyBlurWithRadius(const ui::Image& image, double radius, uint32_t iterations,
                                                     const std::optional<ui::Color>& tint, double saturationDeltaFactor,
                                                     const std::shared_ptr<const ui::Image>& mask) {
    ui::Size size = image.size();
    if (size.width < 1 || size.height < 1)
        return nullptr;
    bool blur = radius > kEpsilon;
    bool saturate = std::fabs(saturationDeltaFactor - 1) > kEpsilon;
    std::optional<ui::Bitmap> effect;
    if (blur || saturate) {
        effect = effectBitmap(image, blur, radius, iterations, saturate, saturationDeltaFactor);
        if (!effect)
            return nullptr;
    }
    ui::Rect bounds(ui::Point{}, size);
    auto output = ui::BitmapContext::create(size, ui::Screen::main().scale());
    if (!output)
        return nullptr;
    output->drawImage(image, bounds);
    if (effect) {
        if (mask) {
            // Only where the mask is opaque.
            auto masked = ui::BitmapContext::create(size, output->scale());
            if (!masked)
                return nullptr;
            masked->drawBitmap(*effect, bounds);
            masked->setBlendMode(ui::BlendMode::destinationIn);
            masked->drawImage(*mask, bounds);
            effect = masked->bitmap();
        }
        output->drawBitmap(*effect, bounds);
    }
    if (tint)
        output->fillRect(bounds, *tint);
    return output->makeImage();
}

std::shared_ptr<const ui::Image> blurredImage(const ui::Image& image, double amount) {
    int box = amount >= 0 && amount <= 1 ? static_cast<int>(amount * 40) : 20;
    box |= 1;
    // The result is read without its alpha byte: every pixel opaque. Only
    // the alpha byte changes (colours stay as they are, and alpha 255 caps
    // none of them), so the last box pass sets it as it writes.
    auto blurred = ui::Blur::opaqueBoxBlur(image.bitmap(), box, 3);
    if (!blurred)
        return nullptr;
    return ui::Image::create(std::move(*blurred));
}

} // namespace MXPExtension
