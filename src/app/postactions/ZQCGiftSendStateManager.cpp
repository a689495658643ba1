/*
 * Rewrites the gift sends left in the sending state as failed, one row at a time, finding and
 * updating them through ZQCGiftStateDBService.
 */
#include "app/postactions/ZQCGiftSendStateManager.h"

#include "app/postactions/ZQCGiftStateDBService.h"

#include "platform/base/StringFormat.h"

void ZQCGiftSendStateManager::resetAllSending() {
    for (const auto& row : ZQCGiftStateDBService::findInSending()) {
        const auto id = row->get("seriseId");
        // The column is a number; a row written before keeps its text.
        const std::string seriseId = id.string()     ? *id.string()
                                     : id.isNumber() ? base::format("%lld", static_cast<long long>(id.int64Value()))
                                                     : std::string();
        // An id that is neither text nor a number ends up empty; updateState refuses it and the
        // row stays as sending.
        ZQCGiftStateDBService::updateState(seriseId, ZQCGiftStateDBService::kFailed, false);
    }
}
