#pragma once

#include "mxp/core/MXPSingleton.h"

#include <memory>

class ZQCBaseItem;

// Keeps the account's five privacy settings in the local application
// settings of the settings holder, saved in the application database.
class ZQCPermissionManager : public MXPSingleton<ZQCPermissionManager> {
public:
    // Does nothing unless given a ZQCPrivateSetsItem; otherwise takes the
    // integer values of its like, location, post, friend and group settings.
    void savePermissionConfig(const std::shared_ptr<ZQCBaseItem>& item);

private:
    friend class MXPSingleton<ZQCPermissionManager>;
    ZQCPermissionManager() = default;
};
