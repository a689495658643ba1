#pragma once

#include "app/media/ZQCImageLoadDescription.h"
#include "app/widgets/ZQCBrowserPhoto.h"

#include <memory>
#include <string>
#include <vector>

// A browser photo of a picture address: it loads through the program's
// picture pipeline, so a picture a list already shows comes from the memory
// or disk cache at once and any other is downloaded with its progress
// reported. A failed load ends with no picture. Main thread.
class ZQCPhoto final : public ZQCBrowserPhoto, public ZQCWebImageManagerDelegate {
public:
    static std::shared_ptr<ZQCPhoto> photoWithURL(std::string url);
    // Empty addresses are skipped.
    static std::vector<std::shared_ptr<ZQCBrowserPhotoProtocol>> photosWithURLs(const std::vector<std::string>& urls);

    void loadUnderlyingImageAndNotify() override;
    // Also lets a running load go.
    void unloadUnderlyingImage() override;

    // ZQCWebImageManagerDelegate
    void loadFinish(bool success, const std::shared_ptr<ZQCImageLoadDescription>& description) override;
    void webImageManagerCurrentProgress(uint64_t received, int64_t expected) override;

private:
    using ZQCBrowserPhoto::ZQCBrowserPhoto;
};
