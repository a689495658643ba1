/*
 * Stores each account's secrets as one archived dictionary in the keychain, under a service name
 * shared by all the calls. Failures are not passed on: load() answers with an empty dictionary and
 * save() logs a warning, so a caller cannot tell a failed read from an account that holds nothing.
 */
#include "app/database/ZQCSecretStore.h"

#include "mxp/core/MXPLog.h"
#include "platform/base/Archive.h"
#include "platform/services/Keychain.h"

namespace ZQCSecretStore {
namespace {

constexpr const char* kService = "ZQCAccountSecrets";

services::KeychainQuery queryFor(const std::string& account) {
    return services::KeychainQuery{.service = kService, .account = account};
}

} // namespace

std::shared_ptr<base::Dictionary> load(const std::string& account) {
    services::KeychainMatch match = services::Keychain::shared()->copyMatching(queryFor(account));
    if (match.status != services::KeychainStatus::Success || !match.item)
        return base::Dictionary::create();
    const base::Value archive = base::Archive::decode(match.item->data);
    auto secrets = archive.dictionary();
    return secrets ? secrets : base::Dictionary::create();
}

void save(const std::string& account, const base::Dictionary& secrets) {
    if (secrets.empty()) {
        remove(account);
        return;
    }
    auto encoded = base::Archive::encode(base::Value(secrets.copy()));
    if (!encoded.ok()) {
        MXP_WARNING(-1, "secrets not encodable");
        return;
    }
    auto keychain = services::Keychain::shared();
    services::KeychainChanges changes;
    changes.data = encoded.value();
    services::KeychainStatus status = keychain->update(queryFor(account), changes);
    // The update runs first so that an existing item is replaced in place. Only ItemNotFound leads
    // to add(), whose status then replaces the first one; other failures go straight to the
    // warning below.
    if (status == services::KeychainStatus::ItemNotFound) {
        services::KeychainItem item;
        item.service = kService;
        item.account = account;
        item.accessible = services::KeychainAccessibility::AfterFirstUnlockThisDeviceOnly;
        // Nothing reads `encoded` after this point, so its bytes can be moved out.
        item.data = std::move(encoded).value();
        status = keychain->add(item);
    }
    if (status != services::KeychainStatus::Success)
        MXP_WARNING(static_cast<int>(status), "secrets not saved");
}

void remove(const std::string& account) {
    services::Keychain::shared()->remove(queryFor(account));
}

} // namespace ZQCSecretStore
