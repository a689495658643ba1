#pragma once

#include "mxp/core/MXPSingleton.h"

#include "platform/base/Value.h"

#include <memory>

// What the game centre's door says about the game centre, kept in the
// settings namespace "ZQCGameCenterDoorCache" so a launch knows it before
// the door answers again.
class ZQCGameCenterDoorCacheManager : public MXPSingleton<ZQCGameCenterDoorCacheManager> {
public:
    static constexpr const char* kNameSpace = "ZQCGameCenterDoorCache";
    static constexpr const char* kHasGameCenterKey = "GAME_CENTER_HAS";
    // Posted when the door's configuration changed.
    static constexpr const char* kDoorUpdateNotification = "kKZQCGameCenterDoorUpdate";

    // The door's configuration replaces the stored one, and the change is
    // announced.
    void saveConfiguration(const std::shared_ptr<base::Dictionary>& configuration);
    // Whether the game centre is there; false until the door said so.
    bool hasGameCenter() const;

private:
    friend class MXPSingleton<ZQCGameCenterDoorCacheManager>;
    ZQCGameCenterDoorCacheManager() = default;
};
