#include "app/database/NuvexUDID.h"

#include "app/database/SharedDeviceIdentifier.h"

#include "platform/base/Archive.h"
#include "platform/services/Keychain.h"

namespace {

services::KeychainQuery itemQuery() {
    return {.service = NuvexUDID::kKeychainService, .account = NuvexUDID::kKeychainAccount};
}

std::optional<std::string> storedId(const services::Keychain& keychain) {
    auto match = keychain.copyMatching(itemQuery());
    if (match.status != services::KeychainStatus::Success || !match.item)
        return std::nullopt;
    auto decoded = base::Archive::decode(match.item->data);
    const std::string* text = decoded.string();
    if (!text || text->empty())
        return std::nullopt;
    return *text;
}

void storeId(services::Keychain& keychain, const std::string& id) {
    auto archived = base::Archive::encode(base::Value(id));
    if (!archived)
        return;
    auto changes = services::KeychainChanges{.accessible = services::KeychainAccessibility::AfterFirstUnlock,
                                             .data = archived.value()};
    if (keychain.update(itemQuery(), changes) != services::KeychainStatus::ItemNotFound)
        return;
    services::KeychainItem item;
    item.service = NuvexUDID::kKeychainService;
    item.account = NuvexUDID::kKeychainAccount;
    item.accessible = services::KeychainAccessibility::AfterFirstUnlock;
    item.data = std::move(archived.value());
    keychain.add(item);
}

} // namespace

std::optional<std::string> NuvexUDID::value() {
    auto keychain = services::Keychain::shared();
    if (auto id = storedId(*keychain))
        return id;
    auto shared = SharedDeviceIdentifier::value();
    if (!shared || shared->empty())
        return std::nullopt;
    storeId(*keychain, *shared);
    return shared;
}
