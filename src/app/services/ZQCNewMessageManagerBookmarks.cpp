// Bookmarked threads with new floors: one query per half hour at most.

#include "app/services/ZQCNewMessageManager.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/imtransport/ZQCIMMessageManager.h"
#include "app/services/ZQCCollectUpdateModel.h"

#include "mxp/core/storage/MXPConfig.h"

#include "platform/base/Clock.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Timer.h"

namespace {

constexpr const char* kCollectUpdateTimeKey = "CollectionUpdateTime";
// Gives the long connection a moment to come up before the query falls back.
constexpr double kOfflineSendDelay = 2;

MXPConfig collectUpdateConfig() {
    return MXPConfig("ZQCCollectionUpdate");
}

int64_t nowInWholeSeconds() {
    return static_cast<int64_t>(base::Clock::current().unixTime());
}

} // namespace

void ZQCNewMessageManager::queryCollectionUpdate() {
    if (ZQCAccountSettings::sharedSettings()->userLoginList().empty()) {
        if (collectUpdateTimer_) {
            collectUpdateTimer_->invalidate();
            collectUpdateTimer_.reset();
        }
        return;
    }
    if (!collectUpdateTimer_) {
        collectUpdateTimer_ =
            base::Timer::create(kCollectUpdateInterval, true, [weak = base::weakFrom(*this)](base::Timer&) {
                if (auto self = weak.lock())
                    self->queryCollectionUpdate();
            });
        base::RunLoop::current().schedule(collectUpdateTimer_, base::RunLoopMode::Common);
    }
    auto last = collectUpdateConfig().objectForKey(kCollectUpdateTimeKey);
    if (last.hasValue() && nowInWholeSeconds() - last.int64Value() < kCollectUpdateInterval)
        return;
    if (ZQCIMMessageManager::sharedInstance()->isOnline()) {
        sendQueryCollectMessage();
        return;
    }
    base::RunLoop::main().performAfter(kOfflineSendDelay, [weak = base::weakFrom(*this)] {
        if (auto self = weak.lock())
            self->sendQueryCollectMessage();
    });
}

void ZQCNewMessageManager::sendQueryCollectMessage() {
    collectUpdateModel_->collectUpdate();
}

void ZQCNewMessageManager::collectUpdateSuccess() {
    const auto& item = collectUpdateModel_->collectUpdateItem();
    setBookmarkNum(item && item->collectionUpdateNum ? item->collectionUpdateNum->int64Value() : 0);
    collectUpdateConfig().setInteger(nowInWholeSeconds(), kCollectUpdateTimeKey);
}
