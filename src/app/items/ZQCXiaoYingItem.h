#pragma once

#include "app/items/ZQCBaseItem.h"

#include <cstdint>
#include <optional>
#include <string>

// A short video of a post, as the new-thread composer keeps it.
class ZQCXiaoYingItem : public ZQCBaseItem {
public:
    std::optional<std::string> videoPageURLString;
    std::optional<std::string> swfURLString;
    std::optional<std::string> videoThumbnailURLString;
    std::optional<std::string> videoThumbnailId;
    int64_t videoWidth = 0;
    int64_t videoHeight = 0;
    int64_t videoDuration = 0;

    BASE_OBJECT(ZQCXiaoYingItem, ZQCBaseItem, videoPageURLString, swfURLString, videoThumbnailURLString,
                videoThumbnailId, videoWidth, videoHeight, videoDuration)
};
