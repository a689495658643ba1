/*
 * Puts size limits around the platform's gzip calls and turns their failures into an empty
 * optional. Decompression also compares a length-prefixed stream's result with its declared
 * length.
 */
#include "app/request/GZip.h"

#include "platform/base/Compression.h"

namespace GZip {

namespace {

constexpr uint8_t kGzipMagic0 = 0x1F;
constexpr uint8_t kGzipMagic1 = 0x8B;

// Must be true before declaredLength is called, which reads four bytes unchecked.
bool isLengthPrefixed(std::span<const uint8_t> bytes) {
    return bytes.size() >= 4 && !(bytes[0] == kGzipMagic0 && bytes[1] == kGzipMagic1);
}

// 00 00 01 02 gives 256 + 2 = 258. Widening first keeps the shift by 24 out of int's sign bit.
uint32_t declaredLength(std::span<const uint8_t> bytes) {
    return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

} // namespace

std::optional<base::Data> compressGZip(std::span<const uint8_t> bytes) {
    if (bytes.empty() || bytes.size() >= kMaxInputSize)
        return std::nullopt;
    auto compressed = base::gzipCompress(bytes);
    if (!compressed.ok())
        return std::nullopt;
    return std::move(compressed).value();
}

std::optional<base::Data> decompressGZip(std::span<const uint8_t> bytes) {
    if (bytes.empty() || bytes.size() >= kMaxInputSize)
        return std::nullopt;
    auto inflated = base::decompressGzipOrLengthPrefixed(bytes, kMaxInflatedLength);
    if (!inflated.ok())
        return std::nullopt;
    // A stream that ends short of its declared length was cut or forged.
    if (isLengthPrefixed(bytes) && inflated.value().size() != declaredLength(bytes))
        return std::nullopt;
    return std::move(inflated).value();
}

} // namespace GZip
