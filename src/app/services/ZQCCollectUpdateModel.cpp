/*
 * Sets up the whole request before loading it, then keeps the parsed answer for
 * collectUpdateItem().
 */
#include "app/services/ZQCCollectUpdateModel.h"

namespace {
constexpr int64_t kQueryCollectUpdateCommand = 303005;
} // namespace

void ZQCCollectUpdateModel::collectUpdate() {
    setAddress("/c/s/queryCollectUpdateNum");
    setRequestCMD(kQueryCollectUpdateCommand);
    setParseDataClassType(&ZQCQueryCollectUpdateItem::staticClassInfo());
    setParams(base::Dictionary::create({{"collect_mark", 1}}));
    setShowToastOnError(false);
    loadWithLongConnection(kLongThenHttp);
}

void ZQCCollectUpdateModel::handleParsedData(const std::shared_ptr<ZQCBaseItem>& item) {
    // An item of another class fails the cast and leaves the previous answer in place.
    if (auto answer = std::dynamic_pointer_cast<ZQCQueryCollectUpdateItem>(item))
        collectUpdateItem_ = std::move(answer);
}
