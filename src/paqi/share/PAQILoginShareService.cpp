/*
 * Keeps login records in two places: enciphered keychain items in a group shared with other
 * applications, and items in this application's own group for the current login and the local
 * list. Most reads of logins first run a sync that refreshes the own records from the shared ones.
 * A shared login may become the current one, but not before the service has accepted its ticket.
 * One mutex guards the store, and methods ending in "Locked" expect the caller to hold it. Locked
 * methods call others that lock again, so the mutex must be recursive.
 */
#include "paqi/share/PAQILoginShareService.h"

#include "paqi/common/PAQIDictionaryAddition.h"
#include "paqi/common/PAQIJSONUtility.h"
#include "paqi/common/PAQISettings.h"
#include "paqi/common/PAQIUtils.h"
#include "paqi/log/PAQILogService.h"
#include "paqi/manager/PAQIMainManager.h"
#include "paqi/model/PAQILoginParamManager.h"
#include "paqi/service/PAQILoginVerifier.h"
#include "paqi/share/PAQICredentialBox.h"

#include "platform/base/Cipher.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Random.h"
#include "platform/base/StringNumbers.h"
#include "platform/base/UserDefaults.h"
#include "platform/services/Keychain.h"
#include "platform/ui/application/ApplicationNotifications.h"

#include <algorithm>

namespace {

constexpr size_t kShareKeyBytes = 32;
constexpr size_t kShareIvBytes = 16;
// A login action record needs all of these as non-empty texts, and saveLoginActionInfo copies no
// other key.
constexpr const char* kActionKeys[] = {"uid", "account", "accounttype", "password", "ubi"};

// Fits a text to the exact width the cipher needs: a longer one is cut, a shorter one is filled up
// with zero bytes. Five characters at width 32 give those five bytes and 27 zeros.
base::Data firstBytes(std::string_view text, size_t width) {
    base::Data bytes(width, 0);
    std::copy_n(text.begin(), std::min(width, text.size()), bytes.begin());
    return bytes;
}

base::Data bytesOf(std::string_view text) {
    return base::Data(text.begin(), text.end());
}

std::string textOf(const base::Data& data) {
    return std::string(data.begin(), data.end());
}

// Tells "not a list" from "an empty list": the former gives nothing, the latter an empty vector.
// An entry that makes no model is skipped and does not spoil the rest.
std::optional<std::vector<PAQITOLoginModel>> modelsOf(const base::Value& value) {
    auto list = value.array();
    if (!list)
        return std::nullopt;
    std::vector<PAQITOLoginModel> models;
    for (const auto& entry : *list) {
        if (auto model = PAQITOLoginModel::initWithDictionary(entry.dictionary()))
            models.push_back(std::move(*model));
    }
    return models;
}

base::Value recordsOf(const std::vector<PAQITOLoginModel>& models) {
    auto list = base::Array::create();
    for (const auto& model : models)
        list->add(base::Value(model.toDictionary()));
    return base::Value(list);
}

bool hasUid(const PAQITOLoginModel& model) {
    return model.uid && !model.uid->empty();
}

// Removes the first record of the model's account; whether there was one.
template <class List> bool removeFirstOfAccount(List& models, const std::optional<std::string>& uid) {
    // Compares through sameAccount, so uids match by number and not by spelling. Later records of
    // the same account stay.
    auto found = std::find_if(models.begin(), models.end(), [&uid](const PAQITOLoginModel& entry) {
        return PAQILoginShareService::sameAccount(entry.uid, uid);
    });
    if (found == models.end())
        return false;
    models.erase(found);
    return true;
}

// Compares the records as they would be stored, order included, so a list that was merely
// reordered counts as changed.
bool sameRecords(const std::vector<PAQITOLoginModel>& a, const std::vector<PAQITOLoginModel>& b) {
    return recordsOf(a) == recordsOf(b);
}

} // namespace

std::shared_ptr<PAQILoginShareService> PAQILoginShareService::makeSharedInstance() {
    std::shared_ptr<PAQILoginShareService> service(new PAQILoginShareService());
    // The notification center keeps the block, so a strong pointer in it would keep the service
    // alive; the weak one lets it go.
    std::weak_ptr<PAQILoginShareService> weak = service;
    service->foreground_ = base::NotificationCenter::defaultCenter().addObserver(
        ui::kApplicationWillEnterForegroundNotification, nullptr, [weak](const base::Notification&) {
            if (auto self = weak.lock())
                self->autoSilenceLogin();
        });
    return service;
}

