#pragma once

#include "mxp/core/MXPSingleton.h"

#include "platform/base/Value.h"

#include <memory>
#include <string>

// What the game centre's door says about the game centre, kept in the
// settings namespace "ZQCGameCenterDoorCache" so a launch knows it before
// the door answers again.
class ZQCGameCenterDoorCacheManager : public MXPSingleton<ZQCGameCenterDoorCacheManager> {
public:
    static constexpr const char* kNameSpace = "ZQCGameCenterDoorCache";
    static constexpr const char* kHasGameCenterKey = "GAME_CENTER_HAS";
    static constexpr const char* kTimeStampKey = "GAME_CENTER_TIMESTAMP";
    static constexpr const char* kBadgeKey = "GAME_CENTER_BADGE";
    // Posted when the door's configuration changed.
    static constexpr const char* kDoorUpdateNotification = "kKZQCGameCenterDoorUpdate";

    // The door's configuration replaces the stored one, and the change is
    // announced.
    void saveConfiguration(const std::shared_ptr<base::Dictionary>& configuration);
    // Whether the game centre is there; false until the door said so.
    bool hasGameCenter() const;

    // What the IM server's online information says: the game centre is
    // there or not, announced as a door change.
    void updateGameCenter(bool hasGameCenter);
    // True, and kept, when `timeStamp` is not empty and newer than the one
    // stored (or none is stored): a game was launched since the badge was
    // last seen.
    bool updateGameBadgeTimeStame(const std::string& timeStamp);
    // Whether the badge was clicked away; a change is stored and announced.
    void updateShowGameBadgeWichClick(bool clicked);
    bool isGameBadgeClicked() const;

private:
    friend class MXPSingleton<ZQCGameCenterDoorCacheManager>;
    ZQCGameCenterDoorCacheManager() = default;
};
