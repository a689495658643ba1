/*
 * Joins the synced portrait host and an author's portrait key into a picture address.
 */
#include "app/items/ZQCChoicenessAuthorIDL.h"

#include "app/settings/ZQCSyncSettings.h"

std::optional<std::string> ZQCChoicenessAuthorIDL::userPhotoURL() const {
    if (!portrait || portrait->empty())
        return std::nullopt;
    const auto& sync = ZQCSyncSettings::getInstance()->syncData;
    // Without synced settings or a host, the result is the bare portrait key, not nullopt.
    return (sync ? sync->userBigPhotoHost.value_or("") : std::string()) + *portrait;
}
