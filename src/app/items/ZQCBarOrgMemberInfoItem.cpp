/*
 * Joins a synchronised host and the member's portrait as they stand, adding no separator; an unset
 * host or portrait counts as empty text.
 */
#include "app/items/ZQCBarOrgMemberInfoItem.h"

#include "app/settings/ZQCSyncSettings.h"

std::string ZQCBarOrgMemberInfoItem::uPhotoURL() const {
    return ZQCSyncSettings::getInstance()->syncData->userBigPhotoHost.value_or("") + portrait.value_or("");
}

std::string ZQCBarOrgMemberInfoItem::uSmallPhotoURL() const {
    return ZQCSyncSettings::getInstance()->syncData->userSmallPhotoHost.value_or("") + portrait.value_or("");
}