PAQILoginShareService::~PAQILoginShareService() = default;

// Uids are compared as numbers, so "0123" and "123" are one account. Most callers check hasUid
// first, since an absent uid is still turned into a number here.
bool PAQILoginShareService::sameAccount(const std::optional<std::string>& a, const std::optional<std::string>& b) {
    return base::longLongValue(a.value_or("")) == base::longLongValue(b.value_or(""));
}

bool PAQILoginShareService::checkTOLoginModelIsValid(const PAQITOLoginModel* model) {
    return model && model->isValid();
}

// Keychain items.

PAQILoginShareService::Item PAQILoginShareService::fetchShared(const char* service, const char* account) {
    // A missing item and one that could not be read are told apart, because callers may create the
    // first but must not overwrite the second.
    auto match = services::Keychain::shared()->copyMatching({service, account, std::nullopt, accessGroup()});
    if (match.status == services::KeychainStatus::ItemNotFound)
        return {Fetch::NotFound, {}};
    if (match.status != services::KeychainStatus::Success || !match.item)
        return {Fetch::Failed, {}};
    return {Fetch::Found, match.item->data};
}

bool PAQILoginShareService::writeShared(const char* service, const char* account, const base::Data& data) {
    auto keychain = services::Keychain::shared();
    services::KeychainQuery query{service, account, std::nullopt, accessGroup()};
    // Replaces by removing and adding. A missing item is fine, but any other failure of the
    // removal stops here with the old item left alone.
    auto removed = keychain->remove(query);
    if (removed != services::KeychainStatus::Success && removed != services::KeychainStatus::ItemNotFound)
        return false;
    services::KeychainItem item;
    item.service = service;
    item.account = account;
    item.accessGroup = accessGroup();
    item.data = data;
    return keychain->add(item) == services::KeychainStatus::Success;
}

// The counterpart of fetchShared for the application's own group, with the same three outcomes.
PAQILoginShareService::Item PAQILoginShareService::fetchOwn(const char* service, const char* account) {
    auto keychain = services::Keychain::shared();
    auto match = keychain->copyMatching({service, account, std::nullopt, keychain->applicationGroup()});
    if (match.status == services::KeychainStatus::ItemNotFound)
        return {Fetch::NotFound, {}};
    if (match.status != services::KeychainStatus::Success || !match.item)
        return {Fetch::Failed, {}};
    return {Fetch::Found, match.item->data};
}

bool PAQILoginShareService::writeOwn(const char* service, const char* account, const base::Data& data) {
    auto keychain = services::Keychain::shared();
    services::KeychainQuery query{service, account, std::nullopt, keychain->applicationGroup()};
    // Changed in place, the item's file replaced whole: a write that fails or
    // is cut off leaves the item as it was (removing it first lost it).
    services::KeychainChanges changes;
    changes.data = data;
    auto updated = keychain->update(query, changes);
    // The update also decides whether the item exists: ItemNotFound leads on to the add, every
    // other status is the final result.
    if (updated != services::KeychainStatus::ItemNotFound)
        return updated == services::KeychainStatus::Success;
    services::KeychainItem item;
    item.service = service;
    item.account = account;
    item.accessGroup = keychain->applicationGroup();
    item.data = data;
    return keychain->add(item) == services::KeychainStatus::Success;
}

bool PAQILoginShareService::removeOwn(const char* service, const char* account) {
    auto keychain = services::Keychain::shared();
    auto status = keychain->remove({service, account, std::nullopt, keychain->applicationGroup()});
    // An item that was not there counts as removed, so logging out twice succeeds both times.
    return status == services::KeychainStatus::Success || status == services::KeychainStatus::ItemNotFound;
}

