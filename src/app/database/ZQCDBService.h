#pragma once

#include "app/database/AppConfigData.h"
#include "app/database/ConfigData.h"
#include "app/database/EditorDraftData.h"
#include "app/database/NoticeConfig.h"
#include "app/database/UserAccountData.h"
#include "platform/base/Result.h"
#include "platform/base/Singleton.h"
#include "platform/base/SqliteDatabase.h"
#include "platform/base/Value.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The application database: the settings records as string dictionaries in
// the configuration namespace "ZQCAppConfigNameSpace", the logins and the
// thread drafts in SQLite. Tickets, tokens and passwords go to the keychain
// only (ZQCSecretStore); the dictionaries and rows keep everything else.
// Main thread only. resetForTesting() drops the instance and its database, so
// the next use opens the one of the app home then current.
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

    // One record per login, in table order; the first is the current one.
    std::vector<std::shared_ptr<UserAccountData>> loadUserLoginData();
    // Makes the table hold exactly these logins, in this order; logins
    // without a user id are skipped. Secrets of dropped logins are removed.
    base::Status saveUserLoginData(const std::vector<std::shared_ptr<UserAccountData>>& logins);
    // Merges `info` into what the login of `uid` keeps besides its account.
    base::Status setUserInfoToLogin(const std::string& uid, const base::Dictionary& info);
    std::shared_ptr<base::Dictionary> userInfoOfLogin(const std::string& uid);

    void saveForumDraft(const std::vector<std::shared_ptr<EditorDraftData>>& drafts);
    std::vector<std::shared_ptr<EditorDraftData>> loadForumDraft();
    bool deleteForumDraftByFid(const std::optional<std::string>& fid);

private:
    friend class base::Singleton<ZQCDBService>;
    ZQCDBService() = default;

    // The open database with its tables, or why it could not be opened.
    base::Result<base::SqliteDatabase*> database();

    std::optional<base::SqliteDatabase> database_;
};
