#pragma once

#include "app/account/ZQCAccountSettings.h"

#include <memory>
#include <optional>
#include <string>

namespace zqtest {

// Logs `uid` in as the current account (nothing logs everyone out); the
// destructor logs out again.
class TestLogin {
public:
    explicit TestLogin(std::optional<std::string> uid = std::nullopt) { logInAs(std::move(uid)); }
    ~TestLogin() { logInAs(std::nullopt); }
    TestLogin(const TestLogin&) = delete;
    TestLogin& operator=(const TestLogin&) = delete;

    static void logInAs(std::optional<std::string> uid) {
        std::vector<std::shared_ptr<UserAccountData>> logins;
        if (uid) {
            auto account = std::make_shared<UserAccountData>();
            account->uID = std::move(uid);
            logins.push_back(account);
        }
        ZQCAccountSettings::sharedSettings()->setUserLoginListForTesting(std::move(logins));
    }
};

} // namespace zqtest
