#include "app/items/ZQCMediaItem.h"

#include "app/items/ZQCItemMediaSupport.h"
#include "app/utils/NSStringUtils.h"

namespace {

constexpr int32_t kSmallImageTallBoxHeight = 100;
constexpr int32_t kSmallImageTallPixelHeight = 1600;

} // namespace

std::optional<std::string> ZQCMediaItem::getSmallImageURLWithWidth(int32_t width, int32_t height) const {
    if (!bigPic || bigPic->empty())
        return std::nullopt;
    int32_t pixelHeight = height < kSmallImageTallBoxHeight ? 2 * height : kSmallImageTallPixelHeight;
    return ZQCItemMediaSupport::current()->getImageServiceUrlWithGifFirstImage(
        NSStringUtils::encodeAsURIComponent(*bigPic), 2 * width, pixelHeight);
}
