#pragma once

#include "mxp/core/MXPSingleton.h"

// The gift sends: each is recorded as sending before it is delivered and
// deleted once the server confirms it. Main thread only.
class ZQCGiftSendStateManager : public MXPSingleton<ZQCGiftSendStateManager> {
public:
    // At start-up nothing is in flight: every send still recorded as sending
    // was cut short and shows as failed, with its time unchanged, so it can
    // be sent again.
    void resetAllSending();

private:
    friend class MXPSingleton<ZQCGiftSendStateManager>;
    ZQCGiftSendStateManager() = default;
};
