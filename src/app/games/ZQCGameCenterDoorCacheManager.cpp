/*
 * Keeps three settings in one namespace: the game centre flag, the last launch time stamp and the
 * badge flag. Each call opens its own MXPConfig, so the object holds no state. Changes to either
 * flag post the door notification after the write, so observers read the new value, while a new
 * time stamp is only reported through the return value.
 */
#include "app/games/ZQCGameCenterDoorCacheManager.h"

#include "mxp/core/storage/MXPConfig.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/StringNumbers.h"

// A null configuration stores false.
void ZQCGameCenterDoorCacheManager::saveConfiguration(const std::shared_ptr<base::Dictionary>& configuration) {
    MXPConfig config(kNameSpace);
    (void)config.setObject(configuration ? configuration->get(kHasGameCenterKey) : base::Value(false),
                           kHasGameCenterKey);
    base::NotificationCenter::defaultCenter().post(kDoorUpdateNotification);
}

bool ZQCGameCenterDoorCacheManager::hasGameCenter() const {
    return MXPConfig(kNameSpace).boolForKey(kHasGameCenterKey);
}

void ZQCGameCenterDoorCacheManager::updateGameCenter(bool hasGameCenter) {
    MXPConfig(kNameSpace).setBool(hasGameCenter, kHasGameCenterKey);
    base::NotificationCenter::defaultCenter().post(kDoorUpdateNotification);
}

// Stamps are compared as integers: with "100" stored, "100" and "99" are refused and "101" is
// kept.
bool ZQCGameCenterDoorCacheManager::updateGameBadgeTimeStame(const std::string& timeStamp) {
    if (timeStamp.empty())
        return false;
    MXPConfig config(kNameSpace);
    const auto stored = config.stringForKey(kTimeStampKey);
    if (stored && !stored->empty() && base::longLongValue(*stored) >= base::longLongValue(timeStamp))
        return false;
    (void)config.setObject(base::Value(timeStamp), kTimeStampKey);
    return true;
}

void ZQCGameCenterDoorCacheManager::updateShowGameBadgeWichClick(bool clicked) {
    MXPConfig config(kNameSpace);
    // An unchanged flag is neither written nor announced.
    if (config.boolForKey(kBadgeKey) == clicked)
        return;
    config.setBool(clicked, kBadgeKey);
    base::NotificationCenter::defaultCenter().post(kDoorUpdateNotification);
}

bool ZQCGameCenterDoorCacheManager::isGameBadgeClicked() const {
    return MXPConfig(kNameSpace).boolForKey(kBadgeKey);
}