// Writes the object as JSON and enciphers it with the key and vector from the settings.
// Applications that share these items need the same two settings, or they cannot read each other's
// records. Without a key nothing is produced and the callers write nothing.
std::optional<base::Data> PAQILoginShareService::encipher(const base::Value& object) {
    auto key = PAQISettings::string(PAQISettings::kShareKeyKey);
    if (!key)
        return std::nullopt;
    auto text = PAQIJSONUtility::stringFromJSONObject(object);
    if (!text)
        return std::nullopt;
    auto cipher = base::Cipher::encrypt(
        base::Cipher::Algorithm::Aes256Cbc, firstBytes(*key, kShareKeyBytes),
        firstBytes(PAQISettings::stringOr(PAQISettings::kShareIvKey, ""), kShareIvBytes), bytesOf(*text));
    if (!cipher.ok())
        return std::nullopt;
    return std::move(cipher).value();
}

// A missing key, a cipher failure and an empty result all come back as an empty value, so the
// callers handle them like an item without records.
base::Value PAQILoginShareService::decipher(std::span<const uint8_t> bytes) {
    auto key = PAQISettings::string(PAQISettings::kShareKeyKey);
    if (!key)
        return {};
    auto clear =
        base::Cipher::decrypt(base::Cipher::Algorithm::Aes256Cbc, firstBytes(*key, kShareKeyBytes),
                              firstBytes(PAQISettings::stringOr(PAQISettings::kShareIvKey, ""), kShareIvBytes), bytes);
    if (!clear.ok() || clear.value().empty())
        return {};
    return PAQIJSONUtility::objectFromJSONData(clear.value());
}

// Stores an enciphered text where readers look for an array or a dictionary. modelsOf and
// initWithDictionary find no records in it, so the item exists but offers no login.
bool PAQILoginShareService::writeEmptyPlaceholder(const char* service, const char* account) {
    auto empty = encipher(base::Value(std::string()));
    return empty && writeShared(service, account, *empty);
}

// The application's own login store.

void PAQILoginShareService::migrateFromDefaultsLocked() {
    if (migrated_)
        return;
    // Set before the work starts, so the move from the defaults runs once for this object, however
    // many reads follow.
    migrated_ = true;
    auto& defaults = base::UserDefaults::standard();
    for (const char* key : {kCurrentLoginKey, kLocalLoginListKey}) {
        auto stored = defaults.object(key);
        if (!stored.hasValue())
            continue;
        auto text = PAQIJSONUtility::stringFromJSONObject(stored);
        // The keychain item wins when both exist, and one that could not be read is not
        // overwritten either; just a clear NotFound lets the old value in.
        if (text && fetchOwn(key, key).fetch == Fetch::NotFound)
            writeOwn(key, key, bytesOf(*text));
        defaults.removeObject(key);
    }
    defaults.synchronize();
}

// The old defaults have to be moved over first, or a login still stored there would read as no
// login at all.
std::optional<PAQITOLoginModel> PAQILoginShareService::currentLocked() {
    migrateFromDefaultsLocked();
    auto item = fetchOwn(kCurrentLoginKey, kCurrentLoginKey);
    if (item.fetch != Fetch::Found)
        return std::nullopt;
    auto value = PAQIJSONUtility::objectFromJSONData(item.data);
    return PAQITOLoginModel::initWithDictionary(value.dictionary());
}

std::vector<PAQITOLoginModel> PAQILoginShareService::localListLocked() {
    migrateFromDefaultsLocked();
    auto item = fetchOwn(kLocalLoginListKey, kLocalLoginListKey);
    if (item.fetch != Fetch::Found)
        return {};
    return modelsOf(PAQIJSONUtility::objectFromJSONData(item.data)).value_or(std::vector<PAQITOLoginModel>{});
}

// Without a model the item is removed, which is how a logout is recorded.
bool PAQILoginShareService::writeCurrentLocked(const std::optional<PAQITOLoginModel>& model) {
    if (!model)
        return removeOwn(kCurrentLoginKey, kCurrentLoginKey);
    auto text = PAQIJSONUtility::stringFromJSONObject(base::Value(model->toDictionary()));
    return text && writeOwn(kCurrentLoginKey, kCurrentLoginKey, bytesOf(*text));
}

bool PAQILoginShareService::writeLocalListLocked(const std::vector<PAQITOLoginModel>& models) {
    auto text = PAQIJSONUtility::stringFromJSONObject(recordsOf(models));
    return text && writeOwn(kLocalLoginListKey, kLocalLoginListKey, bytesOf(*text));
}

