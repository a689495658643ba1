#pragma once

#include "mxp/core/MXPSingleton.h"

#include <cstdint>
#include <memory>

class ZQCPrivateSetsItem;

// The user's five privacy settings (who sees the position, groups, posts,
// friends and likes), kept in the local application settings. Main thread
// only.
class ZQCPermissionManager : public MXPSingleton<ZQCPermissionManager> {
public:
    int32_t myLocationPermission() const;
    int32_t myGroupPermission() const;
    int32_t myPostPermission() const;
    int32_t myFriendPermission() const;
    int32_t myLikePermission() const;

    // Takes the server's values (decimal texts; a missing or unreadable one
    // reads 0) into the settings and saves them; nothing without an item.
    void savePermissionConfig(const std::shared_ptr<ZQCPrivateSetsItem>& item);
    // Lets the user's position be shown again (the setting leaves "hidden").
    void openLocationPermission();

private:
    friend class MXPSingleton<ZQCPermissionManager>;
    ZQCPermissionManager() = default;
};
