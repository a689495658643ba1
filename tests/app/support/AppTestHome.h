#pragma once

#include "app/account/ZQCAccountSettings.h"
#include "app/database/ZQCDBService.h"
#include "app/network/ZQCReachabilityService.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/telemetry/ZQCCDNIPDirectConnect.h"
#include "app/telemetry/ZQCCDNProblemUploader.h"
#include "app/telemetry/ZQCImageLogger.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/telemetry/ZQCPerformImageLogger.h"
#include "app/telemetry/ZQCPerformanceHelper.h"
#include "app/telemetry/ZQCSendLogService.h"
#include "app/telemetry/ZQCUniqueId.h"
#include "app/themes/ZQCResManager.h"
#include "mxp/core/storage/StorageTestHome.h"
#include "platform/base/FileManager.h"
#include "platform/net/Reachability.h"
#include "platform/net/Telephony.h"
#include "platform/services/Keychain.h"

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
        services::KeychainOptions options;
        options.folder = storage_.home().library() / "Keychain";
        services::Keychain::setShared(std::make_shared<services::Keychain>(options));
        restart();
    }
    ~AppTestHome() {
        restart();
        services::Keychain::setShared(nullptr);
    }
    AppTestHome(const AppTestHome&) = delete;
    AppTestHome& operator=(const AppTestHome&) = delete;

    // Forgets what the singletons hold, as a restart of the application does,
    // on a device back on its Wi-Fi.
    static void restart() {
        net::Reachability::resetForTesting();
        net::Telephony::resetForTesting();
        ZQCSyncSettings::resetForTesting();
        ZQCAccountSettings::resetForTesting();
        ZQCDBService::resetForTesting();
        StorageTestHome::restart();
        ZQCPerformanceHelper::sharedInstance()->resetForTesting();
        ZQCPerformImageLogger::sharedInstance()->resetForTesting();
        ZQCImageLogger::sharedInstance()->resetForTesting();
        ZQCCDNProblemUploader::sharedInstance()->resetForTesting();
        ZQCNewStatisticLogService::sharedInstance()->resetForTesting();
        ZQCCDNIPDirectConnect::sharedInstance()->resetForTesting();
        ZQCReachabilityService::sharedInstance()->resetForTesting();
        ZQCUniqueId::sharedInstance()->resetForTesting();
        ZQCSendLogService::sharedInstance()->resetForTesting();
        // The skin is read again from the home's choice.
        ZQCResManager::sharedInstance()->resetForTesting();
    }

    const base::AppHome& home() const { return storage_.home(); }
    const std::filesystem::path& root() const { return storage_.root(); }
    std::filesystem::path preferences() const { return storage_.preferences(); }
    std::filesystem::path defaultsFile() const { return storage_.defaultsFile(); }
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
    StorageTestHome storage_;
};

} // namespace zqtest
