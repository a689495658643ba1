#pragma once

#include "platform/ui/image/Color.h"

#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <utility>
#include <vector>

namespace ui {

// A grid of 8-bit RGBA pixels with premultiplied alpha. Each pixel is one
// 32-bit word holding alpha in the top byte, then red, green and blue
// (cairo's ARGB32); in memory on a little-endian machine the bytes run blue,
// green, red, alpha, as the platform's premultiplied-first bitmaps do. Rows
// are `stride()` bytes apart with no padding.
//
// Sizes usually come from outside data, so a bitmap is only ever made through
// `create()`, which refuses anything over the limits before allocating.
class Bitmap {
public:
    static constexpr int kMaxSide = 16384;
    static constexpr int64_t kMaxPixels = int64_t{64} * 1024 * 1024;

    static bool fitsLimits(int64_t width, int64_t height);
    // A transparent bitmap; nothing when a side is not positive or the size
    // is over the limits.
    static std::optional<Bitmap> create(int width, int height);
    // The same with its pixels left as the allocator gave them, for a caller
    // that writes every pixel before reading any: a large bitmap is not
    // cleared only to be overwritten.
    static std::optional<Bitmap> createForOverwrite(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    int stride() const { return width_ * 4; }
    uint8_t* data() { return reinterpret_cast<uint8_t*>(pixels_.data()); }
    const uint8_t* data() const { return reinterpret_cast<const uint8_t*>(pixels_.data()); }
    uint32_t* row(int y) { return pixels_.data() + static_cast<size_t>(y) * width_; }
    const uint32_t* row(int y) const { return pixels_.data() + static_cast<size_t>(y) * width_; }

    // The stored (premultiplied) word.
    uint32_t premultipliedAt(int x, int y) const { return row(y)[x]; }
    void setPremultiplied(int x, int y, uint32_t value) { row(y)[x] = value; }
    // 0xAARRGGBB without premultiplication.
    uint32_t argb(int x, int y) const { return unpremultiply(premultipliedAt(x, y)); }
    void setArgb(int x, int y, uint32_t argb) { setPremultiplied(x, y, premultiply(argb)); }
    Color pixel(int x, int y) const;
    void setPixel(int x, int y, const Color& color) { setArgb(x, y, color.argb32()); }
    void fill(const Color& color);

    static uint32_t premultiply(uint32_t argb);
    static uint32_t unpremultiply(uint32_t premultiplied);

    bool operator==(const Bitmap&) const = default;

private:
    // Pixel storage: blocks of 4 MiB and more are aligned to and advised for
    // the system's large pages (2 MiB).
    static void* allocatePixels(size_t bytes);
    static void freePixels(void* block, size_t bytes) noexcept;

    // Makes new elements without a value (the constructors say whether the
    // pixels are cleared), and takes large blocks through allocatePixels.
    template <class T> struct PixelAllocator : std::allocator<T> {
        template <class U> struct rebind { using other = PixelAllocator<U>; };
        PixelAllocator() = default;
        template <class U> PixelAllocator(const PixelAllocator<U>&) noexcept {}
        T* allocate(size_t count) {
            if (count > std::allocator_traits<std::allocator<T>>::max_size(*this))
                throw std::bad_array_new_length();
            return static_cast<T*>(allocatePixels(count * sizeof(T)));
        }
        void deallocate(T* block, size_t count) noexcept { freePixels(block, count * sizeof(T)); }
        template <class U> void construct(U* place) noexcept { ::new (static_cast<void*>(place)) U; }
        template <class U, class... Args> void construct(U* place, Args&&... args) {
            ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
        }
    };
    struct ForOverwrite {};

    Bitmap(int width, int height);
    Bitmap(int width, int height, ForOverwrite);

    int width_ = 0;
    int height_ = 0;
    std::vector<uint32_t, PixelAllocator<uint32_t>> pixels_;
};

} // namespace ui
