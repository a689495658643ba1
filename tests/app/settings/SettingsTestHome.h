#pragma once

#include "app/account/ZQCAccountSettings.h"
#include "app/database/ZQCDBService.h"
#include "app/request/ZQCServerConfig.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/telemetry/ZQCCDNIPDirectConnect.h"
#include "app/telemetry/ZQCPerformanceHelper.h"
#include "mxp/core/storage/MXPCache.h"
#include "mxp/core/storage/MXPStorageSqliteConnection.h"
#include "platform/base/Clock.h"
#include "platform/base/FileManager.h"
#include "platform/base/UserDefaults.h"
#include "platform/services/Keychain.h"
#include "support/TempAppHome.h"

#include <filesystem>
#include <memory>
#include <string>

namespace zqtest {

inline constexpr const char* kTestPortraitServer = "https://portrait.test";

// A fresh app home with its own defaults, keychain, storage and settings
// singletons, on a virtual clock, for one test.
class SettingsTestHome {
public:
    SettingsTestHome() {
        base::UserDefaults::openStandard(preferences().string());
        services::Keychain::setShared(std::make_shared<services::Keychain>());
        base::Clock::setCurrent(clock_);
        ZQCServerConfig::setCurrent(base::Value(
            base::Dictionary::create({{ZQCServerConfig::kPortraitServerKey, base::Value(kTestPortraitServer)},
                                      {ZQCServerConfig::kSignSuffixKey, base::Value("0123456789abcd")}})));
        restart();
    }
    ~SettingsTestHome() {
        restart();
        services::Keychain::setShared(nullptr);
        base::Clock::setCurrent(nullptr);
        ZQCServerConfig::setCurrent(base::Value());
    }

    // Forgets what the singletons hold, as a restart of the application does.
    static void restart() {
        ZQCSyncSettings::resetForTesting();
        ZQCAccountSettings::resetForTesting();
        ZQCDBService::resetForTesting();
        MXPStorageSqliteConnection::resetForTesting();
        MXPCache::resetSharedCacheForTesting();
        ZQCPerformanceHelper::sharedInstance()->resetForTesting();
        ZQCCDNIPDirectConnect::sharedInstance()->resetForTesting();
    }

    base::VirtualClock& clock() { return *clock_; }
    const std::filesystem::path& root() const { return home_.root(); }
    std::filesystem::path preferences() const { return home_.home().library() / "Preferences"; }
    std::filesystem::path defaultsFile() const { return preferences() / "standard.defaults"; }

    // Every byte under the app home except the keychain's own folder.
    std::string bytesOutsideKeychain() const {
        std::string all;
        auto keychain = services::Keychain::shared()->folder();
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root())) {
            if (!entry.is_regular_file() || entry.path().string().starts_with(keychain.string()))
                continue;
            auto bytes = base::FileManager::readFile(entry.path());
            if (bytes.ok())
                all.append(bytes.value().begin(), bytes.value().end());
        }
        return all;
    }

private:
    TempAppHome home_;
    std::shared_ptr<base::VirtualClock> clock_ = std::make_shared<base::VirtualClock>();
};

} // namespace zqtest
