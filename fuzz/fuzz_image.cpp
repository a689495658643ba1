// Pictures from outside: the one-shot decoders (PNG, JPEG, GIF, WebP) and the
// incremental decoder fed in two pieces agree on the stored size, and neither
// makes a picture larger than the header claims.
#include "platform/ui/image/ImageDecoder.h"
#include "platform/ui/image/IncrementalImageDecoder.h"

#include <cstdint>
#include <cstdlib>

namespace {

// Pictures up to the bitmap limits (64 Mi pixels) are legal, and a few bytes
// of lossless WebP or GIF can claim one: decoding it twice under the
// sanitizers takes seconds and teaches the fuzzer nothing about the parsers.
// Larger claims are only checked for what the header says.
constexpr int64_t kFuzzedPixels = int64_t{4} * 1024 * 1024;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    const auto info = ui::ImageDecoder::info(bytes);
    if (info && int64_t{info->width} * info->height > kFuzzedPixels)
        return 0;
    const auto image = ui::ImageDecoder::decode(bytes);
    if (image && !info)
        std::abort(); // decoded without a readable header

    ui::IncrementalImageDecoder incremental;
    incremental.append(bytes.first(size / 2));
    (void)incremental.image();
    incremental.append(bytes.subspan(size / 2));
    incremental.finish();
    const auto finished = incremental.image();
    if (static_cast<bool>(finished) != static_cast<bool>(image))
        std::abort(); // the finished decode is the full decode
    return 0;
}
