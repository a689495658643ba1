#pragma once

#include "app/account/ZQCAccountSettings.h"

#include <memory>
#include <optional>
#include <string>

namespace zqtest {

// Logs `uid` in as the current account for the object's lifetime (nothing
// logs nobody in).
class TestLogin {
public:
    // With a session ticket the account's calls carry it, so the peer knows
    // who calls.
    explicit TestLogin(std::optional<std::string> uid = std::nullopt,
                       std::optional<std::string> ticket = std::nullopt) {
        logInAs(std::move(uid), std::move(ticket));
    }
    ~TestLogin() { logInAs(std::nullopt); }
    TestLogin(const TestLogin&) = delete;
    TestLogin& operator=(const TestLogin&) = delete;

    void logInAs(std::optional<std::string> uid, std::optional<std::string> ticket = std::nullopt) {
        auto settings = ZQCAccountSettings::sharedSettings();
        if (uid_)
            settings->removeUserLogin(*uid_);
        uid_ = std::move(uid);
        if (!uid_)
            return;
        auto account = std::make_shared<UserAccountData>();
        account->uID = uid_;
        account->NXUSS = std::move(ticket);
        settings->addUserLogin(account);
    }

private:
    std::optional<std::string> uid_;
};

} // namespace zqtest
