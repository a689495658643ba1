#include "platform/ui/image/Blur.h"

#include <algorithm>
#include <bit>
#include <vector>

namespace ui {

namespace {

// The loops below work on each row as bytes: channel c of pixel x is byte
// 4x + c, as the words lie in memory on a little-endian machine. Their
// blocks of a fixed size, over arrays that do not overlap, let the compiler
// use vector instructions.
static_assert(std::endian::native == std::endian::little);
constexpr size_t kBlock = 16;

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
    explicit RoundedDivider(uint32_t area) : half_(area / 2) {
        while ((uint64_t{1} << shift_) < uint64_t{256} * area * area)
            ++shift_;
        reciprocal_ = static_cast<uint32_t>(((uint64_t{1} << shift_) + area - 1) / area);
    }

    void divide(const uint32_t* __restrict totals, uint8_t* __restrict out, size_t bytes) const {
        size_t i = 0;
        for (; i + kBlock <= bytes; i += kBlock) {
            for (size_t k = i; k < i + kBlock; ++k)
                out[k] = quotient(totals[k]);
        }
        for (; i < bytes; ++i)
            out[i] = quotient(totals[i]);
    }

private:
    uint8_t quotient(uint32_t total) const {
        return static_cast<uint8_t>((uint64_t{total + half_} * reciprocal_) >> shift_);
    }

    uint32_t half_;
    int shift_ = 0;
    uint32_t reciprocal_ = 0;
};

void addRow(uint32_t* __restrict columns, const uint8_t* __restrict row, size_t bytes) {
    for (size_t i = 0; i < bytes; ++i)
        columns[i] += row[i];
}

// Moves the running column sums down a row. Unsigned wrap-around in
// between is harmless: every true sum fits 32 bits.
void replaceRow(uint32_t* __restrict columns, const uint8_t* __restrict entering, const uint8_t* __restrict leaving,
                size_t bytes) {
    size_t i = 0;
    for (; i + kBlock <= bytes; i += kBlock) {
        for (size_t k = i; k < i + kBlock; ++k)
            columns[k] += static_cast<uint32_t>(entering[k]) - leaving[k];
    }
    for (; i < bytes; ++i)
        columns[i] += static_cast<uint32_t>(entering[i]) - leaving[i];
}

// The window totals along a row of column sums, pixels beyond the ends
// taken from the end pixels: a running total per channel that one column
// enters and one leaves per pixel.
void slideRow(const uint32_t* __restrict columns, uint32_t* __restrict totals, int width, int rx) {
    auto column = [&](int x) {
        return columns + static_cast<size_t>(std::clamp(x, 0, width - 1)) * 4;
    };
    uint32_t t0 = 0, t1 = 0, t2 = 0, t3 = 0;
    for (int k = -rx; k <= rx; ++k) {
        const uint32_t* c = column(k);
        t0 += c[0];
        t1 += c[1];
        t2 += c[2];
        t3 += c[3];
    }
    for (int x = 0; x < width; ++x) {
        uint32_t* out = totals + static_cast<size_t>(x) * 4;
        out[0] = t0;
        out[1] = t1;
        out[2] = t2;
        out[3] = t3;
        const uint32_t* entering = column(x + rx + 1);
        const uint32_t* leaving = column(x - rx);
        t0 += entering[0] - leaving[0];
        t1 += entering[1] - leaving[1];
        t2 += entering[2] - leaving[2];
        t3 += entering[3] - leaving[3];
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

    std::vector<uint32_t> columns(bytes, 0);
    std::vector<uint32_t> totals(bytes);
    for (int k = -ry; k <= ry; ++k)
        addRow(columns.data(), row(k), bytes);
    for (int y = 0; y < height; ++y) {
        slideRow(columns.data(), totals.data(), width, rx);
        divider.divide(totals.data(), destination.data() + static_cast<size_t>(y) * bytes, bytes);
        if (y + 1 < height && row(y + ry + 1) != row(y - ry))
            replaceRow(columns.data(), row(y + ry + 1), row(y - ry), bytes);
    }
    return true;
}

std::optional<Bitmap> Blur::boxBlur(const Bitmap& source, int kernel, int passes) {
    if (!validKernel(kernel) || passes < 0)
        return std::nullopt;
    Bitmap current = source;
    Bitmap next = source;
    for (int pass = 0; pass < passes; ++pass) {
        if (!boxConvolve(current, next, kernel, kernel))
            return std::nullopt;
        std::swap(current, next);
    }
    return current;
}

} // namespace ui
