#include "app/media/ZQCProgressiveImageSchedule.h"

#include "app/media/ZQCImageData.h"

#include "platform/ui/image/ImageDecoder.h"

bool ZQCProgressiveImageSchedule::takeTurn(size_t received, size_t expected) {
    if (expected == 0 || received < nextAt_ || received >= expected)
        return false;
    nextAt_ = received * kGrowth;
    return true;
}

std::shared_ptr<const ui::Image> ZQCProgressiveImageSchedule::decodePartial(const base::Data& bytes) {
    auto info = ui::ImageDecoder::info(bytes);
    if (!info || int64_t{info->width} * info->height > ZQCImageData::kMaxDecodePixels)
        return nullptr;
    // A preview: a large JPEG is decoded at a fraction of its size, which
    // costs a fraction of a whole decode.
    return ui::ImageDecoder::decodePreview(bytes, kPreviewPixels, ZQCImageData::scaleFor(info->width, info->height));
}
