#pragma once

#include "platform/ui/image/Image.h"

#include <memory>

// Pictures made ready for upload.
namespace UIImageUtils {

// The picture redrawn upright (its orientation applied) at scale 1, its
// longer side at most `maxSize` pixels: the shorter side takes the whole
// number below its share. A picture within the limit keeps its size. An
// orientation outside the platform's eight counts as upright. Nothing for a
// picture or a limit without area.
std::shared_ptr<const ui::Image> scaleAndRotateImage(const std::shared_ptr<const ui::Image>& image, double maxSize);

} // namespace UIImageUtils
