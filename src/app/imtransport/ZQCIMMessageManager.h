#pragma once

#include "mxp/core/MXPSingleton.h"

#include <atomic>

// The IM connection manager. Every item it receives is posted on the default
// centre as kPushMessageNotificationName with the item as object. The long
// online session is not part of this build yet: until it announces the
// handshake's success the connection is offline and callers take their HTTP
// path.
class ZQCIMMessageManager : public MXPSingleton<ZQCIMMessageManager> {
public:
    static constexpr const char* kPushMessageNotificationName = "PushMessageNotificationName";

    // Whether the online handshake of the long connection has succeeded.
    // Read from any thread.
    bool isOnline() const { return online_.load(); }
    void setOnline(bool online) { online_.store(online); }

private:
    friend class MXPSingleton<ZQCIMMessageManager>;
    ZQCIMMessageManager() = default;

    std::atomic<bool> online_{false};
};
