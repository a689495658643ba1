#pragma once

#include "app/database/UserAccountData.h"
#include "platform/base/Singleton.h"
#include "platform/base/Value.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The account settings of the current user: the logged-in accounts (the
// first is the current one), their tickets and tokens, visitor mode. The
// logins live in the application database; their secrets in the keychain.
// Main thread only.
class ZQCAccountSettings : private base::Singleton<ZQCAccountSettings> {
public:
    static constexpr const char* kAccountInfoUpdateNotification = "kZQCAccountInfoUpdateNotification";
    static constexpr const char* kVisitorModeChangedNotification = "kVisitorModeChangedNotification";
    static constexpr const char* kVisitorModeChangedFromModeKey = "kVisitorModeChangedFromModeKey";
    static constexpr const char* kVisitorModeChangedEndModeKey = "kVisitorModeChangedEndModeKey";
    // Asks the application shell to present the login screen.
    static constexpr const char* kShowLoginNotification = "kZQCAccountShowLoginNotification";

    static const std::shared_ptr<ZQCAccountSettings>& sharedSettings() { return sharedInstance(); }
    // Drops the shared settings; the next caller reads the logins afresh.
    using base::Singleton<ZQCAccountSettings>::resetForTesting;
    // True when an account is logged in and the current user id is not empty.
    static bool checkLogin();

    const std::vector<std::shared_ptr<UserAccountData>>& userLoginList() const { return userLoginList_; }
    std::optional<std::string> getUserUID() const;
    std::optional<std::string> getUserName() const;
    std::optional<std::string> getUserNXUSS() const;
    std::optional<std::string> getUserZQS() const;
    // The current login's pass token; nothing when absent or empty.
    std::optional<std::string> getUserPtoken() const;
    bool isVisitorMode() const { return visitorMode_; }
    void setIsVisitorMode(bool visitorMode);

    // Stores a login and makes it the current account, replacing an earlier
    // login of the same user id. False, with nothing changed, for a login
    // without a user id or when it cannot be stored.
    bool addUserLogin(const std::shared_ptr<UserAccountData>& login);
    // Keeps the anti-forgery token with the stored login of `uid`; false
    // when there is none or it cannot be stored.
    bool saveZqsToLogin(const std::string& uid, const std::string& zqs);
    // Forgets the login of `uid`; the next one becomes current.
    bool removeUserLogin(const std::string& uid);

    // Points the stored application settings at the current login and
    // reloads them into the settings holder.
    void resetLoginUser();
    // Keeps the membership flag with the current login; nothing for none.
    void setUserIsMemToLogin(const std::optional<std::string>& isMem);
    // Whether the current login is a member's (its flag is a non-zero number).
    bool getUserIsMemFromLogin() const;
    void setUserInfoToLogin(const base::Dictionary& info);
    // The server refused the ticket: it is dropped, so requests that need one
    // stop sending it until the user logs in again.
    void onNXUSSInvalid();
    // No login screen lives here: the shell presents one on
    // kShowLoginNotification.
    void showLogin();

private:
    friend class base::Singleton<ZQCAccountSettings>;
    ZQCAccountSettings();

    // Stores `logins` and reloads them; tells observers when the current
    // account changed.
    bool storeLogins(const std::vector<std::shared_ptr<UserAccountData>>& logins);
    void reloadLogins();

    std::vector<std::shared_ptr<UserAccountData>> userLoginList_;
    bool visitorMode_ = false;
};
