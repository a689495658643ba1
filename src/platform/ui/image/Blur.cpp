#include "platform/ui/image/Blur.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

namespace ui {

// The loops are plain C++ that the compiler vectorises; where the machine
// has AVX2 a second copy compiled for it is picked at load time (the same
// arithmetic, so the same pixels, on wider registers).
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define ZQ_BLUR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define ZQ_BLUR_CLONES
#endif

namespace {

// The loops below work on each row as bytes: channel c of pixel x is byte
// 4x + c, as the words lie in memory on a little-endian machine. Their
// blocks of a fixed size, over arrays that do not overlap, let the compiler
// use vector instructions.
static_assert(std::endian::native == std::endian::little);
constexpr size_t kBlock = 16;
// The tallest kernel whose column sums fit 16 bits: 255 · 257 = 65,535.
constexpr int kMaxHalfColumnKernel = 257;

bool validKernel(int side) {
    return side >= 1 && side <= Blur::kMaxKernel && side % 2 == 1;
}

// Rounds a window total over `area` pixels to the nearest integer, halves
// up, with a multiply and a shift instead of a division. The reciprocal is
// 2^shift / area rounded up, which gives the exact quotient for every
// dividend n with n · area <= 2^shift; the shift is chosen so that this
// holds up to 256 · area, above the largest dividend (255 · area plus half
// the area), while the reciprocal still fits 32 bits.
class RoundedDivider {
public:
    explicit RoundedDivider(uint32_t area)
        : half_(area / 2), useFloat_(area <= kFloatAreaLimit), reciprocalFloat_(1.0f / static_cast<float>(area)) {
        while ((uint64_t{1} << shift_) < uint64_t{256} * area * area)
            ++shift_;
        reciprocal_ = static_cast<uint32_t>(((uint64_t{1} << shift_) + area - 1) / area);
    }

    ZQ_BLUR_CLONES void divide(const uint32_t* __restrict totals, uint8_t* __restrict out, size_t bytes) const {
        if (useFloat_) {
            // Locals: the output bytes could alias the members otherwise.
            const uint32_t half = half_;
            const float reciprocal = reciprocalFloat_;
            auto quotient = [&](uint32_t total) {
                const float n = static_cast<float>(static_cast<int32_t>(total + half));
                return static_cast<uint8_t>(static_cast<int32_t>(n * reciprocal + 0x1p-14f));
            };
            size_t i = 0;
            for (; i + kBlock <= bytes; i += kBlock) {
                for (size_t k = i; k < i + kBlock; ++k)
                    out[k] = quotient(totals[k]);
            }
            for (; i < bytes; ++i)
                out[i] = quotient(totals[i]);
            return;
        }
        size_t i = 0;
        for (; i + kBlock <= bytes; i += kBlock) {
            for (size_t k = i; k < i + kBlock; ++k)
                out[k] = quotient(totals[k]);
        }
        for (; i < bytes; ++i)
            out[i] = quotient(totals[i]);
    }

    bool usesFloat() const { return useFloat_; }
    uint32_t half() const { return half_; }
    float reciprocalFloat() const { return reciprocalFloat_; }

private:
    // For areas up to this the quotient also comes exactly from single
    // precision, eight to a register: the dividend n = total + half is below
    // 2^24, so it and the result of n · (1/area) are off the true quotient q
    // by less than 2^-15 after both roundings (q < 256); adding 2^-14 lifts
    // an exact whole q above itself, and keeps any other q below the next
    // whole number, which lies at least 1/area > 7 · 2^-16 away (the sum's
    // own rounding, up to 2^-16, included). Truncation then gives floor(q).
    static constexpr uint32_t kFloatAreaLimit = 8192;

    uint8_t quotient(uint32_t total) const {
        return static_cast<uint8_t>((uint64_t{total + half_} * reciprocal_) >> shift_);
    }

