#pragma once

#include "mxp/core/MXPSingleton.h"

#include "platform/base/SharedRoot.h"

#include <filesystem>
#include <optional>
#include <string>

// Decides which account's IM database is open: the logged-in account's at
// start-up and on every reset ("kIMDBResetDBNotification"), none without a
// login. Commits when the application resigns active, flushes and closes on
// termination, and deletes an account's file on request. Main thread only.
class ZQCIMDBListener final : public MXPSingleton<ZQCIMDBListener>, public base::SharedRoot {
public:
    static constexpr const char* kFileName = "db.sqlite";

    // Opens the current account's database (closing the previous one after
    // its queued writes) or, without a login, none.
    void resetDB();
    // The current account's file, only with a login.
    static std::optional<std::filesystem::path> getIMDataBasePath();
    // "contents/<uid>/db.sqlite" under Documents, its folder made (0700);
    // nothing for an id that is not decimal, so no id reaches another path.
    static std::optional<std::filesystem::path> getIMDataBasePathWithUserID(const std::optional<std::string>& uid);
    // Removes the account's file and its journals; the open one is closed
    // first, so no later write goes to a removed file.
    void deleteDbForUid(const std::optional<std::string>& uid);
    void shouldSync();
    void willBeTerminated();

    void resetForTesting();

private:
    friend class MXPSingleton<ZQCIMDBListener>;
    ZQCIMDBListener() = default;

    void observe();

    bool observing_ = false;
};
