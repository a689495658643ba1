#pragma once

#include "app/account/ZQCAccountSettings.h"

#include <memory>
#include <optional>
#include <string>

namespace zqtest {

// Logs `uid` in as the current account for the object's lifetime (nothing
// logs nobody in). A login with a ticket is stored as a login road stores
// one, and so survives the start-up's tidying of the login table.
class TestLogin {
public:
    explicit TestLogin(std::optional<std::string> uid = std::nullopt, std::optional<std::string> ticket = std::nullopt)
        : ticket_(std::move(ticket)) {
        logInAs(std::move(uid));
    }
    ~TestLogin() { logInAs(std::nullopt); }
    TestLogin(const TestLogin&) = delete;
    TestLogin& operator=(const TestLogin&) = delete;

    void logInAs(std::optional<std::string> uid) {
        auto settings = ZQCAccountSettings::sharedSettings();
        if (uid_)
            settings->removeUserLogin(*uid_);
        uid_ = std::move(uid);
        if (!uid_)
            return;
        auto account = std::make_shared<UserAccountData>();
        account->uID = uid_;
        if (ticket_) {
            account->NXUSS = ticket_;
            account->pToken = "P-" + *ticket_;
        }
        settings->addUserLogin(account);
    }

private:
    std::optional<std::string> ticket_;
    std::optional<std::string> uid_;
};

} // namespace zqtest
