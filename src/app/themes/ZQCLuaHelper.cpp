/*
 * Keeps the package entries in Documents in step with the synchronised settings, by deleting only.
 * start() subscribes to the settings notification, reads the installed version from an entry's
 * name, then runs the same check the notification runs. That check compares the named version with
 * currVersion_, while reset() lists the disk afresh, so it also clears packages currVersion_ does
 * not tell of.
 */
#include "app/themes/ZQCLuaHelper.h"

#include "app/settings/ZQCSyncNotifications.h"
#include "app/settings/ZQCSyncSettings.h"

#include "mxp/core/MXPLog.h"

#include "platform/base/AppHome.h"
#include "platform/base/FileManager.h"
#include "platform/base/NotificationCenter.h"

#include <filesystem>
#include <system_error>

namespace {

// The error code turns a Documents folder that cannot be opened into an empty list. The prefix
// alone decides, and the entries come in no fixed order.
std::vector<std::filesystem::path> installedPackages() {
    std::vector<std::filesystem::path> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(base::AppHome::current()->documents(), error)) {
        if (entry.path().filename().string().starts_with(ZQCLuaHelper::kFolderPrefix))
            found.push_back(entry.path());
    }
    return found;
}

} // namespace

void ZQCLuaHelper::start() {
    if (started_)
        return;
    started_ = true;
    base::NotificationCenter::defaultCenter().addObserverSafely(
        base::weakFrom(*this), kSyncSettiongsChangeNotification, nullptr,
        [this](const base::Notification&) { didSyncSettingChangeNotification(); });
    // Must precede the check: with currVersion_ still unset, a package that matches the settings
    // would be removed.
    loadVersion();
    didSyncSettingChangeNotification();
}

void ZQCLuaHelper::loadVersion() {
    currVersion_.reset();
    const auto packages = installedPackages();
    // "lua.patch.1.2" gives "1.2".
    if (!packages.empty())
        currVersion_ = packages.front().filename().string().substr(std::string_view(kFolderPrefix).size());
}

void ZQCLuaHelper::didSyncSettingChangeNotification() {
    const auto& data = ZQCSyncSettings::getInstance()->syncData;
    const auto version = data ? data->luaVersion : std::nullopt;
    const auto url = data ? data->luaResURL : std::nullopt;
    if (!version || version->empty() || !url || url->empty()) {
        wantedVersion_.reset();
        reset();
        return;
    }
    wantedVersion_ = version;
    // With nothing installed currVersion_ is unset and never equal, so the steps below run, remove
    // nothing and log the version.
    if (version == currVersion_)
        return;
    reset();
    MXP_INFO("hot-patch package %s is not fetched: this build runs no scripts", version->c_str());
}

void ZQCLuaHelper::reset() {
    for (const auto& package : installedPackages())
        (void)base::FileManager::remove(package);
    currVersion_.reset();
}

void ZQCLuaHelper::resetForTesting() {
    base::NotificationCenter::defaultCenter().removeObserver(std::weak_ptr<void>(base::weakFrom(*this)));
    started_ = false;
    currVersion_.reset();
    wantedVersion_.reset();
}
