#pragma once

#include "app/media/ZQCImageData.h"

#include "platform/base/Error.h"
#include "platform/base/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace ui {
class Image;
}

// The outcome of a picture load as its waiting callers hear it. One
// description goes to every caller of the address in turn; `userInfo` is set
// to each caller's own before it is told.
struct ZQCImageLoadDescription {
    std::string srcURL;
    // 0 network, 1 memory, 2 disk.
    int32_t cache_type = 0;
    // 1 for a GIF.
    int32_t content_type = 0;
    // 1 from a cache, 0 from the network.
    int32_t source_type = 0;
    // Milliseconds the download took; 0 for a cache hit.
    uint64_t timeCost = 0;
    uint64_t dataLength = 0;
    // Nothing on failure.
    std::shared_ptr<ZQCImageData> imageData;
    std::optional<base::Error> errorInfo;
    base::Value userInfo;

    static bool getContentType(const std::string& contentType) { return contentType == ZQCImageData::kGifContentType; }

    // The picture a load ended with, or nothing after a failure.
    static std::shared_ptr<const ui::Image> loadedImage(bool success,
                                                        const std::shared_ptr<ZQCImageLoadDescription>& description) {
        return success && description && description->imageData ? description->imageData->image() : nullptr;
    }
};

// What a caller of the load manager hears, on the main loop. Held weakly: a
// caller that goes away is skipped.
class ZQCWebImageManagerDelegate {
public:
    virtual ~ZQCWebImageManagerDelegate() = default;
    virtual void loadFinish(bool success, const std::shared_ptr<ZQCImageLoadDescription>& description) = 0;
    virtual void webImageManagerCurrentProgress(uint64_t /*received*/, int64_t /*expected*/) {}
    // Whether this caller takes partial pictures.
    virtual bool wantsPartialImages() const { return false; }
    virtual void webImageManagerDidProgressWithPartialImage(const std::shared_ptr<const ui::Image>& /*image*/,
                                                            const std::string& /*url*/,
                                                            const base::Value& /*userInfo*/) {}
    // The picture is in no cache and will be downloaded, or the address was
    // unusable.
    virtual void imageCacheDidNotFind() {}
};
