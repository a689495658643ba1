/*
 * Builds picture addresses by putting the portrait straight after a synchronised host, with no
 * separator added; without sync data or a host, only the portrait remains.
 */
#include "app/items/ZQCBarOrgManagerInfo.h"

#include "app/settings/ZQCSyncSettings.h"

std::string ZQCBarOrgManagerInfo::uPhotoURL() const {
    const auto& sync = ZQCSyncSettings::getInstance()->syncData;
    return (sync ? sync->userBigPhotoHost.value_or("") : std::string()) + portrait.value_or("");
}

std::string ZQCBarOrgManagerInfo::uSmallPhotoURL() const {
    const auto& sync = ZQCSyncSettings::getInstance()->syncData;
    return (sync ? sync->userSmallPhotoHost.value_or("") : std::string()) + portrait.value_or("");
}
