#pragma once

#include "app/account/ZQCAccountSettings.h"
#include "app/database/ZQCDBService.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/telemetry/ZQCCDNIPDirectConnect.h"
#include "app/telemetry/ZQCPerformanceHelper.h"
#include "mxp/core/storage/MXPCache.h"
#include "mxp/core/storage/MXPStorageMemoryInner.h"
#include "mxp/core/storage/MXPStorageSqliteConnection.h"
#include "platform/base/FileManager.h"
#include "platform/base/UserDefaults.h"
#include "platform/services/Keychain.h"
#include "support/TempAppHome.h"

#include <filesystem>
#include <memory>
#include <string>

namespace zqtest {

// A fresh app home for one test with its own standard defaults and keychain;
// the storage and the application's settings singletons start afresh, as
// after a restart of the application, and are dropped afterwards.
class AppTestHome {
public:
    AppTestHome() {
        base::UserDefaults::openStandard(preferences().string());
        services::KeychainOptions options;
        options.folder = home_.home().library() / "Keychain";
        services::Keychain::setShared(std::make_shared<services::Keychain>(options));
        restart();
    }
    ~AppTestHome() {
        restart();
        services::Keychain::setShared(nullptr);
    }
    AppTestHome(const AppTestHome&) = delete;
    AppTestHome& operator=(const AppTestHome&) = delete;

    // Forgets what the singletons hold, as a restart of the application does.
    static void restart() {
        ZQCSyncSettings::resetForTesting();
        ZQCAccountSettings::resetForTesting();
        ZQCDBService::resetForTesting();
        MXPStorageSqliteConnection::resetForTesting();
        MXPStorageMemoryInner::resetForTesting();
        MXPCache::resetSharedCacheForTesting();
        ZQCPerformanceHelper::sharedInstance()->resetForTesting();
        ZQCCDNIPDirectConnect::sharedInstance()->resetForTesting();
    }

    const base::AppHome& home() const { return home_.home(); }
    const std::filesystem::path& root() const { return home_.root(); }
    std::filesystem::path preferences() const { return home_.home().library() / "Preferences"; }
    std::filesystem::path defaultsFile() const { return preferences() / "standard.defaults"; }
    std::shared_ptr<services::Keychain> keychain() const { return services::Keychain::shared(); }

    // Every byte under the app home except the keychain's own folder.
    std::string bytesOutsideKeychain() const {
        std::string all;
        auto keychainFolder = keychain()->folder();
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root())) {
            if (!entry.is_regular_file() || entry.path().string().starts_with(keychainFolder.string()))
                continue;
            auto bytes = base::FileManager::readFile(entry.path());
            if (bytes.ok())
                all.append(bytes.value().begin(), bytes.value().end());
        }
        return all;
    }

private:
    TempAppHome home_;
};

} // namespace zqtest
