#include "app/services/ZQCPermissionManager.h"

#include "app/database/ZQCDBService.h"
#include "app/items/ZQCPrivateSetsItem.h"
#include "app/settings/ZQCSyncSettings.h"

#include "platform/base/StringNumbers.h"

#include <optional>
#include <string>

namespace {

AppConfigData& appConfig() {
    return *ZQCSyncSettings::getInstance()->appConfig;
}

int32_t* permissionField(AppConfigData& config, std::string_view operation) {
    if (operation == "group")
        return &config.myGroupPermission;
    if (operation == "friend")
        return &config.myFriendPermission;
    if (operation == "like")
        return &config.myLikePermission;
    if (operation == "post")
        return &config.myPostPermission;
    if (operation == "location")
        return &config.myLocationPermission;
    return nullptr;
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

int32_t ZQCPermissionManager::permissionForOperation(std::string_view operation) const {
    const int32_t* field = permissionField(appConfig(), operation);
    return field ? *field : 0;
}

void ZQCPermissionManager::setPermissionForOperation(std::string_view operation, int32_t value) {
    AppConfigData& config = appConfig();
    int32_t* field = permissionField(config, operation);
    if (!field)
        return;
    *field = value;
    ZQCDBService::sharedInstance()->saveAppConfig(config);
}
