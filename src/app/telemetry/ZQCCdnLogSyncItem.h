#pragma once

#include "platform/base/Value.h"

#include <cstdint>
#include <memory>

// What the server asks to be reported about CDN picture problems: whether
// reporting is on, how many errors or slow loads (and how slow) make a
// report, and the sampling ranks.
class ZQCCdnLogSyncItem {
public:
    bool cdnSwitch = false;
    int32_t errNum = 0;
    int32_t slowNum = 0;
    int32_t slowTime = 0;
    int32_t succRank = 0;
    int32_t errRank = 0;
    int32_t slowRank = 0;

    // Fills the item from the sync reply's "photo_strategy" block; nothing
    // for no block. Reporting stays off unless every threshold is at least 1.
    void setDataWithDic(const std::shared_ptr<base::Dictionary>& dict);
};
