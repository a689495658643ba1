/*
 * Writes a picture to the photo album and, when asked, shows the user how it went.
 */
#include "app/photos/ZQCImageSaveManager.h"

#include "app/widgets/ZQCProgressHUD.h"
#include "mxp/core/MXPLog.h"

#include "platform/ui/image/PhotoAlbum.h"

ZQCImageSaveManager& ZQCImageSaveManager::sharedInstance() {
    static ZQCImageSaveManager manager;
    return manager;
}

bool ZQCImageSaveManager::saveImage(const std::shared_ptr<const ui::Image>& image, bool showToast) {
    bool saved = false;
    // A null picture never reaches the album or the log but still counts as a failure, so with
    // showToast set the user sees the failure message.
    if (image) {
        auto written = ui::PhotoAlbum::saveImage(*image);
        saved = written.ok();
        if (!saved)
            MXP_WARNING(-1, "the picture was not saved to the album: %s",
                        written.error().localizedDescription().c_str());
    }
    if (showToast) {
        if (saved)
            ZQCProgressHUD::showSuccessWithStatus(kSavedText);
        else
            ZQCProgressHUD::showErrorWithStatus(kFailedText);
    }
    return saved;
}
