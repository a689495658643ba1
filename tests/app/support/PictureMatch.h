#pragma once

#include "platform/ui/image/Bitmap.h"
#include "platform/ui/image/Image.h"

#include <algorithm>
#include <memory>

namespace zqtest {

// Whether two pictures show the same pixels: skin look-ups make a fresh
// picture for each call, so views are checked by what they show.
inline bool samePicture(const std::shared_ptr<const ui::Image>& a, const std::shared_ptr<const ui::Image>& b) {
    if (!a || !b)
        return a == b;
    const ui::Bitmap& x = a->bitmap();
    const ui::Bitmap& y = b->bitmap();
    if (x.width() != y.width() || x.height() != y.height())
        return false;
    const size_t bytes = static_cast<size_t>(x.width()) * static_cast<size_t>(x.height()) * 4;
    return std::equal(x.data(), x.data() + bytes, y.data());
}

} // namespace zqtest