// Gives nothing when there is no readable list, as opposed to an empty list. A missing item is
// created as a placeholder on the way, so this read can write to the keychain.
std::optional<std::vector<PAQITOLoginModel>> PAQILoginShareService::sharedListLocked() {
    auto item = fetchShared(kShareService, kShareAccount);
    if (item.fetch == Fetch::NotFound) {
        writeEmptyPlaceholder(kShareService, kShareAccount);
        return std::nullopt;
    }
    if (item.fetch != Fetch::Found)
        return std::nullopt;
    return modelsOf(decipher(item.data));
}

// Sync.

bool PAQILoginShareService::shareSilently() const {
    // Silent sharing needs both the silent strategy and the select mode still off;
    // openSelectShareMode() sets that flag in the user defaults.
    return PAQILoginParamManager::sharedInstance()->shareStrategy() == PAQILoginParamManager::kShareSilent &&
           !base::UserDefaults::standard().boolean(kSelectShareModeKey);
}

// Brings the own records in line with the shared list. The current login takes over a newer shared
// record of its account; with no current login, the first shared one is offered for checking. The
// local list then has its known accounts refreshed. Both are written back if they changed.
void PAQILoginShareService::syncLocked() {
    auto local = localListLocked();
    auto current = currentLocked();
    auto shared = sharedListLocked().value_or(std::vector<PAQITOLoginModel>{});
    const auto localBefore = local;
    const auto currentBefore = current;

    if (current) {
        // Another application may have refreshed the ticket; a broken copy
        // never replaces a working login.
        auto newer = std::find_if(shared.begin(), shared.end(), [&current](const PAQITOLoginModel& model) {
            // Matched by account alone, so the shared record replaces the current one whole,
            // ticket and names included.
            return sameAccount(model.uid, current->uid);
        });
        if (newer != shared.end() && newer->isValid())
            current = *newer;
    } else if (shareSilently() && !shared.empty() && checkTOLoginModelIsValid(&shared.front())) {
        // Starts a check and returns, so `current` stays empty in this run and the login can
        // appear in a later read.
        verifyThenAdopt(shared.front());
    }
    // Just the accounts already listed here are refreshed; a shared account that is new stays out
    // and is offered by readSharedLoginModels. Each refreshed record moves to the end: local 1, 2,
    // 3 with shared 2, 5 becomes 1, 3, 2.
    if (!local.empty()) {
        for (const auto& model : shared) {
            if (removeFirstOfAccount(local, model.uid))
                local.push_back(model);
        }
    }
    // Compared with the state before the run, because sync precedes nearly every read and should
    // not write the keychain each time.
    bool currentChanged = current.has_value() != currentBefore.has_value() ||
                          (current && current->toDictionary()->entries() != currentBefore->toDictionary()->entries());
    if (currentChanged)
        writeCurrentLocked(current);
    if (!sameRecords(local, localBefore))
        writeLocalListLocked(local);
}

void PAQILoginShareService::verifyThenAdopt(const PAQITOLoginModel& model) {
    // The uid must be present; syncLocked ensures that a valid model comes here.
    const std::string uid = *model.uid;
    // One check at a time for each uid. Reads call the sync again and again, and without this each
    // would send a further request while the first is open.
    if (!verifying_.insert(uid).second)
        return;
    std::weak_ptr<PAQILoginShareService> weak = base::weakFrom(*this);
    PAQILoginVerifier::verify(model, [weak, model, uid](bool accepted) {
        auto self = weak.lock();
        if (!self)
            return;
        {
            std::lock_guard lock(self->mutex_);
            // Taken out whatever the outcome, so a refused or failed login can be checked again by
            // a later sync.
            self->verifying_.erase(uid);
        }
        // Runs after the block above has released the lock; adoptVerifiedLogin takes it again
        // itself.
        if (accepted)
            self->adoptVerifiedLogin(model);
    });
}

