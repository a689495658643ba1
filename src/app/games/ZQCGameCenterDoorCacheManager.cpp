#include "app/games/ZQCGameCenterDoorCacheManager.h"

#include "mxp/core/storage/MXPConfig.h"

void ZQCGameCenterDoorCacheManager::saveConfiguration(const std::shared_ptr<base::Dictionary>& configuration) {
    MXPConfig config(kNameSpace);
    (void)config.setObject(configuration ? configuration->get(kHasGameCenterKey) : base::Value(false),
                           kHasGameCenterKey);
}

bool ZQCGameCenterDoorCacheManager::hasGameCenter() const {
    return MXPConfig(kNameSpace).boolForKey(kHasGameCenterKey);
}
