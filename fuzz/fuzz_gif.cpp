// Downloaded GIF files: the frame scan stays inside the bytes, and a picture
// that animates keeps within the frame and pixel bounds.
#include "ScratchHome.h"
#include "app/media/ZQCGifImage.h"

#include "platform/base/DispatchQueue.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zqfuzz::useScratchHome();
    const std::span<const uint8_t> bytes(data, size);
    const auto facts = ZQCGifImage::scanFile(bytes);
    if (facts && facts->frameCount > 0 && facts->firstFrameEnd > size)
        std::abort();
    if (auto image = ZQCGifImage::imageWithData(bytes)) {
        base::DispatchQueue::drainAllForTesting();
        if (image->isAnimated() &&
            (!facts || facts->frameCount > ZQCGifImage::kMaxFrames ||
             static_cast<int64_t>(facts->frameCount) * facts->width * facts->height > ZQCGifImage::kMaxTotalPixels))
            std::abort();
    }
    return 0;
}
