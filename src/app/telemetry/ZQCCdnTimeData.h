#pragma once

#include "platform/base/Value.h"

#include <cstdint>
#include <memory>

// When a CDN picture load counts as slow, and when it is worth a log line,
// per network kind (milliseconds), and whether mobile networks use the CDN.
class ZQCCdnTimeData {
public:
    int32_t wifiSlow = 3000;
    int32_t threeGSlow = 5000;
    int32_t twoGSlow = 10000;
    int32_t wifiLog = 1500;
    int32_t threeGLog = 3000;
    int32_t twoGLog = 6000;
    bool mobileCdnSwitch = false;

    // Fills every field from the sync reply's "photo_cdn_time" block; a
    // threshold that is missing or not above 0 takes its default.
    void parseWithDic(const std::shared_ptr<base::Dictionary>& dict);
};
