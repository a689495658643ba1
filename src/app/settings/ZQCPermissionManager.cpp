/*
 * Turns the five privacy texts of a settings item into numbers, puts them in the held application
 * settings and saves that record to the database.
 */
#include "app/settings/ZQCPermissionManager.h"

#include "app/database/ZQCDBService.h"
#include "app/items/ZQCPrivateSetsItem.h"
#include "app/settings/ZQCSyncSettings.h"

#include "platform/base/StringNumbers.h"

namespace {
// A missing text counts as 0, so a setting absent from the item overwrites the held value instead
// of keeping it.
int32_t permissionValue(const std::optional<std::string>& text) {
    return text ? base::integerValue(*text) : 0;
}
} // namespace

void ZQCPermissionManager::savePermissionConfig(const std::shared_ptr<ZQCBaseItem>& item) {
    auto sets = std::dynamic_pointer_cast<ZQCPrivateSetsItem>(item);
    if (!sets)
        return;
    auto& config = *ZQCSyncSettings::getInstance()->appConfig;
    config.myLikePermission = permissionValue(sets->like);
    config.myLocationPermission = permissionValue(sets->location);
    config.myPostPermission = permissionValue(sets->post);
    config.myFriendPermission = permissionValue(sets->friendSet);
    config.myGroupPermission = permissionValue(sets->group);
    ZQCDBService::sharedInstance()->saveAppConfig(config);
}
