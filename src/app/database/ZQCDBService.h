#pragma once

#include "app/database/AppConfigData.h"
#include "app/database/ConfigData.h"
#include "app/database/EditorDraftData.h"
#include "app/database/NoticeConfig.h"
#include "app/database/UserAccountData.h"
#include "app/database/ZQCDB.h"
#include "platform/base/Result.h"
#include "platform/base/Singleton.h"
#include "platform/base/Value.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The application database service: the settings records as string
// dictionaries in the configuration namespace "ZQCAppConfigNameSpace"; the
// logins, forum drafts, pending purchases and gift states in "db.sqlite"
// under Documents (ZQCDB). Tickets and tokens in the database are stored only
// in protected form (ZQCCredentialCipher) and answered in the clear; the
// current account's ticket and token of the application settings live in the
// keychain (ZQCSecretStore). Main thread only. resetForTesting() drops the
// instance and its database, so the next use opens the one of the app home
// then current.
class ZQCDBService : public base::Singleton<ZQCDBService> {
public:
    static constexpr const char* kConfigNameSpace = "ZQCAppConfigNameSpace";
    static constexpr const char* kConfigDataKey = "ZQCConfigDataKey";
    static constexpr const char* kAppConfigKey = "ZQCAppConfigKey";
    static constexpr const char* kNoticeConfigKey = "ZQCNoticeConfigKey";
    static constexpr const char* kClientIdKey = "ZQCClientIdKey";

    // The legacy archives name the settings records by class: start-up
    // registers them for the archive reader.
    static void registerRecordClasses();

    // The settings records by the rules of their settings forms.
    std::shared_ptr<ConfigData> loadConfigData();
    void saveConfigData(const ConfigData& config);
    // A record even when nothing is stored; the notice mode and the notice
    // switches come back as 2 when unset.
    std::shared_ptr<AppConfigData> loadAppConfig();
    void saveAppConfig(const AppConfigData& config);
    std::shared_ptr<NoticeConfig> loadNoticeConfig();
    void saveNoticeConfig(const NoticeConfig& config);
    void saveClientId(const std::optional<std::string>& clientId);
    std::optional<std::string> loadClientId();

    // The application database, opened on first use; clear credentials left
    // by earlier versions are protected as it opens.
    std::shared_ptr<ZQCDB> db();
    // The older login store "contents/zqcSettings/db.sqlite" while it exists.
    std::shared_ptr<ZQCDB> newLoginDb();
    std::filesystem::path getZQCDataBasePath();
    std::optional<std::filesystem::path> getZQCDataBasePathByName(const std::string& name);
    bool removeZQCDataBaseByName(const std::string& name);
    void deleteNewLoginDb();
    // Commits the open batch; false, with a warning, when the commit fails
    // or a write of the batch did.
    bool sync();

    // Accounts. Empty arguments are refused with a warning naming them.
    using Text = std::optional<std::string>;
    using Row = ZQCBaseDB::Row;
    using Rows = ZQCBaseDB::Rows;
    bool insertUserToLoginWithUId(const Text& uid, const Text& uname, const Text& nxuss, const Text& ptoken,
                                  const Text& zqs);
    bool saveUserToLoginWithUId(const Text& uid, const Text& nxuss, const Text& ptoken, const Text& zqs,
                                const Text& current);
    bool saveUserToLoginWithUIdUname(const Text& uid, const Text& uname, const Text& nxuss, const Text& ptoken);
    bool saveUserToLoginWithUIdUname(const Text& uid, const Text& uname, const Text& nxuss, const Text& ptoken,
                                     const Text& zqs);
    // The single-column setters answer whether the write took: a refused
    // argument or a failed write (a full disk) is false, never lost quietly.
    bool saveUnameToLogin(const Text& uid, const Text& uname);
    bool saveNxussToLogin(const Text& uid, const Text& nxuss);
    bool savePtokenToLogin(const Text& uid, const Text& ptoken);
    bool saveZqsToLogin(const Text& uid, const Text& zqs);
    // Merges `info` into the account facts (USERINFO) of the user's own row.
    bool saveUserToLoginWithUId(const Text& uid, const std::shared_ptr<base::Dictionary>& info);
    Row getUnameInLogin(const Text& uid);
    Row getNxussInLogin(const Text& uid);
    Row getPtokenInLogin(const Text& uid);
    Row getZqsInLogin(const Text& uid);
    Row getUserInLogin(const Text& uid);
    Row getCurrentUser();
    std::optional<Rows> getAllUser();
    void clearCurrentUserInfo();
    void delInLogin(const Text& uid);
    bool isNewLoginProcess(const Text& uid);
    std::optional<Rows> getNewLogin();
    // Whether tickets or tokens were found that no longer read (their key
    // was lost) since the last call; they are cleared from the rows.
    bool takeLostCredentials();

    // One record per login, in table order.
    std::vector<std::shared_ptr<UserAccountData>> loadUserLoginData();
    // Makes the table hold exactly these logins, in this order; logins
    // without a user id are skipped. Secrets of dropped logins are removed.
    base::Status saveUserLoginData(const std::vector<std::shared_ptr<UserAccountData>>& logins);
    // Merges `info` into what the login of `uid` keeps besides its account.
    base::Status setUserInfoToLogin(const std::string& uid, const base::Dictionary& info);
    std::shared_ptr<base::Dictionary> userInfoOfLogin(const std::string& uid);

    bool insertForumDraftWithTime(const Text& time, const Text& fid, const Text& content, const Text& title);
    // One draft per forum, overwritten in place; YES when every draft was
    // written. A draft without a forum id is skipped (the others are still
    // written); one marked deleted has its rows removed instead.
    bool saveForumDraft(const std::vector<std::shared_ptr<EditorDraftData>>& drafts);
    // Newest first.
    std::vector<std::shared_ptr<EditorDraftData>> loadForumDraft();
    bool deleteForumDraftByFid(const std::optional<std::string>& fid);

    // Pending purchases ("tid" keyed) and gift-send states ("seriseId" keyed).
    void saveInfoToPMem(const base::Dictionary& values);
    Rows getInfoInPMem(const base::Dictionary& condition);
    Row getOneInfoInPMem(const base::Dictionary& condition);
    void delInfoInPMem(const base::Dictionary& condition);
    void saveInfoToGiftPay(const base::Dictionary& values);
    Rows getInfoInGiftPay(const base::Dictionary& condition);
    Row getOneInfoInGiftPay(const base::Dictionary& condition);
    void delInfoInGiftPay(const base::Dictionary& condition);
    bool getRowInGiftStatus(const base::Dictionary& condition, Rows& result);
    bool addOrUpdateRowInGiftStatus(const base::Dictionary& values);
    bool delRowInGiftStatus(const base::Dictionary& condition);

    // Moves what the stores of earlier versions still hold into the current
    // ones and removes them; tidies the accounts and commits. Run at every
    // launch.
    void dataTransfer();

private:
    friend class base::Singleton<ZQCDBService>;
    ZQCDBService() = default;

    void reprotectCredentials();

    std::shared_ptr<ZQCDB> db_;
    std::shared_ptr<ZQCDB> newLoginDb_;
    bool credentialsLost_ = false;
};
