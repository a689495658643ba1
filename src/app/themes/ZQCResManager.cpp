#include "app/themes/ZQCResManager.h"

#include "app/themes/ZQCResColor.h"

#include "platform/base/NotificationCenter.h"

void ZQCResManager::switchToBundle(std::string name) {
    ZQCResColor::useSkin(name);
    bundleName_ = std::move(name);
    base::NotificationCenter::defaultCenter().post(kSwitchNotification);
}

void ZQCResManager::resetForTesting() {
    ZQCResColor::resetForTesting();
    bundleName_ = kDefaultBundleName;
}
