#pragma once

#include "app/items/ZQCBaseItem.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// One element (text, picture or video) of a forum-page thread's abstract or
// media; the thread item fills it, no rules map it.
class Content : public ZQCBaseItem {
public:
    // The server's element type: 3 picture, 5 video, others text.
    int64_t type = 0;
    std::optional<std::string> text;
    // A video's address.
    std::optional<std::string> url;
    // The small picture: a picture's thumbnail, a video's cover.
    std::optional<std::string> src;
    std::optional<std::string> bigImageUrl;
    std::optional<std::string> uid;
    int32_t imgBigSize = 0;
    std::optional<base::Number> width;
    std::optional<base::Number> height;
    // The reply's addresses are final: cells use src as it is; otherwise they
    // ask for the small picture through getFrsSmallImageUrl().
    bool isNewCDNUrl = false;

    // The picture service's first frame of src, escaped as one value, at
    // twice the size; a height of 100 or more asks for 1600. Nothing without
    // src.
    std::optional<std::string> getFrsSmallImageUrl(int32_t width, int32_t height) const;

    // The picture service stands above the items: start-up installs its
    // address builder (escaped address, width, height). Without one there is
    // no address.
    using ImageServiceUrl = std::function<std::optional<std::string>(const std::string&, int32_t, int32_t)>;
    static void setImageServiceUrl(ImageServiceUrl builder);

    BASE_OBJECT(Content, ZQCBaseItem, type, text, url, src, bigImageUrl, uid, imgBigSize, width, height, isNewCDNUrl)
};
