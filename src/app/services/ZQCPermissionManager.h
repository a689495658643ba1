#pragma once

#include "mxp/core/MXPSingleton.h"

#include <cstdint>
#include <memory>
#include <string_view>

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
    // The value of an operation ("group", "friend", "like", "post",
    // "location"); 0 for any other name.
    int32_t permissionForOperation(std::string_view operation) const;
    // Stores the value the server accepted for an operation and saves the
    // settings; nothing for an unknown operation.
    void setPermissionForOperation(std::string_view operation, int32_t value);

    // Takes the server's values (decimal texts; a missing or unreadable one
    // reads 0) into the settings and saves them; nothing without an item.
    void savePermissionConfig(const std::shared_ptr<ZQCPrivateSetsItem>& item);

private:
    friend class MXPSingleton<ZQCPermissionManager>;
    ZQCPermissionManager() = default;
};
