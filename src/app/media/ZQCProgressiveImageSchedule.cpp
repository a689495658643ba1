#include "app/media/ZQCProgressiveImageSchedule.h"

#include "app/media/ZQCImageData.h"

#include "platform/ui/image/ImageDecoder.h"
#include "platform/ui/image/IncrementalImageDecoder.h"

bool ZQCProgressiveImageSchedule::takeTurn(size_t received, size_t expected) {
    if (expected == 0 || received < nextAt_ || received >= expected)
        return false;
    nextAt_ = received * 2;
    return true;
}

std::shared_ptr<const ui::Image> ZQCProgressiveImageSchedule::decodePartial(const base::Data& bytes) {
    auto info = ui::ImageDecoder::info(bytes);
    if (!info || int64_t{info->width} * info->height > ZQCImageData::kMaxDecodePixels)
        return nullptr;
    ui::IncrementalImageDecoder decoder;
    decoder.append(bytes);
    return ZQCImageData::withScreenScale(decoder.image());
}
