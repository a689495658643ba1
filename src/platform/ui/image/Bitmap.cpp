#include "platform/ui/image/Bitmap.h"

#include <sys/mman.h>

namespace ui {

namespace {

// The system's large page, and the block size from which pixels are laid
// on them: a screen-sized picture (2048 × 1536 is 12 MiB) then faults in six
// large pages instead of three thousand small ones. Where the kernel gives
// large pages only on request, the small pages' faults of a fresh block took
// longer than a blur's arithmetic over it.
constexpr size_t kLargePage = size_t{2} << 20;
constexpr size_t kLargeBlock = 2 * kLargePage;

uint32_t scaleChannel(uint32_t value, uint32_t alpha) {
    return (value * alpha + 127) / 255;
}

} // namespace

bool Bitmap::fitsLimits(int64_t width, int64_t height) {
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels;
}

void* Bitmap::allocatePixels(size_t bytes) {
    if (bytes < kLargeBlock)
        return ::operator new(bytes);
    void* block = ::operator new(bytes, std::align_val_t{kLargePage});
    // Advice only: where the system gives no large pages the block is used
    // as it is.
    madvise(block, bytes & ~(kLargePage - 1), MADV_HUGEPAGE);
    return block;
}

void Bitmap::freePixels(void* block, size_t bytes) noexcept {
    if (bytes < kLargeBlock)
        ::operator delete(block);
    else
        ::operator delete(block, std::align_val_t{kLargePage});
}

std::optional<Bitmap> Bitmap::create(int width, int height) {
    if (!fitsLimits(width, height))
        return std::nullopt;
    return Bitmap(width, height);
}

std::optional<Bitmap> Bitmap::createForOverwrite(int width, int height) {
    if (!fitsLimits(width, height))
        return std::nullopt;
    return Bitmap(width, height, ForOverwrite{});
}

Bitmap::Bitmap(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * static_cast<size_t>(height), 0u) {
}

Bitmap::Bitmap(int width, int height, ForOverwrite)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * static_cast<size_t>(height)) {
}

Color Bitmap::pixel(int x, int y) const {
    uint32_t v = argb(x, y);
    return Color::rgb255(static_cast<int>(v >> 16 & 0xFF), static_cast<int>(v >> 8 & 0xFF), static_cast<int>(v & 0xFF),
                         (v >> 24) / 255.0);
}

void Bitmap::fill(const Color& color) {
    uint32_t value = premultiply(color.argb32());
    for (auto& p : pixels_)
        p = value;
}

uint32_t Bitmap::premultiply(uint32_t argb) {
    uint32_t a = argb >> 24;
    if (a == 255)
        return argb;
    return a << 24 | scaleChannel(argb >> 16 & 0xFF, a) << 16 | scaleChannel(argb >> 8 & 0xFF, a) << 8 |
           scaleChannel(argb & 0xFF, a);
}

uint32_t Bitmap::unpremultiply(uint32_t premultiplied) {
    uint32_t a = premultiplied >> 24;
    if (a == 255)
        return premultiplied;
    if (a == 0)
        return 0;
    auto channel = [a](uint32_t c) {
        uint32_t v = (c * 255 + a / 2) / a;
        return v > 255 ? 255u : v;
    };
    return a << 24 | channel(premultiplied >> 16 & 0xFF) << 16 | channel(premultiplied >> 8 & 0xFF) << 8 |
           channel(premultiplied & 0xFF);
}

} // namespace ui
