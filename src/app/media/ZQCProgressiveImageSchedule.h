#pragma once

#include "platform/base/Value.h"

#include <cstddef>
#include <memory>

namespace ui {
class Image;
}

// When a download's partial pictures are decoded. Each partial picture
// decodes every byte so far, so they come at doubling byte counts: together
// they cost about as much as the last one, never one decode per piece.
class ZQCProgressiveImageSchedule {
public:
    // The first partial picture is decoded from this many bytes.
    static constexpr size_t kFirstPartialBytes = 32 * 1024;

    // Whether `received` bytes of `expected` call for a new partial picture;
    // marks it taken when they do.
    bool takeTurn(size_t received, size_t expected);

    // The picture the bytes so far show; nothing above the pixel cap.
    static std::shared_ptr<const ui::Image> decodePartial(const base::Data& bytes);

private:
    size_t nextAt_ = kFirstPartialBytes;
};
