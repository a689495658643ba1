#pragma once

#include "platform/base/Result.h"
#include "platform/base/Value.h"
#include "platform/ui/image/Bitmap.h"

namespace ui {

// Bitmaps to file bytes.
class ImageEncoder {
public:
    // Baseline JPEG; quality 0...1 (clamped) as the platform takes it.
    // JPEG has no alpha: transparent parts come out as if over black.
    static base::Result<base::Data> jpeg(const Bitmap& bitmap, double quality);
    // 8-bit RGBA PNG.
    static base::Result<base::Data> png(const Bitmap& bitmap);
};

} // namespace ui
