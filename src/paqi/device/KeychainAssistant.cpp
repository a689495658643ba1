/*
 * Keeps a single token in one keychain item. Reading and writing build the same query, so they
 * meet the same item, and deletion is a write of the empty token.
 */
#include "paqi/device/KeychainAssistant.h"

#include "platform/services/Keychain.h"

namespace {

services::KeychainQuery slotQuery() {
    std::string identifier = KeychainAssistant::kItemIdentifier;
    return services::KeychainQuery{identifier, identifier, base::Data(identifier.begin(), identifier.end()),
                                   services::Keychain::shared()->applicationGroup()};
}

void writeSlot(const std::string& token) {
    auto keychain = services::Keychain::shared();
    auto query = slotQuery();
    auto match = keychain->copyMatching(query);
    // An unchanged token is left alone. Otherwise the old item is removed before the new one is
    // added, since the keychain refuses a second item with the same keys.
    if (match.status == services::KeychainStatus::Success && match.item &&
        std::string(match.item->data.begin(), match.item->data.end()) == token)
        return;
    keychain->remove(query);
    services::KeychainItem item;
    item.service = *query.service;
    item.account = *query.account;
    item.generic = query.generic;
    item.accessGroup = *query.accessGroup;
    item.data = base::Data(token.begin(), token.end());
    keychain->add(item);
}

} // namespace

int KeychainAssistant::writeDeviceToken(const std::optional<std::string>& token) {
    // An empty token would wipe the slot, which is left to deleteDeviceToken.
    if (token && !token->empty())
        writeSlot(*token);
    return 0;
}

int KeychainAssistant::deleteDeviceToken() {
    // The item stays with empty data, which readDeviceToken reports just like a missing item.
    writeSlot({});
    return 0;
}

std::string KeychainAssistant::readDeviceToken() {
    auto match = services::Keychain::shared()->copyMatching(slotQuery());
    if (match.status != services::KeychainStatus::Success || !match.item)
        return {};
    return std::string(match.item->data.begin(), match.item->data.end());
}
