// The forum page model's disk snapshot of each forum's first page, per user.

#include "app/forum/ZQCFrsModel.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/items/ZQCFrsDataListItem.h"
#include "app/items/ZQCLikeForumItem.h"

#include "mxp/core/storage/MXPCache.h"

#include "platform/base/StringFormat.h"
#include "platform/base/StringNumbers.h"

#include <functional>

namespace {

bool frsCacheReadsTrue(const std::optional<std::string>& text) {
    return text && base::integerValue(*text) != 0;
}

// Snapshot writes issued so far, by every forum page model (main thread).
uint64_t frsSnapshotWrites = 0;

} // namespace

void ZQCFrsModel::writeCache(const std::shared_ptr<ZQCFrsDataListItem>& answer) {
    auto key = currentCacheKey();
    if (!key)
        return;
    // The cache archives the answer here, on the main thread, and writes the
    // bytes on a background queue: the file holds the answer as it is now,
    // not as the merge and the pages change it later.
    ++frsSnapshotWrites;
    setCacheItems(base::Value(answer), *key);
}

std::optional<std::string> ZQCFrsModel::getMXPCacheName() const {
    return base::format("%@_v1", "ZQCFrsModel");
}

std::string ZQCFrsModel::cacheKey(const std::string& forumName, const std::optional<std::string>& uid) {
    std::string key = std::to_string(forumName.size()) + ":" + forumName;
    if (uid && !uid->empty())
        key += "/" + *uid;
    return key;
}

std::optional<std::string> ZQCFrsModel::currentCacheKey() const {
    if (!baName_ || baName_->empty())
        return std::nullopt;
    return cacheKey(*baName_, ZQCAccountSettings::sharedSettings()->getUserUID());
}

std::shared_ptr<ZQCFrsDataListItem> ZQCFrsModel::readCachedPage() {
    auto key = currentCacheKey();
    const base::Value cached = key ? getItemsFromCache(*key) : base::Value();
    return cached.objectAs<ZQCFrsDataListItem>();
}

bool ZQCFrsModel::getFromCache() {
    hasLoadCache_ = true;
    auto cached = readCachedPage();
    if (!cached)
        return false;
    handleDataCore(cached, true);
    return true;
}

void ZQCFrsModel::updateCachedPage(std::function<void(ZQCFrsDataListItem&)> change) {
    auto key = currentCacheKey();
    if (!key)
        return;
    // The write must happen even when the page closes meanwhile, so the
    // model is held until the answer.
    const uint64_t seen = frsSnapshotWrites;
    mxpCache().objectForKey(*key, [self = base::sharedFrom(*this), key = *key, seen,
                                   change = std::move(change)](bool, base::Value object) mutable {
        if (frsSnapshotWrites != seen) {
            self->updateCachedPage(std::move(change));
            return;
        }
        auto cached = object.objectAs<ZQCFrsDataListItem>();
        if (!cached || !cached->barInfo)
            return;
        change(*cached);
        ++frsSnapshotWrites;
        self->setCacheItems(base::Value(cached), key);
    });
}

void ZQCFrsModel::onForumInfoUpdateNotification(const base::Notification& notification) {
    auto liked = notification.objectAs<ZQCLikeForumItem>();
    if (!liked || !liked->forumName || liked->forumName != baName_)
        return;
    updateCachedPage([liked](ZQCFrsDataListItem& cached) {
        const auto& sign = cached.barInfo->signInInfo;
        if (sign && sign->forumInfo && sign->forumInfo->isOn && frsCacheReadsTrue(sign->forumInfo->isOn) &&
            sign->userInfo && sign->userInfo->isSignIn)
            liked->signFlag = sign->userInfo->isSignIn;
        cached.barInfo->islike = base::Number(1);
    });
}

void ZQCFrsModel::onForumInfoDeletedNotification(const base::Notification& notification) {
    // An unlike names the forum by its id.
    auto forumId = notification.objectAs<std::string>();
    if (!forumId || forumId->empty())
        return;
    updateCachedPage([forumId](ZQCFrsDataListItem& cached) {
        if (cached.barInfo->barId == *forumId)
            cached.barInfo->islike = base::Number(0);
    });
}