// Records an accepted login as the current one and in the local list. Time has passed since the
// check began, so the conditions are tested again under the lock before anything is written.
void PAQILoginShareService::adoptVerifiedLogin(const PAQITOLoginModel& model) {
    {
        std::lock_guard lock(mutex_);
        // A login made meanwhile, or a logout here, wins over the shared one.
        if (currentLocked() || !shareSilently())
            return;
        writeCurrentLocked(model);
        auto local = localListLocked();
        // Removing the account first keeps it from being listed twice; the record goes to the end
        // as the latest one.
        removeFirstOfAccount(local, model.uid);
        local.push_back(model);
        writeLocalListLocked(local);
    }
    // Logging and the notification come after the lock is released, so other threads can use the
    // store while observers run.
    PAQILogService::sharedInstance()->silentLoginLog();
    handleSilenceLoginSucceed(PAQIUtils::apiModelFromTransferLoginModel(model));
}

void PAQILoginShareService::handleSilenceLoginSucceed(const PAQILoginModel& model) {
    // Stays null when the model names no application, so observers must expect a notification
    // without options.
    std::shared_ptr<base::Dictionary> options;
    if (model.app && !model.app->empty())
        options = base::Dictionary::create({{"sourceAppName", *model.app}});
    PAQIMainManager::sharedManager()->notifySilenceLoginSucceed(options);
}

void PAQILoginShareService::syncLoginModelInfo() {
    std::lock_guard lock(mutex_);
    syncLocked();
}

std::optional<PAQITOLoginModel> PAQILoginShareService::readCurrentLoginModel() {
    std::lock_guard lock(mutex_);
    // Sync first and read after, so the result is the record as refreshed from the shared list. A
    // shared login still being checked is not returned yet.
    syncLocked();
    return currentLocked();
}

bool PAQILoginShareService::saveCurrentLoginModel(const PAQITOLoginModel& model) {
    // A record without a uid could not be matched to an account later, so it is refused; the other
    // writers keep the same rule.
    if (!hasUid(model))
        return false;
    std::lock_guard lock(mutex_);
    return writeCurrentLocked(model);
}

bool PAQILoginShareService::removeCurrentLoginModel() {
    std::lock_guard lock(mutex_);
    writeCurrentLocked(std::nullopt);
    return true;
}

void PAQILoginShareService::updateCurrentLoginModel(const PAQITOLoginModel& model) {
    // Held over all three calls, so no other thread sees the login updated in one place and not
    // yet in the next. Each call locks the mutex again on this thread.
    std::lock_guard lock(mutex_);
    saveCurrentLoginModel(model);
    addLocalLoginModel(model);
    updateSharedLoginModel(model);
}

std::vector<PAQITOLoginModel> PAQILoginShareService::readLocalLoginModelList() {
    std::lock_guard lock(mutex_);
    syncLocked();
    return localListLocked();
}

bool PAQILoginShareService::addLocalLoginModel(const PAQITOLoginModel& model) {
    if (!hasUid(model))
        return false;
    std::lock_guard lock(mutex_);
    auto local = localListLocked();
    // The account's former record is replaced, and the new one goes to the end; the shared list
    // does the opposite and puts the latest first.
    removeFirstOfAccount(local, model.uid);
    local.push_back(model);
    writeLocalListLocked(local);
    return true;
}

bool PAQILoginShareService::removeLocalLoginModel(const PAQITOLoginModel& model) {
    if (!hasUid(model))
        return false;
    std::lock_guard lock(mutex_);
    auto local = localListLocked();
    // Nothing is written when the account was not listed.
    if (removeFirstOfAccount(local, model.uid))
        writeLocalListLocked(local);
    return true;
}

// Returns the shared list as stored, without a sync and without leaving out accounts known here.
// Nothing means that no list could be read.
std::optional<std::vector<PAQITOLoginModel>> PAQILoginShareService::readAllSharedLoginModels() {
    std::lock_guard lock(mutex_);
    return sharedListLocked();
}

// Gives the shared logins this application does not list yet, in their shared order. With local 1
// and shared 1, 2 the result is just 2.
std::vector<PAQITOLoginModel> PAQILoginShareService::readSharedLoginModels() {
    std::lock_guard lock(mutex_);
    syncLocked();
    auto local = localListLocked();
    std::vector<PAQITOLoginModel> offered;
    for (auto& model : sharedListLocked().value_or(std::vector<PAQITOLoginModel>{})) {
        bool seen = std::any_of(local.begin(), local.end(),
                                [&model](const PAQITOLoginModel& entry) { return sameAccount(entry.uid, model.uid); });
        if (!seen)
            offered.push_back(std::move(model));
    }
    return offered;
}

