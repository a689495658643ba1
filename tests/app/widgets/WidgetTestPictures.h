#pragma once

#include "platform/ui/image/Bitmap.h"
#include "platform/ui/image/Image.h"

#include <memory>

namespace zqtest {

// A picture of one colour with a darker band across its middle, so that
// its placement shows in snapshots.
inline std::shared_ptr<const ui::Image> bandedPicture(int width, int height, uint32_t rgb) {
    auto bitmap = ui::Bitmap::create(width, height);
    bitmap->fill(ui::Color::hex(rgb));
    uint32_t argb = 0xFF000000u | rgb;
    for (int y = height * 2 / 5; y < height * 3 / 5; ++y) {
        for (int x = 0; x < width; ++x)
            bitmap->setArgb(x, y, (argb & 0xFF000000u) | ((argb >> 1) & 0x007F7F7Fu));
    }
    return ui::Image::create(std::move(*bitmap));
}

} // namespace zqtest
