#pragma once

#include "platform/base/Value.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace ui {
class Image;
}

// When a download's partial pictures are decoded. Each partial picture
// decodes every byte so far, so they come at byte counts growing fourfold:
// together they cost about a third of the whole picture's bytes (and, as
// reduced previews, less than that of its decode), never a decode per piece.
class ZQCProgressiveImageSchedule {
public:
    // The first partial picture is decoded from this many bytes.
    static constexpr size_t kFirstPartialBytes = 32 * 1024;
    // Partial pictures are previews of at most this many pixels.
    static constexpr int64_t kPreviewPixels = 512 * 1024;
    static constexpr size_t kGrowth = 4;

    // Whether `received` bytes of `expected` call for a new partial picture;
    // marks it taken when they do.
    bool takeTurn(size_t received, size_t expected);

    // The picture the bytes so far show, as a preview of the picture's size
    // in points; nothing above the pixel cap.
    static std::shared_ptr<const ui::Image> decodePartial(const base::Data& bytes);

private:
    size_t nextAt_ = kFirstPartialBytes;
};
