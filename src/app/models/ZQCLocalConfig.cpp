/*
 * Reads and writes the settings of the logged-in user as one dictionary per user id. The shared
 * instance observes the account notification; its first load and each account change run reset
 * before load, because load leaves the fields as they are when there is no user or nothing is
 * stored.
 */
#include "app/models/ZQCLocalConfig.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/utils/ZQCCoder.h"

#include "mxp/core/MXPLog.h"
#include "mxp/core/storage/MXPConfig.h"

#include "platform/base/NotificationCenter.h"

std::shared_ptr<ZQCLocalConfig> ZQCLocalConfig::makeSharedInstance() {
    std::shared_ptr<ZQCLocalConfig> config(new ZQCLocalConfig());
    // The config owns the observer token, so the callback holds it weakly; a strong pointer would
    // let the config keep itself alive.
    std::weak_ptr<ZQCLocalConfig> weak = config;
    config->accountObserver_ = base::NotificationCenter::defaultCenter().addObserver(
        ZQCAccountSettings::kAccountInfoUpdateNotification, nullptr, [weak](const base::Notification&) {
            if (auto self = weak.lock())
                self->accountChangeNotification();
        });
    config->reset();
    config->load();
    return config;
}

void ZQCLocalConfig::reset() {
    isClosedHistory = false;
}

std::optional<std::string> ZQCLocalConfig::getConfigKeyForUser() const {
    auto uid = ZQCAccountSettings::sharedSettings()->getUserUID();
    if (!uid)
        return std::nullopt;
    // User id 42 gives the key "user_42".
    return "user_" + *uid;
}

void ZQCLocalConfig::load() {
    auto key = getConfigKeyForUser();
    if (!key)
        return;
    // The coder sets only values of each property's own kind.
    if (auto stored = MXPConfig(kNameSpace).dictionaryForKey(*key))
        ZQCCoder::decodeFromDict(stored, *this);
}

void ZQCLocalConfig::save() {
    auto key = getConfigKeyForUser();
    if (!key)
        return;
    // A failed write is only logged; the value in memory stays changed.
    if (auto status = MXPConfig(kNameSpace).setObject(base::Value(ZQCCoder::encodeToDict(*this)), *key); !status.ok())
        MXP_WARNING(-1, "local config not saved");
}

void ZQCLocalConfig::setIsClosedHistoryAndSave(bool closed) {
    isClosedHistory = closed;
    save();
}

void ZQCLocalConfig::accountChangeNotification() {
    reset();
    load();
}
