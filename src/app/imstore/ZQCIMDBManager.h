#pragma once

#include "app/database/ZQCDBManager.h"

#include "mxp/core/MXPSingleton.h"

#include <optional>
#include <string>

// The scheduler of the IM database: every IM store task runs through it, one
// at a time on its private queue. It carries reset and delete requests to
// ZQCIMDBListener as notifications. Main thread only.
class ZQCIMDBManager final : public ZQCDBManager, public MXPSingleton<ZQCIMDBManager> {
public:
    static constexpr const char* kResetDBNotification = "kIMDBResetDBNotification";
    static constexpr const char* kDeleteDBNotification = "kIMDBDeleteDBNotification";

    using MXPSingleton<ZQCIMDBManager>::sharedInstance;

    // Commits the current database's open transaction, waiting for the queue.
    void sync();
    void resetDB();
    // Nothing for a missing id.
    void deleteDBForUID(const std::optional<std::string>& uid);

private:
    friend class MXPSingleton<ZQCIMDBManager>;
    ZQCIMDBManager() = default;
};