    uint32_t half_;
    bool useFloat_;
    float reciprocalFloat_;
    int shift_ = 0;
    uint32_t reciprocal_ = 0;
};

// Column sums are 32-bit, or 16-bit where a column of the window cannot
// exceed 65,535 (255 times a kernel height up to 257): twice the sums per
// vector instruction.
template <class Column>
[[gnu::always_inline]] inline void addRowTo(Column* __restrict columns, const uint8_t* __restrict row, size_t bytes) {
    for (size_t i = 0; i < bytes; ++i)
        columns[i] = static_cast<Column>(columns[i] + row[i]);
}

// Moves the running column sums down a row. Unsigned wrap-around in
// between is harmless: every true sum fits the column type.
template <class Column>
[[gnu::always_inline]] inline void replaceRowIn(Column* __restrict columns, const uint8_t* __restrict entering,
                                                const uint8_t* __restrict leaving, size_t bytes) {
    size_t i = 0;
    for (; i + kBlock <= bytes; i += kBlock) {
        for (size_t k = i; k < i + kBlock; ++k)
            columns[k] = static_cast<Column>(columns[k] + static_cast<Column>(entering[k] - leaving[k]));
    }
    for (; i < bytes; ++i)
        columns[i] = static_cast<Column>(columns[i] + static_cast<Column>(entering[i] - leaving[i]));
}

ZQ_BLUR_CLONES void addRow(uint32_t* __restrict columns, const uint8_t* __restrict row, size_t bytes) {
    addRowTo(columns, row, bytes);
}
ZQ_BLUR_CLONES void addRow(uint16_t* __restrict columns, const uint8_t* __restrict row, size_t bytes) {
    addRowTo(columns, row, bytes);
}
ZQ_BLUR_CLONES void replaceRow(uint32_t* __restrict columns, const uint8_t* __restrict entering,
                               const uint8_t* __restrict leaving, size_t bytes) {
    replaceRowIn(columns, entering, leaving, bytes);
}
ZQ_BLUR_CLONES void replaceRow(uint16_t* __restrict columns, const uint8_t* __restrict entering,
                               const uint8_t* __restrict leaving, size_t bytes) {
    replaceRowIn(columns, entering, leaving, bytes);
}

// The four channel totals of a pixel as one vector (GCC and clang
// spelling), so the running total takes one add and one subtract per pixel.
typedef uint32_t BoxChannels __attribute__((vector_size(16)));

typedef uint16_t BoxHalfChannels __attribute__((vector_size(8)));

inline BoxChannels loadBoxChannels(const uint32_t* p) {
    BoxChannels c;
    std::memcpy(&c, p, sizeof c);
    return c;
}

inline BoxChannels loadBoxChannels(const uint16_t* p) {
    BoxHalfChannels c;
    std::memcpy(&c, p, sizeof c);
    return __builtin_convertvector(c, BoxChannels);
}

// The window totals along a row of column sums, pixels beyond the ends
// taken from the end pixels: a running total per channel that one column
// enters and one leaves per pixel; `emit(x, total)` takes each.
template <class Column, class Emit>
[[gnu::always_inline]] inline void slideWith(const Column* __restrict columns, int width, int rx, Emit&& emit) {
    auto column = [&](int x) {
        return columns + static_cast<size_t>(std::clamp(x, 0, width - 1)) * 4;
    };
    BoxChannels t = {0, 0, 0, 0};
    for (int k = -rx; k <= rx; ++k)
        t += loadBoxChannels(column(k));
    auto step = [&](int x, const Column* entering, const Column* leaving) {
        emit(x, t);
        t += loadBoxChannels(entering) - loadBoxChannels(leaving);
    };
    // Edges clamp; between them both columns lie inside the row, so the
    // middle needs no clamping at all.
    const int middleBegin = std::min(rx, width);
    const int middleEnd = std::max(middleBegin, width - rx - 1);
    int x = 0;
    for (; x < middleBegin; ++x)
        step(x, column(x + rx + 1), column(x - rx));
    if (x < middleEnd) {
        const Column* entering = columns + static_cast<size_t>(x + rx + 1) * 4;
        const Column* leaving = columns + static_cast<size_t>(x - rx) * 4;
        for (; x < middleEnd; ++x, entering += 4, leaving += 4)
            step(x, entering, leaving);
    }
    for (; x < width; ++x)
        step(x, column(x + rx + 1), column(x - rx));
}

ZQ_BLUR_CLONES void slideRow(const uint32_t* __restrict columns, uint32_t* __restrict totals, int width, int rx) {
    slideWith(columns, width, rx,
              [&](int x, BoxChannels t) { std::memcpy(totals + static_cast<size_t>(x) * 4, &t, sizeof t); });
}

// The same slide with each pixel's quotient taken at once in single
// precision (see RoundedDivider), for areas up to its float limit.
typedef float BoxFloats __attribute__((vector_size(16)));
typedef int32_t BoxInts __attribute__((vector_size(16)));
typedef uint8_t BoxBytes __attribute__((vector_size(16)));

template <class Column>
[[gnu::always_inline]] inline void slideAndDivideRowOf(const Column* __restrict columns, uint8_t* __restrict out,
                                                       int width, int rx, uint32_t half, float reciprocal,
                                                       uint32_t orMask) {
    const BoxChannels halves = {half, half, half, half};
    const BoxFloats reciprocals = {reciprocal, reciprocal, reciprocal, reciprocal};
    const BoxFloats lift = {0x1p-14f, 0x1p-14f, 0x1p-14f, 0x1p-14f};
#if !defined(__clang__)
    const BoxBytes gather = {0, 4, 8, 12, 0, 4, 8, 12, 0, 4, 8, 12, 0, 4, 8, 12};
#endif
    slideWith(columns, width, rx, [&](int x, BoxChannels t) {
        const BoxFloats n = __builtin_convertvector((BoxInts)(t + halves), BoxFloats);
        const BoxInts q = __builtin_convertvector(n * reciprocals + lift, BoxInts);
        // Each quotient is below 256: its low byte is the channel.
#if defined(__clang__)
        const BoxBytes packed =
            __builtin_shufflevector((BoxBytes)q, (BoxBytes)q, 0, 4, 8, 12, 0, 4, 8, 12, 0, 4, 8, 12, 0, 4, 8, 12);
#else
        const BoxBytes packed = __builtin_shuffle((BoxBytes)q, gather);
#endif
        uint32_t pixel;
        std::memcpy(&pixel, &packed, 4);
        pixel |= orMask;
        std::memcpy(out + static_cast<size_t>(x) * 4, &pixel, 4);
    });
}

ZQ_BLUR_CLONES void slideAndDivideRow(const uint32_t* __restrict columns, uint8_t* __restrict out, int width, int rx,
                                      uint32_t half, float reciprocal, uint32_t orMask) {
    slideAndDivideRowOf(columns, out, width, rx, half, reciprocal, orMask);
}
ZQ_BLUR_CLONES void slideAndDivideRow(const uint16_t* __restrict columns, uint8_t* __restrict out, int width, int rx,
                                      uint32_t half, float reciprocal, uint32_t orMask) {
    slideAndDivideRowOf(columns, out, width, rx, half, reciprocal, orMask);
}

void orRow(uint8_t* row, int width, uint32_t orMask) {
    for (int x = 0; x < width; ++x) {
        uint32_t pixel;
        std::memcpy(&pixel, row + static_cast<size_t>(x) * 4, 4);
        pixel |= orMask;
        std::memcpy(row + static_cast<size_t>(x) * 4, &pixel, 4);
    }
}

} // namespace

// The window total is separable: first each column's sum over the window's
// rows, kept as running sums that one row enters and one leaves per output
// row; then a running total along those column sums for each output pixel.
// Both take the edge pixels beyond the edges, so the totals equal a direct
// sum over the clamped neighbourhood, and none exceeds 255 · 1023², well
// within 32 bits.
bool Blur::boxConvolve(const Bitmap& source, Bitmap& destination, int kernelWidth, int kernelHeight) {
    return convolve(source, destination, kernelWidth, kernelHeight, 0);
}

bool Blur::convolve(const Bitmap& source, Bitmap& destination, int kernelWidth, int kernelHeight, uint32_t orMask) {
    if (!validKernel(kernelWidth) || !validKernel(kernelHeight) || source.width() != destination.width() ||
        source.height() != destination.height() || &source == &destination)
        return false;
    const int width = source.width();
    const int height = source.height();
    const int rx = kernelWidth / 2;
    const int ry = kernelHeight / 2;
    const size_t bytes = static_cast<size_t>(width) * 4;
    const RoundedDivider divider(static_cast<uint32_t>(kernelWidth) * static_cast<uint32_t>(kernelHeight));
    auto row = [&](int y) {
        return source.data() + static_cast<size_t>(std::clamp(y, 0, height - 1)) * bytes;
    };

    if (divider.usesFloat() && kernelHeight <= kMaxHalfColumnKernel) {
        std::vector<uint16_t> columns(bytes, 0);
        for (int k = -ry; k <= ry; ++k)
            addRow(columns.data(), row(k), bytes);
        for (int y = 0; y < height; ++y) {
            slideAndDivideRow(columns.data(), destination.data() + static_cast<size_t>(y) * bytes, width, rx,
                              divider.half(), divider.reciprocalFloat(), orMask);
            if (y + 1 < height && row(y + ry + 1) != row(y - ry))
                replaceRow(columns.data(), row(y + ry + 1), row(y - ry), bytes);
        }
        return true;
    }
    std::vector<uint32_t> columns(bytes, 0);
    std::vector<uint32_t> totals(bytes);
    for (int k = -ry; k <= ry; ++k)
        addRow(columns.data(), row(k), bytes);
    for (int y = 0; y < height; ++y) {
        uint8_t* out = destination.data() + static_cast<size_t>(y) * bytes;
        if (divider.usesFloat()) {
            slideAndDivideRow(columns.data(), out, width, rx, divider.half(), divider.reciprocalFloat(), orMask);
        } else {
            slideRow(columns.data(), totals.data(), width, rx);
            divider.divide(totals.data(), out, bytes);
            if (orMask != 0)
                orRow(out, width, orMask);
        }
        if (y + 1 < height && row(y + ry + 1) != row(y - ry))
            replaceRow(columns.data(), row(y + ry + 1), row(y - ry), bytes);
    }
    return true;
}

std::optional<Bitmap> Blur::boxBlur(const Bitmap& source, int kernel, int passes) {
    return blur(source, kernel, passes, 0);
}

std::optional<Bitmap> Blur::opaqueBoxBlur(const Bitmap& source, int kernel, int passes) {
    return blur(source, kernel, passes, 0xFF000000u);
}

std::optional<Bitmap> Blur::blur(const Bitmap& source, int kernel, int passes, uint32_t orMask) {
    if (!validKernel(kernel) || passes < 0)
        return std::nullopt;
    if (passes == 0) {
        Bitmap copy = source;
        if (orMask != 0) {
            for (int y = 0; y < copy.height(); ++y)
                orRow(reinterpret_cast<uint8_t*>(copy.row(y)), copy.width(), orMask);
        }
        return copy;
    }
    // The first pass reads the source itself; two blocks then take turns,
    // and no pass copies pixels it will overwrite. Only the last pass sets
    // the mask's bits.
    auto current = Bitmap::createForOverwrite(source.width(), source.height());
    if (!current || !convolve(source, *current, kernel, kernel, passes == 1 ? orMask : 0))
        return std::nullopt;
    if (passes == 1)
        return current;
    auto next = Bitmap::createForOverwrite(source.width(), source.height());
    if (!next)
        return std::nullopt;
    for (int pass = 1; pass < passes; ++pass) {
        if (!convolve(*current, *next, kernel, kernel, pass + 1 == passes ? orMask : 0))
            return std::nullopt;
        std::swap(*current, *next);
    }
    return current;
}

} // namespace ui
