#pragma once

#include "mxp/core/MXPSingleton.h"

#include "platform/base/SharedRoot.h"

// Opens the IM store of the logged-in account at start-up and again when
// the account changes or a reset is asked for ("kIMDBResetDBNotification");
// without a logged-in account no store is open. Main thread only.
class ZQCIMDBListener final : public MXPSingleton<ZQCIMDBListener>, public base::SharedRoot {
public:
    static constexpr const char* kResetDBNotification = "kIMDBResetDBNotification";

    // Opens the current account's store.
    void resetDB();

    void resetForTesting();

private:
    friend class MXPSingleton<ZQCIMDBListener>;
    ZQCIMDBListener() = default;

    void observe();

    bool observing_ = false;
};
