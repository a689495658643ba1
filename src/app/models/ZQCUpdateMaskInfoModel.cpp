/*
 * Sends the caller's dictionary as a long-connection command with no reply class to parse into.
 */
#include "app/models/ZQCUpdateMaskInfoModel.h"

namespace {
constexpr int64_t kBlacklistCommand = 104102;
} // namespace

std::shared_ptr<ZQCUpdateMaskInfoModel> ZQCUpdateMaskInfoModel::create() {
    return std::shared_ptr<ZQCUpdateMaskInfoModel>(new ZQCUpdateMaskInfoModel());
}

void ZQCUpdateMaskInfoModel::updateMaskInfoWithParams(const std::shared_ptr<base::Dictionary>& params) {
    if (!params)
        return;
    // The command has no HTTP path of its own.
    setAddress("tempAddress");
    setRequestCMD(kBlacklistCommand);
    // A copy, so keys the caller sets later don't change the request.
    setParams(params->copy());
    setParseDataClassType(nullptr);
    loadWithLongConnection(kLongConnection);
}
