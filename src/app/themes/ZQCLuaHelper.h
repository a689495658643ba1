#pragma once

#include "mxp/core/MXPSingleton.h"

#include "platform/base/SharedRoot.h"

#include <optional>
#include <string>

// The hot-patch package the synchronised settings name ("lua_version",
// "lua_res_url"), installed as the folder "lua.patch.<version>" in
// Documents. This platform has no bridge that runs such scripts against the
// program, so a named package is never fetched or run: a package that is no
// longer named, or one of another version, is removed, and the version the
// settings ask for is kept for the log. Main thread only.
class ZQCLuaHelper final : public MXPSingleton<ZQCLuaHelper>, public base::SharedRoot {
public:
    static constexpr const char* kFolderPrefix = "lua.patch.";

    // Finds the installed version, observes the settings sync and checks the
    // current settings at once; later calls change nothing.
    void start();
    const std::optional<std::string>& currVersion() const { return currVersion_; }
    const std::optional<std::string>& wantedVersion() const { return wantedVersion_; }

    // The installed version: the first "lua.patch." folder of Documents.
    void loadVersion();
    // The settings check: a package named by the settings is kept only when
    // it is the one installed; anything else is removed.
    void didSyncSettingChangeNotification();
    // Removes every installed package.
    void reset();

    void resetForTesting();

private:
    friend class MXPSingleton<ZQCLuaHelper>;
    ZQCLuaHelper() = default;

    bool started_ = false;
    std::optional<std::string> currVersion_;
    std::optional<std::string> wantedVersion_;
};
