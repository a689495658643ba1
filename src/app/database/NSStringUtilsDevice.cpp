/*
 * Chooses a device id by trying sources in order and taking the first that is present and not
 * empty. The last source is an id generated once and stored in MXPConfig, so the chain ends with a
 * value. macaddress makes the same choice and also copies the result into a keychain item.
 */
#include "app/database/NSStringUtilsDevice.h"

#include "app/utils/NSStringUtils.h"

#include "app/database/NuvexUDID.h"
#include "app/database/SharedDeviceIdentifier.h"

#include "mxp/core/storage/MXPConfig.h"
#include "platform/base/Random.h"
#include "platform/services/Keychain.h"

#include <mutex>

namespace NSStringUtils {

namespace {

// These two names locate the stored id. Changing either makes defaultGuid miss it and generate a
// different one.
constexpr const char* kGuidNameSpace = "ZQC_DEFAULT_GUID_SERVICE";
constexpr const char* kGuidKey = "ZQC_DEFAULT_GUID";
constexpr const char* kGuidPrefix = "nuvexzequaapp";
constexpr const char* kLegacyIdService = "ZQClient";
constexpr const char* kLegacyIdAccount = "OldIMEI";

// An empty text counts as missing, so that a source answering "" does not end the search in
// uniqueId.
bool isPresent(const std::optional<std::string>& id) {
    return id && !id->empty();
}

// Keeps the legacy id in its keychain item, written only when it changed.
void keepLegacyId(const std::string& id) {
    auto keychain = services::Keychain::shared();
    services::KeychainQuery query{.service = kLegacyIdService, .account = kLegacyIdAccount};
    base::Data bytes(id.begin(), id.end());
    auto match = keychain->copyMatching(query);
    if (match.status == services::KeychainStatus::Success && match.item) {
        if (match.item->data != bytes)
            keychain->update(query, {.data = bytes});
        // Returns for an unchanged item too, so that add below is not tried on an item that was
        // just found.
        return;
    }
    services::KeychainItem item;
    item.service = kLegacyIdService;
    item.account = kLegacyIdAccount;
    item.data = std::move(bytes);
    keychain->add(item);
}

} // namespace

std::optional<std::string> defaultGuid() {
    static std::mutex mutex;
    // The lock covers both the lookup and the write. Without it, two threads on a first call could
    // each generate an id and return different ones.
    std::lock_guard lock(mutex);
    MXPConfig config(kGuidNameSpace);
    auto stored = config.stringForKey(kGuidKey);
    if (isPresent(stored))
        return stored;
    std::string guid = kGuidPrefix + base::randomUuidString();
    (void)config.setObject(base::Value(guid), kGuidKey);
    return guid;
}

std::optional<std::string> uniqueId() {
    if (auto id = NuvexUDID::value(); isPresent(id))
        return id;
    if (auto id = SharedDeviceIdentifier::value(); isPresent(id))
        return id;
    return defaultGuid();
}

std::optional<std::string> macAddressNew() {
    // No network interface is queried here; the result is whatever uniqueId picks.
    return uniqueId();
}

std::optional<std::string> macaddress() {
    auto id = macAddressNew();
    if (id)
        keepLegacyId(*id);
    return id;
}

} // namespace NSStringUtils
