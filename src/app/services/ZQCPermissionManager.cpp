#include "app/services/ZQCPermissionManager.h"

#include "app/database/ZQCDBService.h"
#include "app/items/ZQCPrivateSetsItem.h"
#include "app/settings/ZQCSyncSettings.h"

#include "platform/base/StringNumbers.h"

#include <optional>
#include <string>

namespace {

// The location setting that shows the user's position (3 hides it).
constexpr int32_t kLocationPermissionShown = 1;

AppConfigData& appConfig() {
    return *ZQCSyncSettings::getInstance()->appConfig;
}

int32_t permissionValue(const std::optional<std::string>& text) {
    return text ? base::integerValue(*text) : 0;
}

} // namespace

int32_t ZQCPermissionManager::myLocationPermission() const {
    return appConfig().myLocationPermission;
}

int32_t ZQCPermissionManager::myGroupPermission() const {
    return appConfig().myGroupPermission;
}

int32_t ZQCPermissionManager::myPostPermission() const {
    return appConfig().myPostPermission;
}

int32_t ZQCPermissionManager::myFriendPermission() const {
    return appConfig().myFriendPermission;
}

int32_t ZQCPermissionManager::myLikePermission() const {
    return appConfig().myLikePermission;
}

void ZQCPermissionManager::savePermissionConfig(const std::shared_ptr<ZQCPrivateSetsItem>& item) {
    if (!item)
        return;
    AppConfigData& config = appConfig();
    config.myLikePermission = permissionValue(item->like);
    config.myLocationPermission = permissionValue(item->location);
    config.myPostPermission = permissionValue(item->post);
    config.myFriendPermission = permissionValue(item->friendSet);
    config.myGroupPermission = permissionValue(item->group);
    ZQCDBService::sharedInstance()->saveAppConfig(config);
}

void ZQCPermissionManager::openLocationPermission() {
    AppConfigData& config = appConfig();
    config.myLocationPermission = kLocationPermissionShown;
    ZQCDBService::sharedInstance()->saveAppConfig(config);
}
