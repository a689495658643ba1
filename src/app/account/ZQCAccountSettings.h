#pragma once

#include "app/settings/UserAccountData.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The account settings of the current user: the logged-in accounts (the
// first is the current one), their tickets and tokens, visitor mode.
class ZQCAccountSettings {
public:
    static constexpr const char* kAccountInfoUpdateNotification = "kZQCAccountInfoUpdateNotification";
    static constexpr const char* kVisitorModeChangedNotification = "kVisitorModeChangedNotification";

    static const std::shared_ptr<ZQCAccountSettings>& sharedSettings();
    // True when an account is logged in and the current user id is not empty.
    static bool checkLogin();

    const std::vector<std::shared_ptr<UserAccountData>>& userLoginList() const { return userLoginList_; }
    std::optional<std::string> getUserUID() const;
    std::optional<std::string> getUserNXUSS() const;
    std::optional<std::string> getUserZQS() const;
    bool isVisitorMode() const { return visitorMode_; }
    void setIsVisitorMode(bool visitorMode);

    void onNXUSSInvalid();
    void showLogin();

    // Tests stand in for the stored logins (the first is the current one).
    void setUserLoginListForTesting(std::vector<std::shared_ptr<UserAccountData>> logins) {
        userLoginList_ = std::move(logins);
    }

private:
    ZQCAccountSettings() = default;

    std::vector<std::shared_ptr<UserAccountData>> userLoginList_;
    bool visitorMode_ = false;
};