bool PAQILoginShareService::addSharedLoginModel(const PAQITOLoginModel& model) {
    if (!hasUid(model))
        return false;
    std::lock_guard lock(mutex_);
    // False lets a new account into the list, where updateSharedLoginModel passes true to leave
    // accounts that are not listed alone.
    return putSharedFirstLocked(model, false);
}

bool PAQILoginShareService::updateSharedLoginModel(const PAQITOLoginModel& model) {
    if (!hasUid(model))
        return false;
    std::lock_guard lock(mutex_);
    return putSharedFirstLocked(model, true);
}

// Puts the record at the head of the shared list. The front matters: the sync and autoSilenceLogin
// both take the first entry as their candidate.
bool PAQILoginShareService::putSharedFirstLocked(const PAQITOLoginModel& model, bool onlyWhenListed) {
    auto item = fetchShared(kShareService, kShareAccount);
    // The list may exist although it could not be read, and writing now would replace the other
    // applications' records with this one.
    if (item.fetch == Fetch::Failed)
        return false;
    std::vector<PAQITOLoginModel> list;
    if (item.fetch == Fetch::Found) {
        list = modelsOf(decipher(item.data)).value_or(std::vector<PAQITOLoginModel>{});
        // The removal stands first in the condition because it must run in both modes. An update
        // of an account that is not in the list ends here as done, with nothing written.
        if (!removeFirstOfAccount(list, model.uid) && onlyWhenListed)
            return true;
    }
    list.insert(list.begin(), model);
    // Over the limit the entries at the back go, which are the ones put in longest ago.
    if (list.size() > kMaxSharedLogins)
        list.resize(kMaxSharedLogins);
    auto bytes = encipher(recordsOf(list));
    return bytes && writeShared(kShareService, kShareAccount, *bytes);
}

bool PAQILoginShareService::removeSharedLoginModel(const PAQITOLoginModel& model) {
    if (!hasUid(model))
        return false;
    std::lock_guard lock(mutex_);
    auto item = fetchShared(kShareService, kShareAccount);
    // With nothing stored there is nothing to remove, and the placeholder is put in place instead.
    if (item.fetch == Fetch::NotFound)
        return writeEmptyPlaceholder(kShareService, kShareAccount);
    if (item.fetch == Fetch::Failed)
        return false;
    auto list = modelsOf(decipher(item.data)).value_or(std::vector<PAQITOLoginModel>{});
    // Clears every record of the account, where the other methods stop at the first. A leftover
    // duplicate would keep a removed login on offer.
    std::erase_if(list, [&model](const PAQITOLoginModel& entry) { return sameAccount(entry.uid, model.uid); });
    auto bytes = encipher(recordsOf(list));
    return bytes && writeShared(kShareService, kShareAccount, *bytes);
}

// The silence login is a single record in a shared item of its own, apart from the shared list. As
// there, a missing item is created as a placeholder.
std::optional<PAQITOLoginModel> PAQILoginShareService::readSilenceLoginModel() {
    std::lock_guard lock(mutex_);
    auto item = fetchShared(kSilenceService, kSilenceAccount);
    if (item.fetch == Fetch::NotFound) {
        writeEmptyPlaceholder(kSilenceService, kSilenceAccount);
        return std::nullopt;
    }
    if (item.fetch != Fetch::Found)
        return std::nullopt;
    auto value = decipher(item.data);
    return PAQITOLoginModel::initWithDictionary(value.dictionary());
}

bool PAQILoginShareService::saveSilenceLoginModel(const PAQITOLoginModel& model) {
    if (!hasUid(model))
        return false;
    std::lock_guard lock(mutex_);
    auto bytes = encipher(base::Value(model.toDictionary()));
    return bytes && writeShared(kSilenceService, kSilenceAccount, *bytes);
}

bool PAQILoginShareService::removeSilenceLoginModel() {
    std::lock_guard lock(mutex_);
    // The item is overwritten with the placeholder, not deleted, so the next read finds it and
    // returns no login.
    return writeEmptyPlaceholder(kSilenceService, kSilenceAccount);
}

