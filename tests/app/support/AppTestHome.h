#pragma once

#include "platform/base/UserDefaults.h"
#include "platform/services/Keychain.h"
#include "support/TempAppHome.h"

#include <filesystem>
#include <memory>

namespace zqtest {

// A fresh app home whose standard defaults and keychain live inside it, so
// device ids and settings written by one test never reach another.
class AppTestHome {
public:
    AppTestHome() {
        base::UserDefaults::openStandard((home_.home().library() / "Preferences").string());
        services::KeychainOptions options;
        options.folder = home_.home().library() / "Keychain";
        services::Keychain::setShared(std::make_shared<services::Keychain>(options));
    }
    ~AppTestHome() { services::Keychain::setShared(nullptr); }
    AppTestHome(const AppTestHome&) = delete;
    AppTestHome& operator=(const AppTestHome&) = delete;

    const base::AppHome& home() const { return home_.home(); }
    std::shared_ptr<services::Keychain> keychain() const { return services::Keychain::shared(); }

private:
    TempAppHome home_;
};

} // namespace zqtest
