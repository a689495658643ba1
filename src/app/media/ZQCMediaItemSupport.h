#pragma once

#include "app/items/ZQCItemMediaSupport.h"

// The items' view of the media services: the video-kit manager's display
// switch and the image URL service.
class ZQCMediaItemSupport final : public ZQCItemMediaSupport {
public:
    // Installs one for the items; the start-up root calls it.
    static void install();

    bool canShowXiaoYing() const override;
    std::optional<std::string> getImageServiceUrlWithGifFirstImage(const std::optional<std::string>& encodedUrl,
                                                                   int32_t width, int32_t height) const override;
};
