#include "app/themes/ZQCResManager.h"

#include "platform/base/NotificationCenter.h"

void ZQCResManager::switchToBundle(std::string name) {
    bundleName_ = std::move(name);
    base::NotificationCenter::defaultCenter().post(kSwitchNotification);
}
