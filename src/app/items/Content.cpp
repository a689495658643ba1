/*
 * Turns src into a small-picture address through one builder shared by all Content objects, which
 * has to be installed before any address can come out.
 */
#include "app/items/Content.h"

#include "mxp/core/MXPExtensionString.h"

#include <utility>

namespace {

constexpr int32_t kTallPictureHeight = 100;
constexpr int32_t kTallRequestHeight = 1600;

Content::ImageServiceUrl& imageServiceUrl() {
    static Content::ImageServiceUrl builder;
    return builder;
}

} // namespace

void Content::setImageServiceUrl(ImageServiceUrl builder) {
    imageServiceUrl() = std::move(builder);
}

std::optional<std::string> Content::getFrsSmallImageUrl(int32_t width, int32_t height) const {
    const auto& builder = imageServiceUrl();
    if (!src || src->empty() || !builder)
        return std::nullopt;
    // Height 99 asks for 198, while 100 jumps to 1600.
    const int32_t requestHeight = height < kTallPictureHeight ? 2 * height : kTallRequestHeight;
    return builder(MXPExtension::URLEncoding(*src), 2 * width, requestHeight);
}
