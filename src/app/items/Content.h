#pragma once

#include "app/items/ZQCBaseItem.h"

#include <cstdint>
#include <optional>
#include <string>

// One content element (text, picture or video) of a thread's abstract or
// media on the forum page; the thread item builds it, no reply maps it.
class Content : public ZQCBaseItem {
public:
    // The server's abstract or media type: 3 picture, 5 video, others text.
    int64_t type = 0;
    std::optional<std::string> text;
    // Address of a video.
    std::optional<std::string> url;
    // Address of the small picture: a picture's thumbnail, a video's cover.
    std::optional<std::string> src;
    std::optional<std::string> bigImageUrl;
    std::optional<std::string> uid;
    int32_t imgBigSize = 0;
    std::optional<base::Number> width;
    std::optional<base::Number> height;
    // The reply's picture-address form, copied by the forum page: true, the
    // cells use `src` as it is; false, they ask the picture service.
    bool isNewCDNUrl = false;

    BASE_OBJECT(Content, ZQCBaseItem, type, text, url, src, bigImageUrl, uid, imgBigSize, width, height, isNewCDNUrl)
};
