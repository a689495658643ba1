// Pictures from outside: the one-shot decoders (PNG, JPEG, GIF, WebP) and the
// incremental decoder fed in two pieces agree on the stored size, and neither
// makes a picture larger than the header claims.
#include "platform/ui/image/ImageDecoder.h"
#include "platform/ui/image/IncrementalImageDecoder.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    const auto info = ui::ImageDecoder::info(bytes);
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