void PAQILoginShareService::openSelectShareMode() {
    auto& defaults = base::UserDefaults::standard();
    (void)defaults.setObject(kSelectShareModeKey, true);
    defaults.synchronize();
}

// Runs when the application returns to the foreground. It does nothing while someone is logged in
// or silent sharing is off.
void PAQILoginShareService::autoSilenceLogin() {
    if (!shareSilently() || PAQIMainManager::sharedManager()->currentLoginModel())
        return;
    auto offered = readSharedLoginModels();
    if (offered.empty())
        return;
    // The login another application shared reaches the manager only once
    // the service accepted its ticket.
    PAQITOLoginModel candidate = offered.front();
    PAQILoginVerifier::verify(candidate, [candidate](bool accepted) {
        if (accepted)
            PAQIMainManager::sharedManager()->loginWithLoginModel(PAQIUtils::apiModelFromTransferLoginModel(candidate));
    });
}

// Device identity and tokens.

std::string PAQILoginShareService::generateUDID() {
    std::string uuid = base::randomUuidString();
    // A UUID of 36 characters loses its four hyphens and leaves 32.
    std::erase(uuid, '-');
    return uuid;
}

// Looks in the user defaults, then in the shared keychain, and makes a new identifier last. The
// result is the same for all applications of the group, and it is copied to the defaults so later
// calls skip the keychain.
std::optional<std::string> PAQILoginShareService::PAQIUDID() {
    auto& defaults = base::UserDefaults::standard();
    if (auto cached = defaults.string(kUdidDefaultsKey); cached && !cached->empty())
        return cached;
    // Covers the lookup and the creation together, so two threads here cannot each store an
    // identifier of their own.
    std::lock_guard lock(mutex_);
    auto item = fetchShared(kShareService, kUdidAccount);
    std::optional<std::string> udid;
    if (item.fetch == Fetch::Found) {
        udid = textOf(item.data);
    } else if (item.fetch == Fetch::NotFound) {
        std::string made = generateUDID();
        // A new identifier counts once it is stored, since one that was not kept would differ at
        // the next call. A failed read makes none either, and the caller gets nothing.
        if (writeShared(kShareService, kUdidAccount, bytesOf(made)))
            udid = made;
    }
    if (udid) {
        (void)defaults.setObject(kUdidDefaultsKey, *udid);
        defaults.synchronize();
    }
    return udid;
}

// Kept in the application's own group and stored as plain bytes, not through encipher().
bool PAQILoginShareService::saveDeviceToken(const std::string& token) {
    std::lock_guard lock(mutex_);
    return writeOwn(kDeviceTokenService, kDeviceTokenAccount, bytesOf(token));
}

std::optional<std::string> PAQILoginShareService::readDeviceToken() {
    std::lock_guard lock(mutex_);
    auto item = fetchOwn(kDeviceTokenService, kDeviceTokenAccount);
    if (item.fetch != Fetch::Found)
        return std::nullopt;
    return textOf(item.data);
}

bool PAQILoginShareService::clearDeviceToken() {
    std::lock_guard lock(mutex_);
    // False means there was no token item to clear, or that it could not be read.
    if (fetchOwn(kDeviceTokenService, kDeviceTokenAccount).fetch != Fetch::Found)
        return false;
    // The item stays with empty data, so readDeviceToken() then returns an empty text, while it
    // returns nothing if no token was ever stored.
    return writeOwn(kDeviceTokenService, kDeviceTokenAccount, {});
}

// Login action records.

