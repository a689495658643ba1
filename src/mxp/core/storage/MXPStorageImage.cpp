#include "mxp/core/storage/MXPStorage.h"

#include "mxp/core/storage/MXPImageObject.h"
#include "mxp/core/storage/MXPStorageQueues.h"
#include "platform/ui/image/ImageDecoder.h"
#include "platform/ui/image/ImageEncoder.h"

namespace {

base::Result<base::Data> encodeImage(const std::shared_ptr<const ui::Image>& image) {
    if (!image)
        return MXPStorage::createError("no image to save", -1);
    return ui::ImageEncoder::jpeg(image->bitmap(), 1.0);
}

} // namespace

base::Result<base::Value> MXPStorage::loadImageForKey(const std::string& key) const {
    return objectForKey(key);
}

void MXPStorage::loadImageForKey(const std::string& key, ObjectHandler handler) const {
    objectForKey(key, std::move(handler));
}

base::Status MXPStorage::saveImage(const std::shared_ptr<const ui::Image>& image, const std::string& key) const {
    BASE_TRY_ASSIGN(auto payload, encodeImage(image));
    return setObject(payload, key, kMXPStorageValueImage);
}

void MXPStorage::saveImage(const std::shared_ptr<const ui::Image>& image, const std::string& key,
                           StatusHandler handler) const {
    // The write is done before returning; the handler still goes through the
    // asynchronous queue so it keeps its place behind earlier operations.
    auto saved = saveImage(image, key);
    MXPStorageQueues::runAsync<base::Status>([saved = std::move(saved)] { return saved; }, std::move(handler));
}

base::Value MXPStorage::parseImageObject(std::span<const uint8_t> payload) {
    auto image = ui::ImageDecoder::decode(payload);
    if (!image)
        return {};
    return std::make_shared<MXPImageObject>(std::move(image));
}
