#pragma once

#include "paqi/model/PAQILoginModel.h"
#include "paqi/model/PAQITOLoginModel.h"

#include "platform/base/SharedRoot.h"
#include "platform/base/Singleton.h"
#include "platform/base/Value.h"

#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace base {
class ObserverToken;
}

// The passport's logins on the device, shared with the maker's other
// applications through the keychain.
//
// The current login and this application's logins are items of the
// application's own group; the recent logins of every application, the last
// silent-share login and the device identifier are items of the group the
// maker's applications share, the login lists enciphered with the key they
// agree on (settings). The login action records a silent relogin replays
// are this application's alone: sealed (PAQICredentialBox) in its own group.
//
// A login another application wrote is never taken on trust: the newest
// shared login becomes the current one silently only after the service has
// accepted its ticket, and a shared copy replaces the current login only
// when it is complete. Every operation runs under one lock, and the sync
// that runs with every read writes back only what changed.
class PAQILoginShareService final : public base::SharedRoot, private base::Singleton<PAQILoginShareService> {
public:
    static constexpr const char* kCurrentLoginKey = "paqi_current_login_model_key";
    static constexpr const char* kLocalLoginListKey = "paqi_local_login_model_list_key";
    static constexpr const char* kSelectShareModeKey = "paqi_select_share_model_on_key";
    static constexpr const char* kUdidDefaultsKey = "paqi_share_login_udid_key";
    static constexpr const char* kShareService = "paqi_share_login_model_service";
    static constexpr const char* kShareAccount = "paqi_share_login_model_account";
    static constexpr const char* kUdidAccount = "paqi_share_login_udid_account";
    static constexpr const char* kSilenceService = "paqi_silence_login_model_service";
    static constexpr const char* kSilenceAccount = "paqi_silence_login_model_account";
    static constexpr const char* kActionInfoService = "paqi_share_login_action_info_service";
    static constexpr const char* kActionInfoAccount = "paqi_share_login_action_info_account";
    static constexpr const char* kDeviceTokenService = "paqi_device_token_service";
    static constexpr const char* kDeviceTokenAccount = "paqi_device_token_account";
    static constexpr const char* kTeamQueryAccount = "com.passport.queryTeamIdentifier";
    static constexpr const char* kSharedGroupSuffix = "com.nuvex.shareLoginAccount";
    static constexpr size_t kMaxSharedLogins = 5;

    static const std::shared_ptr<PAQILoginShareService>& sharedInstance() {
        return base::Singleton<PAQILoginShareService>::sharedInstance();
    }
    using base::Singleton<PAQILoginShareService>::resetForTesting;
    ~PAQILoginShareService();

    // The device identifier common to the maker's applications: 32
    // upper-case hexadecimal digits, made once.
    std::optional<std::string> PAQIUDID();
    static std::string generateUDID();

    void syncLoginModelInfo();
    std::optional<PAQITOLoginModel> readCurrentLoginModel();
    // False for a login without a uid.
    bool saveCurrentLoginModel(const PAQITOLoginModel& model);
    bool removeCurrentLoginModel();
    void updateCurrentLoginModel(const PAQITOLoginModel& model);
    std::vector<PAQITOLoginModel> readLocalLoginModelList();
    bool addLocalLoginModel(const PAQITOLoginModel& model);
    bool removeLocalLoginModel(const PAQITOLoginModel& model);
    // The whole shared list, newest first; nothing when it cannot be read.
    std::optional<std::vector<PAQITOLoginModel>> readAllSharedLoginModels();
    // The shared logins of accounts this application has not seen.
    std::vector<PAQITOLoginModel> readSharedLoginModels();
    bool addSharedLoginModel(const PAQITOLoginModel& model);
    bool updateSharedLoginModel(const PAQITOLoginModel& model);
    bool removeSharedLoginModel(const PAQITOLoginModel& model);
    std::optional<PAQITOLoginModel> readSilenceLoginModel();
    bool saveSilenceLoginModel(const PAQITOLoginModel& model);
    bool removeSilenceLoginModel();
    // A logout here: silent sharing stays off until the manager resets it.
    void openSelectShareMode();
    // On return to the foreground: offers the newest shared login to the
    // manager once the service accepted it.
    void autoSilenceLogin();
    static bool checkTOLoginModelIsValid(const PAQITOLoginModel* model);
    void handleSilenceLoginSucceed(const PAQILoginModel& model);

    bool saveDeviceToken(const std::string& token);
    std::optional<std::string> readDeviceToken();
    bool clearDeviceToken();

    // A record of exactly "uid", "account", "accounttype", "password" and
    // "ubi", all non-empty texts; false for anything less.
    bool saveLoginActionInfo(const std::shared_ptr<base::Dictionary>& info);
    std::shared_ptr<base::Dictionary> readLoginActionInfoByUid(const std::optional<std::string>& uid);

    std::string teamIdentifier();
    void setTeamIdentifier(std::string team);
    // The shared group: "<team>.com.nuvex.shareLoginAccount".
    std::string accessGroup();
    void setAccessGroup(std::string group);

    // Two uids name one account when their leading decimal numbers are equal.
    static bool sameAccount(const std::optional<std::string>& a, const std::optional<std::string>& b);

private:
    friend class base::Singleton<PAQILoginShareService>;
    static std::shared_ptr<PAQILoginShareService> makeSharedInstance();
    PAQILoginShareService() = default;

    enum class Fetch { Found, NotFound, Failed };
    struct Item {
        Fetch fetch = Fetch::Failed;
        base::Data data;
    };

    Item fetchShared(const char* service, const char* account);
    bool writeShared(const char* service, const char* account, const base::Data& data);
    Item fetchOwn(const char* service, const char* account);
    bool writeOwn(const char* service, const char* account, const base::Data& data);
    bool removeOwn(const char* service, const char* account);
    // The shared items' cipher; nothing without the settings' key.
    std::optional<base::Data> encipher(const base::Value& object);
    base::Value decipher(std::span<const uint8_t> bytes);
    bool writeEmptyPlaceholder(const char* service, const char* account);
    // Puts the login first in the shared list, the five newest kept; with
    // `onlyWhenListed` a login the stored list does not hold is left out.
    bool putSharedFirstLocked(const PAQITOLoginModel& model, bool onlyWhenListed);

    std::optional<PAQITOLoginModel> currentLocked();
    std::vector<PAQITOLoginModel> localListLocked();
    std::optional<std::vector<PAQITOLoginModel>> sharedListLocked();
    bool writeCurrentLocked(const std::optional<PAQITOLoginModel>& model);
    bool writeLocalListLocked(const std::vector<PAQITOLoginModel>& models);
    void migrateFromDefaultsLocked();
    void syncLocked();
    void adoptVerifiedLogin(const PAQITOLoginModel& model);
    void verifyThenAdopt(const PAQITOLoginModel& model);
    bool shareSilently() const;

    std::recursive_mutex mutex_;
    std::optional<std::string> teamIdentifier_;
    std::optional<std::string> accessGroup_;
    bool migrated_ = false;
    // Accounts whose shared login is being checked with the service.
    std::set<std::string> verifying_;
    std::shared_ptr<base::ObserverToken> foreground_;
};
