#pragma once

#include "platform/base/ClassInfo.h"
#include "platform/base/Object.h"
#include "platform/base/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// Local flags of the application: advert and refresh-image state and the
// forum style map.
class ConfigData : public base::Object {
public:
    std::shared_ptr<base::Dictionary> frsStyleMap;
    std::optional<std::string> adUrl;
    int32_t adEnabled = 0;
    double adStartTime = 0;
    double adEndTime = 0;
    double adDuration = 0;
    bool adImageDownloaded = false;
    std::optional<std::string> refreshImgUrl;
    bool refreshImgDownloaded = false;
    // 2 switches on the picture settings that follow the network.
    int32_t showPicOptSwitch = 2;

    BASE_OBJECT(ConfigData, base::Object, frsStyleMap, adUrl, adEnabled, adStartTime, adEndTime, adDuration,
                adImageDownloaded, refreshImgUrl, refreshImgDownloaded, showPicOptSwitch)
};
