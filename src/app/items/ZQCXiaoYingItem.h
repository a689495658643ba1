#pragma once

#include "app/items/ZQCBaseItem.h"

#include <cstdint>
#include <optional>
#include <string>

// A clip recorded with the video kit and attached to a new thread. The thread
// composer fills it from the kit's share result and the upload of its cover;
// the video-kit manager keeps it as a forum's draft.
class ZQCXiaoYingItem : public ZQCBaseItem {
public:
    std::optional<std::string> videoPageURLString;
    std::optional<std::string> swfURLString;
    // The kit's cover first, the uploaded picture's address once uploaded.
    std::optional<std::string> videoThumbnailURLString;
    std::optional<std::string> videoThumbnailId;
    int64_t videoWidth = 0;
    int64_t videoHeight = 0;
    int64_t videoDuration = 0;

    BASE_OBJECT(ZQCXiaoYingItem, ZQCBaseItem, videoPageURLString, swfURLString, videoThumbnailURLString,
                videoThumbnailId, videoWidth, videoHeight, videoDuration)
};
