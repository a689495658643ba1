/*
 * Loads and saves the settings records and the client id in one settings name space, and keeps the
 * current account's secrets apart from them in the keychain. loadAppConfig() joins both sources
 * into one record, and saveAppConfig() splits the record between them again. On the way in,
 * appConfigSecrets() first clears the settings of secrets still stored there. A failed settings
 * write is logged and not reported to the caller.
 */
#include "app/database/ZQCDBService.h"

#include "app/database/UserAccountDef.h"
#include "app/database/ZQCSecretStore.h"
#include "mxp/core/MXPLog.h"
#include "mxp/core/storage/MXPConfig.h"
#include "platform/base/ClassInfo.h"
#include "platform/base/StringNumbers.h"

#include <initializer_list>

namespace {

// The keychain account of the current account's ticket and token.
constexpr const char* kAppConfigSecrets = "ZQCAppConfigKey";
// Each key listed here is taken out of the settings dictionary when the configuration is loaded.
constexpr const char* kSecretAppConfigKeys[] = {"currUserNXUSS", "currZQS", "currUserPW"};

// A notice switch that was never set reads as 2.
constexpr int32_t kUnsetNoticeSwitch = 2;

MXPConfig appConfigNameSpace() {
    return MXPConfig(ZQCDBService::kConfigNameSpace);
}

// Stored texts; numbers written by older versions read as their text.
std::optional<std::string> textOf(const base::Dictionary& dict, std::string_view key) {
    base::Value value = dict.get(key);
    if (const std::string* text = value.string())
        return *text;
    if (auto number = value.number())
        return number->stringValue();
    return std::nullopt;
}

// A missing value reads as 0, the same as a stored "0"; callers that must tell them apart need
// textOf().
int32_t intOf(const base::Dictionary& dict, std::string_view key) {
    auto text = textOf(dict, key);
    return text ? base::integerValue(*text) : 0;
}

// An absent text leaves its key out, so it loads as absent again and not as an empty text.
void setText(base::Dictionary& dict, const char* key, const std::optional<std::string>& text) {
    if (text)
        dict.set(key, *text);
}

void saveDictionary(const std::shared_ptr<base::Dictionary>& dict, const char* key) {
    if (auto status = appConfigNameSpace().setObject(base::Value(dict), key); !status.ok())
        MXP_WARNING(-1, "%@ not saved: %@", key, status.error().localizedDescription());
}

// Moves secrets that an older version left in the clear into the keychain.
std::shared_ptr<base::Dictionary> appConfigSecrets(const std::shared_ptr<base::Dictionary>& stored) {
    auto secrets = ZQCSecretStore::load(kAppConfigSecrets);
    if (!stored)
        return secrets;
    bool moved = false;
    for (const char* key : kSecretAppConfigKeys) {
        // Read before remove() takes the entry out. The entry goes even when its value has no text
        // form.
        auto text = textOf(*stored, key);
        if (!stored->remove(key))
            continue;
        moved = true;
        // A secret already in the keychain wins, and the copy from the settings is then simply
        // discarded.
        if (text && !secrets->contains(key))
            secrets->set(key, *text);
    }
    if (moved) {
        // The keychain is written before the settings. If the application stops between the two,
        // the secret is in both places and the next load clears the settings copy; the other order
        // could lose it.
        ZQCSecretStore::save(kAppConfigSecrets, *secrets);
        saveDictionary(stored, ZQCDBService::kAppConfigKey);
    }
    return secrets;
}

} // namespace

std::shared_ptr<ConfigData> ZQCDBService::loadConfigData() {
    // With nothing stored, fromSettingsForm() gets a null dictionary and decides what an unset
    // record looks like.
    return ConfigData::fromSettingsForm(appConfigNameSpace().dictionaryForKey(kConfigDataKey));
}

void ZQCDBService::saveConfigData(const ConfigData& config) {
    saveDictionary(config.settingsForm(), kConfigDataKey);
}

