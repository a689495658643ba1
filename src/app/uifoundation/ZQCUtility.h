#pragma once

#include "app/utils/ZQCConversionUtility.h"

#include "platform/base/Result.h"
#include "platform/base/Value.h"
#include "platform/ui/view/Geometry.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace ui {
class Image;
class View;
} // namespace ui

// The screen size and picture quality that featured-content requests send.
class ZQCScreenResolutionUtil {
public:
    // "scr_w" and "scr_h" (the size an iPhone of this resolution class would
    // report, in pixels) and "q_type" (the picture quality flag).
    static std::shared_ptr<base::Dictionary> screenResolutionParam();
};

// Scaling, capturing and saving pictures.
class ZQCImageUtility {
public:
    static std::shared_ptr<const ui::Image> scaleImage(const ui::Image& image, float scale);
    static std::shared_ptr<const ui::Image> reSizeImage(const ui::Image& image, ui::Size size);
    // The view drawn at scale 1, the size of its frame.
    static std::shared_ptr<const ui::Image> captureImagfeFromView(const ui::View& view);
    // Writes the picture as a PNG file, atomically.
    static base::Status saveImageToPngFile(const ui::Image& image, const std::filesystem::path& savePath);
    // Hands the picture to the saved-photos album; nobody hears how it went
    // (a failure is logged).
    static void saveImageToAlbum(const ui::Image& image);
};
