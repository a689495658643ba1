/*
 * Reads per-network time limits from a reply block, putting a fixed default in place of each
 * unusable one.
 */
#include "app/telemetry/ZQCCdnTimeData.h"

#include "mxp/core/MXPExtensionKeyPath.h"

#include <string_view>

namespace {

int32_t thresholdAt(const std::shared_ptr<base::Dictionary>& dict, std::string_view key, int32_t fallback) {
    const auto value = MXPExtension::numberAtPath(dict, key);
    const int32_t ms = value ? value->int32Value() : 0;
    return ms > 0 ? ms : fallback;
}

} // namespace

// Fields are overwritten, not merged: a key left out of a later block returns to its default, so
// "wifiSlow" of 0 gives 3000, not the previous value.
void ZQCCdnTimeData::parseWithDic(const std::shared_ptr<base::Dictionary>& dict) {
    wifiSlow = thresholdAt(dict, "wifiSlow", 3000);
    threeGSlow = thresholdAt(dict, "threeGSlow", 5000);
    twoGSlow = thresholdAt(dict, "twoGSlow", 10000);
    wifiLog = thresholdAt(dict, "wifiLog", 1500);
    threeGLog = thresholdAt(dict, "threeGLog", 3000);
    twoGLog = thresholdAt(dict, "twoGLog", 6000);
    mobileCdnSwitch = MXPExtension::boolAtPath(dict, "mobile_cdn_switch");
}
