#pragma once

#include "platform/ui/view/Geometry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class ZQCImageView;

// One seat of the waiting room's circle.
struct ZQCWaitRoomProtraitItem {
    ui::Point protraitCenter;
    int64_t displayIndex = 0;
    // Entry order of the seated user.
    int64_t enterIndex = 0;
    bool isHavePeople = false;
    std::shared_ptr<ZQCImageView> portraitImageView;
    std::optional<std::string> userID;

    ~ZQCWaitRoomProtraitItem();
};
