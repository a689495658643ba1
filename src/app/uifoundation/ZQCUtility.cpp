/*
 * Gathers request parameters and does small picture jobs, with no state of its own. Scaling goes
 * through the resizing method, and capturing draws a view into a bitmap that becomes a new image.
 * Saving to a file hands failures back to the caller, while saving to the album only logs them.
 */
#include "app/uifoundation/ZQCUtility.h"

#include "app/media/ZQCImageService.h"

#include "mxp/core/MXPLog.h"
#include "mxp/ui/MXPExtensionImageScaling.h"
#include "mxp/ui/Resolutions.h"

#include "platform/base/FileManager.h"
#include "platform/base/StringFormat.h"
#include "platform/ui/image/BitmapContext.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageEncoder.h"
#include "platform/ui/image/PhotoAlbum.h"
#include "platform/ui/image/Renderer.h"
#include "platform/ui/view/View.h"

std::shared_ptr<base::Dictionary> ZQCScreenResolutionUtil::screenResolutionParam() {
    ui::Size size = Resolutions::resolutionIphoneOnly();
    auto params = base::Dictionary::create();
    // Both sides are sent as whole-number strings, and the cast drops any fraction: 375.5 becomes
    // "375".
    params->set("scr_w", base::format("%d", static_cast<int>(size.width)));
    params->set("scr_h", base::format("%d", static_cast<int>(size.height)));
    params->set("q_type", base::format("%d", ZQCImageService::sharedInstance()->imageQuality()));
    return params;
}

std::shared_ptr<const ui::Image> ZQCImageUtility::scaleImage(const ui::Image& image, float scale) {
    // One factor for both sides keeps the proportions: 200 x 100 at 0.5 asks for 100 x 50.
    ui::Size size = image.size();
    return reSizeImage(image, {size.width * scale, size.height * scale});
}

std::shared_ptr<const ui::Image> ZQCImageUtility::reSizeImage(const ui::Image& image, ui::Size size) {
    return MXPExtension::resizedImage(image, size, ui::InterpolationQuality::defaultQuality);
}

std::shared_ptr<const ui::Image> ZQCImageUtility::captureImagfeFromView(const ui::View& view) {
    auto bitmap = ui::Renderer::snapshot(view, 1);
    // Without a snapshot the result is null, so callers must check it.
    return bitmap ? ui::Image::create(std::move(*bitmap)) : nullptr;
}

void ZQCImageUtility::saveImageToAlbum(const ui::Image& image) {
    auto saved = ui::PhotoAlbum::saveImage(image);
    if (!saved.ok())
        MXP_WARNING(-1, "the picture was not saved to the album: %s", saved.error().localizedDescription().c_str());
}

base::Status ZQCImageUtility::saveImageToPngFile(const ui::Image& image, const std::filesystem::path& savePath) {
    // A failed encoding returns its error from here, before the file at savePath is touched.
    BASE_TRY_ASSIGN(auto data, ui::ImageEncoder::png(image.bitmap()));
    return base::FileManager::writeFileAtomically(savePath, std::span<const uint8_t>(data.data(), data.size()));
}
