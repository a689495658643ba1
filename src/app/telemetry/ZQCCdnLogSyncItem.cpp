#include "app/telemetry/ZQCCdnLogSyncItem.h"

#include "mxp/core/MXPExtensionKeyPath.h"

#include <string_view>

namespace {

int32_t intAt(const std::shared_ptr<base::Dictionary>& dict, std::string_view path) {
    const auto value = MXPExtension::numberAtPath(dict, path);
    return value ? value->int32Value() : 0;
}

} // namespace

void ZQCCdnLogSyncItem::setDataWithDic(const std::shared_ptr<base::Dictionary>& dict) {
    if (!dict)
        return;
    cdnSwitch = intAt(dict, "switch") == 1;
    errNum = intAt(dict, "err/num");
    slowNum = intAt(dict, "slow/num");
    slowTime = intAt(dict, "slow/time");
    succRank = intAt(dict, "rank/succ");
    errRank = intAt(dict, "rank/err");
    slowRank = intAt(dict, "rank/slow");
    if (slowTime < 1 || slowNum < 1 || errNum < 1)
        cdnSwitch = false;
}
