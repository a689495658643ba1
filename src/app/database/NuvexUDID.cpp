/*
 * Looks an identifier up in the keychain and falls back, in order, to the earlier item and to
 * SharedDeviceIdentifier. A fallback id is written to the current item, so once that write has
 * gone through, later calls end at the first lookup. Nothing is kept in memory here: each call
 * reads the keychain again.
 */
#include "app/database/NuvexUDID.h"

#include "app/database/SharedDeviceIdentifier.h"
#include "mxp/core/MXPLog.h"
#include "platform/base/Archive.h"
#include "platform/services/Keychain.h"

namespace {

services::KeychainQuery itemQuery(const char* service, const char* account) {
    return {.service = service, .account = account};
}

// The id an item holds; nothing when it is missing, undecodable or empty.
std::optional<std::string> storedId(const services::Keychain& keychain, const char* service, const char* account) {
    auto match = keychain.copyMatching(itemQuery(service, account));
    if (match.status != services::KeychainStatus::Success || !match.item)
        return std::nullopt;
    auto decoded = base::Archive::decode(match.item->data);
    const std::string* text = decoded.string();
    if (!text) {
        MXP_WARNING(-1, "Unarchive of nuvexopenudid failed: %@", "not an archived text");
        return std::nullopt;
    }
    if (text->empty())
        return std::nullopt;
    return *text;
}

// Encoding comes first, so an id that cannot be archived leaves the existing item in place. The
// old item is removed before the add because a keychain refuses a second item with the same
// service and account.
void storeId(services::Keychain& keychain, const std::string& id) {
    auto archived = base::Archive::encode(base::Value(id));
    if (!archived.ok())
        return;
    keychain.remove(itemQuery(NuvexUDID::kKeychainService, NuvexUDID::kKeychainAccount));
    services::KeychainItem item;
    item.service = NuvexUDID::kKeychainService;
    item.account = NuvexUDID::kKeychainAccount;
    item.accessible = services::KeychainAccessibility::AfterFirstUnlock;
    item.data = std::move(archived).value();
    keychain.add(item);
}

} // namespace

std::optional<std::string> NuvexUDID::value() {
    auto keychain = services::Keychain::shared();
    if (auto id = storedId(*keychain, kKeychainService, kKeychainAccount))
        return id;
    auto earlier = storedId(*keychain, kEarlierService, kEarlierAccount);
    auto id = earlier ? earlier : SharedDeviceIdentifier::value();
    if (!id || id->empty())
        return std::nullopt;
    storeId(*keychain, *id);
    if (earlier)
        keychain->remove(itemQuery(kEarlierService, kEarlierAccount));
    return id;
}
