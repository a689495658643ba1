#include "app/games/ZQCGameCenterDoorCacheManager.h"

#include "mxp/core/storage/MXPConfig.h"

#include "platform/base/NotificationCenter.h"

void ZQCGameCenterDoorCacheManager::saveConfiguration(const std::shared_ptr<base::Dictionary>& configuration) {
    MXPConfig config(kNameSpace);
    (void)config.setObject(configuration ? configuration->get(kHasGameCenterKey) : base::Value(false),
                           kHasGameCenterKey);
    base::NotificationCenter::defaultCenter().post(kDoorUpdateNotification);
}

bool ZQCGameCenterDoorCacheManager::hasGameCenter() const {
    return MXPConfig(kNameSpace).boolForKey(kHasGameCenterKey);
}
