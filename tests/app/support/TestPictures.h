#pragma once

#include "platform/ui/image/Bitmap.h"
#include "platform/ui/image/Image.h"

#include <cstdint>
#include <memory>

namespace zqtest {

// A picture of `width` × `height` points: `top` above the middle line,
// `bottom` below it (one colour when they are the same).
inline std::shared_ptr<const ui::Image> twoTonePicture(uint32_t top, uint32_t bottom, int width = 40, int height = 30) {
    auto bitmap = ui::Bitmap::create(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            bitmap->row(y)[x] = y < height / 2 ? top : bottom;
    }
    return ui::Image::create(std::move(*bitmap), 1);
}

} // namespace zqtest