bool PAQILoginShareService::saveLoginActionInfo(const std::shared_ptr<base::Dictionary>& info) {
    // Checks the whole input before the lock is taken and the keychain touched, so an incomplete
    // record leaves the stored ones as they are.
    if (!info)
        return false;
    auto record = base::Dictionary::create();
    for (const char* key : kActionKeys) {
        const auto* value = info->find(key);
        if (!value || !value->string() || value->string()->empty())
            return false;
        record->set(key, *value);
    }
    std::lock_guard lock(mutex_);
    auto item = fetchOwn(kActionInfoService, kActionInfoAccount);
    // All records live in one item, so writing after a failed read would lose those of the other
    // accounts.
    if (item.fetch == Fetch::Failed)
        return false;
    auto records = base::Dictionary::create();
    if (item.fetch == Fetch::Found) {
        // Contents that do not open or do not parse are dropped, and the map starts again with
        // this record.
        if (auto clear = PAQICredentialBox::open(item.data)) {
            auto stored = PAQIJSONUtility::objectFromJSONData(*clear);
            if (auto dictionary = stored.dictionary())
                records = dictionary;
        }
    }
    // Keyed by the uid, so a second login of the same account replaces its former record.
    records->set(*record->lookup("uid").string(), base::Value(record));
    auto text = PAQIJSONUtility::stringFromJSONObject(base::Value(records));
    // Sealed under this application's own keys, unlike the shared lists. The write happens just
    // when the JSON and the sealing both succeeded.
    auto sealed = text ? PAQICredentialBox::seal(bytesOf(*text)) : std::nullopt;
    return sealed && writeOwn(kActionInfoService, kActionInfoAccount, *sealed);
}

std::shared_ptr<base::Dictionary>
PAQILoginShareService::readLoginActionInfoByUid(const std::optional<std::string>& uid) {
    if (!uid || uid->empty())
        return nullptr;
    std::lock_guard lock(mutex_);
    auto item = fetchOwn(kActionInfoService, kActionInfoAccount);
    if (item.fetch != Fetch::Found)
        return nullptr;
    auto clear = PAQICredentialBox::open(item.data);
    if (!clear)
        return nullptr;
    auto stored = PAQIJSONUtility::objectFromJSONData(*clear);
    auto records = stored.dictionary();
    if (!records)
        return nullptr;
    // Looked up by the exact text of the uid, not by number as in sameAccount: a record saved
    // under "123" is not found as "0123".
    auto record = records->get(*uid);
    return record.dictionary();
}

// Team and group.

std::string PAQILoginShareService::teamIdentifier() {
    std::lock_guard lock(mutex_);
    if (teamIdentifier_)
        return *teamIdentifier_;
    auto keychain = services::Keychain::shared();
    // The query names no access group. What matters is the group the keychain reports for the item
    // found, because its first part is the team.
    services::KeychainQuery query{std::string(), kTeamQueryAccount, std::nullopt, std::nullopt};
    auto match = keychain->copyMatching(query);
    if (match.status == services::KeychainStatus::ItemNotFound) {
        services::KeychainItem item;
        item.account = kTeamQueryAccount;
        // The item added here does not know its group, so it is read back once to learn which one
        // the keychain gave it.
        if (keychain->add(item) == services::KeychainStatus::Success)
            match = keychain->copyMatching(query);
    }
    std::string team;
    // Takes the text before the first dot: "TEAM.some.group" gives "TEAM". A group without a dot
    // is taken whole.
    if (match.status == services::KeychainStatus::Success && match.item)
        team = match.item->accessGroup.substr(0, match.item->accessGroup.find('.'));
    if (team.empty())
        team = PAQISettings::stringOr(PAQISettings::kTeamIdKey, "");
    // Kept for later calls, including a value that came from the settings, so the keychain is
    // asked once.
    teamIdentifier_ = team;
    return team;
}

// Replaces the cached team. Call it before the first accessGroup(), since a group already built
// keeps the former team.
void PAQILoginShareService::setTeamIdentifier(std::string team) {
    std::lock_guard lock(mutex_);
    teamIdentifier_ = std::move(team);
}

// Builds the group of the shared items on first use, for example "TEAM" + "." +
// kSharedGroupSuffix, and keeps it. teamIdentifier() locks the mutex a second time on this thread.
std::string PAQILoginShareService::accessGroup() {
    std::lock_guard lock(mutex_);
    if (!accessGroup_) {
        std::string team = teamIdentifier();
        if (team.empty())
            team = PAQISettings::stringOr(PAQISettings::kTeamIdKey, "");
        accessGroup_ = team + "." + kSharedGroupSuffix;
    }
    return *accessGroup_;
}

// A group set here is used as it is, and the team is then not looked up for it. Items stored under
// the former group are not moved.
void PAQILoginShareService::setAccessGroup(std::string group) {
    std::lock_guard lock(mutex_);
    accessGroup_ = std::move(group);
}
