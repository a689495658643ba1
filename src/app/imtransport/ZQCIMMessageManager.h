#pragma once

#include "mxp/core/MXPSingleton.h"

// The IM connection manager. Every item it receives is posted on the default
// centre as kPushMessageNotificationName with the item as object. The long
// connection is not part of this build yet, so it is never online and
// callers take their HTTP path.
class ZQCIMMessageManager : public MXPSingleton<ZQCIMMessageManager> {
public:
    static constexpr const char* kPushMessageNotificationName = "PushMessageNotificationName";

    // Whether the online handshake of the long connection has succeeded.
    bool isOnline() const { return false; }

private:
    friend class MXPSingleton<ZQCIMMessageManager>;
    ZQCIMMessageManager() = default;
};
