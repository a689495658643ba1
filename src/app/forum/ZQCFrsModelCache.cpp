// The forum page model's disk snapshot of each forum's first page, per user.

#include "app/forum/ZQCFrsModel.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/items/ZQCFrsDataListItem.h"
#include "app/items/ZQCLikeForumItem.h"

#include "platform/base/StringFormat.h"
#include "platform/base/StringNumbers.h"

namespace {

bool frsCacheReadsTrue(const std::optional<std::string>& text) {
    return text && base::integerValue(*text) != 0;
}

} // namespace

void ZQCFrsModel::writeCache(const std::shared_ptr<ZQCFrsDataListItem>& answer) {
    auto key = currentCacheKey();
    if (!key)
        return;
    // The cache archives the answer here, on the main thread, and writes the
    // bytes on a background queue: the file holds the answer as it is now,
    // not as the merge and the pages change it later.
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

void ZQCFrsModel::onForumInfoUpdateNotification(const base::Notification& notification) {
    auto liked = notification.objectAs<ZQCLikeForumItem>();
    if (!liked || !liked->forumName || liked->forumName != baName_)
        return;
    auto key = currentCacheKey();
    auto cached = readCachedPage();
    if (!key || !cached || !cached->barInfo)
        return;
    const auto& sign = cached->barInfo->signInInfo;
    if (sign && sign->forumInfo && sign->forumInfo->isOn && frsCacheReadsTrue(sign->forumInfo->isOn) &&
        sign->userInfo && sign->userInfo->isSignIn)
        liked->signFlag = sign->userInfo->isSignIn;
    cached->barInfo->islike = base::Number(1);
    setCacheItems(base::Value(cached), *key);
}
