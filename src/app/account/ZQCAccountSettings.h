#pragma once

#include "app/database/UserAccountData.h"
#include "platform/base/Singleton.h"
#include "platform/base/Value.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace base {
class Notification;
class ObserverToken;
} // namespace base
namespace ui {
class NavigationController;
}
class ZQCServerAPI;

// The signed-in account: the accounts stored on the device and the current
// one, with its user id, name, ticket (NXUSS), pass token, anti-forgery token
// (zqs) and member level; visitor mode; the token fetch; logout; and what
// happens when the service rejects the ticket. The application database's
// login table is the data of record: every getter reads it, and only the list
// of stored accounts is cached here. Main thread only.
//
// The two forum-API calls ("/c/s/zqs", "/c/s/logout") are made by the login
// area (ZQCAccountSettingsRequests.cpp), which stands above the request layer;
// the forced login page is opened by the shell on kShowLoginNotification.
class ZQCAccountSettings : private base::Singleton<ZQCAccountSettings> {
public:
    static constexpr const char* kAccountInfoUpdateNotification = "kZQCAccountInfoUpdateNotification";
    static constexpr const char* kDelInactiveUserKey = "delInactiveUser";
    static constexpr const char* kVisitorModeChangedNotification = "kVisitorModeChangedNotification";
    static constexpr const char* kVisitorModeChangedFromModeKey = "kVisitorModeChangedFromModeKey";
    static constexpr const char* kVisitorModeChangedEndModeKey = "kVisitorModeChangedEndModeKey";
    static constexpr const char* kFetchZqsInfoSuccessNotification = "kZQCFetchZqsInfoSuccessNotification";
    static constexpr const char* kFetchZqsInfoFailedNotification = "kZQCFetchZqsInfoFailedNotification";
    // Posted by a login road once it stored the account.
    static constexpr const char* kUserLoginFinishNotification = "kZQCUserLoginFinishNotification";
    // Asks the shell to open the forced login page, animated, on its main
    // navigation controller (0.3 s after showLogin, while nxussForceLogin).
    static constexpr const char* kShowLoginNotification = "kZQCAccountShowLoginNotification";
    // The ticket the application's extension reads, in the credential store.
    static constexpr const char* kSharedTicketAccount = "ZQCExtensionTicket";
    static constexpr const char* kSharedTicketKey = "currentNXUSS";
    static constexpr const char* kTokenPath = "/c/s/zqs";
    static constexpr const char* kLogoutPath = "/c/s/logout";
    static constexpr double kShowLoginDelay = 0.3;
    // Error numbers of failed calls.
    static constexpr int64_t kTicketRejected = 1;
    static constexpr int64_t kLoginRequired = 320022;

    static const std::shared_ptr<ZQCAccountSettings>& sharedSettings() { return sharedInstance(); }
    // Drops the shared settings; the next caller reads the logins afresh.
    using base::Singleton<ZQCAccountSettings>::resetForTesting;

    // An account is current: the list is not empty and the user id is not.
    static bool checkLogin();
    // checkLogin(); when it is false the shell opens the forced login page,
    // animated, on `navigationController` (kShowLoginNotification with it as
    // the object). The two flags are not used.
    static bool checkLoginWithNaviController(const std::shared_ptr<ui::NavigationController>& navigationController,
                                             bool showMsg, bool showBack);
    static size_t accountNumber();

    // Reading; each reads the login table.
    std::optional<std::string> getUserUID() const;
    std::optional<std::string> getUserName() const;
    std::optional<std::string> getUserNXUSS() const;
    std::optional<std::string> getUserPtoken() const;
    std::optional<std::string> getUserZQS() const;
    const std::vector<std::shared_ptr<UserAccountData>>& userLoginList() const { return userLoginList_; }
    const std::vector<std::shared_ptr<UserAccountData>>& getUserLoginList() const { return userLoginList_; }
    std::shared_ptr<base::Dictionary> getUserInfoFromLogin() const;
    std::optional<std::string> getUserMemberInfo() const;
    // "isMem" is "1" (member) or "2" (high-level member).
    bool getUserIsMemFromLogin() const;
    bool getUserIsHighMemFromLogin() const;
    bool isVisitorMode() const { return visitorMode_ != 0; }
    bool isCurrentAccountVaild() const { return isCurrentAccountVaild_; }
    bool nxussForceLogin() const { return nxussForceLogin_; }
    bool isNeedBarGuideWhenLess0() const;

    // Changing.
    void reGetLoginUserData();
    void setUserInfoToLogin(const base::Dictionary& info);
    void setUserIsMemToLogin(const std::optional<std::string>& isMem);
    // "/c/s/zqs" with the ticket; a newer fetch replaces one still running,
    // which then ends without a word.
    void fetchZQSWithUId(const std::optional<std::string>& uid, const std::optional<std::string>& nxuss);
    // The service rejected the ticket: a silent re-login through the
    // passport, else the forced login page.
    void onNXUSSInvalid();
    // The forced login page 0.3 s later; every call schedules one.
    void showLogin();
    void logout(const std::optional<std::string>& uid) { logout(uid, true); }
    void logout(const std::optional<std::string>& uid, bool relogin);
    void setVisitorMode(bool visitorMode);
    void setNxussForceLogin(bool force) { nxussForceLogin_ = force; }
    void setIsCurrentAccountVaild(bool valid) { isCurrentAccountVaild_ = valid; }
    void markBarGuideWhenLess0();
    // Makes the first stored account with a user name current.
    void resetLoginUser();

    // The login roads' writes. Stores a login as the current account,
    // replacing an earlier row of the same user id; false, with nothing
    // changed, without a user id or when it cannot be stored.
    bool addUserLogin(const std::shared_ptr<UserAccountData>& login);
    // Keeps the anti-forgery token with the row of `uid`; false without one.
    bool saveZqsToLogin(const std::string& uid, const std::string& zqs);
    // Deletes the row of `uid` on this device only (no server call); the
    // first remaining row becomes current. False when there is none.
    bool removeUserLogin(const std::string& uid);

    ZQCAccountSettings(const ZQCAccountSettings&) = delete;
    ZQCAccountSettings& operator=(const ZQCAccountSettings&) = delete;
    ~ZQCAccountSettings();

private:
    friend class base::Singleton<ZQCAccountSettings>;
    ZQCAccountSettings();

    void serverAPIFailedNotification(const base::Notification& notification);
    void loginSuccessNotification();
    void fillUnameNotification();
    void showLoginInner();
    // "/c/s/logout" with the ticket; nothing waits for the answer.
    void serverLogout(const std::optional<std::string>& nxuss);
    void onZQSFetched(uint64_t generation, const std::optional<std::string>& uid, int32_t state,
                      const base::Value& parsedData);
    // The application settings name the current account (the login roads'
    // writes).
    void pointAppConfigAtCurrent();
    // The ticket the extension reads, written when it changes.
    void updateNXUSS(const std::optional<std::string>& nxuss) const;
    void forgetSharedTicket();
    std::optional<std::string> currentField(const char* column) const;
    void postAccountInfoUpdate(bool delInactiveUser);

    std::vector<std::shared_ptr<UserAccountData>> userLoginList_;
    std::shared_ptr<ZQCServerAPI> tokenCall_;
    uint64_t tokenGeneration_ = 0;
    int visitorMode_ = 0;
    bool nxussForceLogin_ = true;
    bool isCurrentAccountVaild_ = true;
    mutable std::optional<std::string> sharedTicket_;
    std::vector<std::shared_ptr<base::ObserverToken>> observers_;
};
