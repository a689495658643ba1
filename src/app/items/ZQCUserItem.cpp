#include "app/items/ZQCUserItem.h"

#include "app/settings/ZQCSyncSettings.h"

#include "mxp/core/MXPExtensionTimer.h"

namespace {
std::string portraitURL(const std::optional<std::string>& host, const std::optional<std::string>& portrait) {
    return host.value_or("") + portrait.value_or("");
}
} // namespace

ZQCUserItem::~ZQCUserItem() {
    if (lockTimer)
        lockTimer->invalidate();
}

void ZQCUserItem::mapUsersById(const std::shared_ptr<base::Array>& users, const std::shared_ptr<base::Dictionary>& map,
                               bool skipEmptyIds) {
    if (!users)
        return;
    map->reserve(map->count() + users->count());
    for (const auto& value : *users) {
        auto user = value.objectAs<ZQCUserItem>();
        if (user && user->uID && !(skipEmptyIds && user->uID->empty()))
            map->set(*user->uID, value);
    }
}

void ZQCUserItem::startLockTimer() {
    clickLock = true;
    if (lockTimer)
        lockTimer->invalidate();
    std::weak_ptr<base::Object> weakSelf = base::weakFrom(*this);
    lockTimer = MXPExtension::scheduledTimerWithTimeInterval(
        1.0,
        [weakSelf] {
            if (auto self = weakSelf.lock())
                static_cast<ZQCUserItem&>(*self).clickLock = false;
        },
        false);
}

std::string ZQCUserItem::uPhotoURL() const {
    return portraitURL(ZQCSyncSettings::getInstance()->syncData->userBigPhotoHost, uPortrait);
}

std::string ZQCUserItem::uSmallPhotoURL() const {
    return portraitURL(ZQCSyncSettings::getInstance()->syncData->userSmallPhotoHost, uPortrait);
}