std::shared_ptr<AppConfigData> ZQCDBService::loadAppConfig() {
    auto stored = appConfigNameSpace().dictionaryForKey(kAppConfigKey);
    auto secrets = appConfigSecrets(stored);
    // Replaced only after appConfigSecrets() has run, which takes null to mean that there is
    // nothing to move. The empty dictionary lets the reads below fall to their defaults: no texts,
    // counts of 0 and switches of 2.
    if (!stored)
        stored = base::Dictionary::create();

    auto config = std::make_shared<AppConfigData>();
    config->currUserID = textOf(*stored, "currUserID");
    config->currUserName = textOf(*stored, "currUserName");
    config->currUserNXUSS = textOf(*secrets, "currUserNXUSS");
    config->currZQS = textOf(*secrets, "currZQS");
    config->useAppCount = intOf(*stored, "useAppCount");
    config->useAppTotalCount = intOf(*stored, "useAppTotalCount");
    // The settings screen has one notice mode left.
    config->noticeType = 2;

    // Member pointers let one loop fill both the number and the text of each switch.
    struct Switch {
        const char* key;
        int32_t AppConfigData::*value;
        std::optional<std::string> AppConfigData::*text;
    };
    for (const Switch& notice :
         {Switch{"noticeReplyStatus", &AppConfigData::noticeReplyStatus, &AppConfigData::replyMeStatus},
          Switch{"noticeAtStatus", &AppConfigData::noticeAtStatus, &AppConfigData::atMeStatus},
          Switch{"noticeFansStatus", &AppConfigData::noticeFansStatus, &AppConfigData::fansStatus}}) {
        // Zero counts as never set, while the text is kept as stored: "1" gives 1 and "1", "0"
        // gives 2 and "0", and a missing entry gives 2 and no text.
        int32_t value = intOf(*stored, notice.key);
        (*config).*notice.value = value == 0 ? kUnsetNoticeSwitch : value;
        (*config).*notice.text = textOf(*stored, notice.key);
    }
    return config;
}

void ZQCDBService::saveAppConfig(const AppConfigData& config) {
    auto stored = base::Dictionary::create();
    setText(*stored, "currUserID", config.currUserID);
    setText(*stored, "currUserName", config.currUserName);
    stored->set("useAppCount", std::to_string(config.useAppCount));
    stored->set("useAppTotalCount", std::to_string(config.useAppTotalCount));
    stored->set("noticeType", std::to_string(config.noticeType));
    saveDictionary(stored, kAppConfigKey);

    // Kept out of the dictionary above, since secrets written there would be in the clear until
    // the next load moved them.
    base::Dictionary secrets;
    setText(secrets, "currUserNXUSS", config.currUserNXUSS);
    setText(secrets, "currZQS", config.currZQS);
    ZQCSecretStore::save(kAppConfigSecrets, secrets);
}

std::shared_ptr<NoticeConfig> ZQCDBService::loadNoticeConfig() {
    return NoticeConfig::fromSettingsForm(appConfigNameSpace().dictionaryForKey(kNoticeConfigKey));
}

void ZQCDBService::saveNoticeConfig(const NoticeConfig& config) {
    saveDictionary(config.settingsForm(), kNoticeConfigKey);
}

void ZQCDBService::registerRecordClasses() {
    // AppConfigData is not registered here; its fields are copied key by key in loadAppConfig()
    // and saveAppConfig().
    base::ClassRegistry::add<ConfigData, NoticeConfig, UserAccountDef>();
}

void ZQCDBService::saveClientId(const std::optional<std::string>& clientId) {
    MXPConfig config = appConfigNameSpace();
    // No id means forgetting the stored one, so loadClientId() finds nothing afterwards.
    if (!clientId) {
        config.removeObjectForKey(kClientIdKey);
        return;
    }
    // The message leaves out the id, so it does not reach the log.
    if (auto status = config.setObject(base::Value(*clientId), kClientIdKey); !status.ok())
        MXP_WARNING(-1, "client id not saved");
}

std::optional<std::string> ZQCDBService::loadClientId() {
    return appConfigNameSpace().stringForKey(kClientIdKey);
}
