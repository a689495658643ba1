#pragma once

#include "platform/base/Value.h"

#include <cstdint>
#include <memory>
#include <string>

// One picture load as a picture view describes it, for the monitor's "pic"
// record.
class ZQCImgPerformReportItem {
public:
    // 1 forum list, anything else a thread page.
    int32_t imgSoureType = 0;
    // "0" network, "1" memory cache, "2" disk cache.
    std::string picHitCacheType;
    // The user's picture display setting.
    int64_t imageSettingType = 0;
    // 1 high quality, 2 normal.
    int64_t qualityType = 0;
    // Bytes of picture data.
    uint32_t flowcost = 0;
    // 1 JPEG, 2 GIF, 3 PNG, 0 anything else.
    int32_t imageType = 0;
    // Milliseconds; 0 when the view did not measure it.
    uint64_t timeCost = 0;

    // A new mutable dictionary of the report's seven pairs, all texts.
    std::shared_ptr<base::Dictionary> reportInfos() const;
};
