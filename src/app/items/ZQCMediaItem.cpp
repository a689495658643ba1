#include "app/items/ZQCMediaItem.h"

#include "app/items/Content.h"

std::optional<std::string> ZQCMediaItem::getSmallImageURLWithWidth(int32_t width, int32_t height) const {
    Content picture;
    picture.src = bigPic;
    return picture.getFrsSmallImageUrl(width, height);
}
