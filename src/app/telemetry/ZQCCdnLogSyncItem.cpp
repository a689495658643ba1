/*
 * Turns the server's reporting block into plain fields, reading nested numbers by path and then
 * closing the switch if a threshold is unusable.
 */
#include "app/telemetry/ZQCCdnLogSyncItem.h"

#include "mxp/core/MXPExtensionKeyPath.h"

#include <string_view>

namespace {

int32_t intAtPath(const std::shared_ptr<base::Dictionary>& dict, std::string_view path) {
    const auto value = MXPExtension::numberAtPath(dict, path);
    return value ? value->int32Value() : 0;
}

} // namespace

// Without a block the earlier values stay.
void ZQCCdnLogSyncItem::setDataWithDic(const std::shared_ptr<base::Dictionary>& dict) {
    if (!dict)
        return;
    cdnSwitch = intAtPath(dict, "switch") == 1;
    errNum = intAtPath(dict, "err/num");
    slowNum = intAtPath(dict, "slow/num");
    slowTime = intAtPath(dict, "slow/time");
    succRank = intAtPath(dict, "rank/succ");
    errRank = intAtPath(dict, "rank/err");
    slowRank = intAtPath(dict, "rank/slow");
    // A missing number reads as 0, so a block without "slow/time" ends up switched off even when
    // "switch" is 1.
    if (slowTime < 1 || slowNum < 1 || errNum < 1)
        cdnSwitch = false;
}
