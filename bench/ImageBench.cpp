#include "mxp/ui/MXPExtensionImageBlur.h"
#include "mxp/ui/MXPExtensionImageScaling.h"

#include "platform/ui/image/Bitmap.h"
#include "platform/ui/image/Blur.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/view/Screen.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

namespace {

// A picture with detail everywhere, so no filter can skip flat runs.
std::shared_ptr<const ui::Image> picture(int width, int height, double scale) {
    auto bitmap = ui::Bitmap::create(width, height);
    uint32_t state = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            state = state * 1664525u + 1013904223u;
            bitmap->setPremultiplied(x, y, 0xFF000000u | (state >> 8));
        }
    }
    return ui::Image::create(std::move(*bitmap), scale);
}

// A screen capture of the retina pad: 1,024 × 768 points at scale 2.
const std::shared_ptr<const ui::Image>& padCapture() {
    static const auto image = picture(2048, 1536, 2);
    return image;
}

void QuickBlur2048x1536(benchmark::State& state) {
    ui::Screen::resetForTesting();
    for (auto _ : state)
        benchmark::DoNotOptimize(MXPExtension::blurredImage(*padCapture(), 0.5));
}
BENCHMARK(QuickBlur2048x1536)->Unit(benchmark::kMillisecond);

// The panels' settings: radius 13, three passes, clear tint, saturation 1.8.
void FullBlur2048x1536(benchmark::State& state) {
    ui::Screen::resetForTesting();
    for (auto _ : state) {
        benchmark::DoNotOptimize(MXPExtension::applyBlurWithRadius(*padCapture(), 13, 3, ui::Color::clear(), 1.8));
    }
}
BENCHMARK(FullBlur2048x1536)->Unit(benchmark::kMillisecond);

// The box passes alone, as the full blur runs them (a box of 49 at scale 2).
void RawBoxPasses2048x1536(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(ui::Blur::boxBlur(padCapture()->bitmap(), 49, 3));
}
BENCHMARK(RawBoxPasses2048x1536)->Unit(benchmark::kMillisecond);

void ScaleTo640From3000x2000(benchmark::State& state) {
    ui::Screen::resetForTesting();
    static const auto photo = picture(3000, 2000, 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(MXPExtension::scaleWithMaxSize(photo, 640));
}
BENCHMARK(ScaleTo640From3000x2000)->Unit(benchmark::kMillisecond);

} // namespace
