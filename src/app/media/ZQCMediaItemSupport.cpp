/*
 * Answers the items' media questions by passing each one to a shared service, once install has
 * registered an instance.
 */
#include "app/media/ZQCMediaItemSupport.h"

#include "app/media/ZQCImageService.h"
#include "app/media/ZQCXiaoYingManager.h"

#include <memory>

void ZQCMediaItemSupport::install() {
    ZQCItemMediaSupport::install(std::make_shared<const ZQCMediaItemSupport>());
}

bool ZQCMediaItemSupport::canShowXiaoYing() const {
    // Asked afresh on each call; no answer is kept here.
    return ZQCXiaoYingManager::sharedInstance()->enableXiaoYingShow();
}

std::optional<std::string>
ZQCMediaItemSupport::getImageServiceUrlWithGifFirstImage(const std::optional<std::string>& encodedUrl, int32_t width,
                                                         int32_t height) const {
    return ZQCImageService::sharedInstance()->getImageServiceUrlWithGifFirstImage(encodedUrl, width, height);
}
