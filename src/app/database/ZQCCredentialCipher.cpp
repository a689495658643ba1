/*
 * Seals texts under one key held in the keychain and opens them again. protect() may create that
 * key, while hasKey() and reveal() only look for it, so reading never replaces a lost key. The
 * key, once loaded, is shared by all calls through a cache behind a mutex.
 */
#include "app/database/ZQCCredentialCipher.h"

#include "app/database/ZQCDBStatement.h"
#include "app/database/ZQCSecretStore.h"
#include "platform/base/Base64.h"
#include "platform/base/Random.h"
#include "platform/base/SealedBox.h"
#include "platform/services/Keychain.h"

#include <memory>
#include <mutex>

namespace ZQCCredentialCipher {
namespace {

constexpr const char* kKeyAccount = "ZQCCredentialKey";
constexpr const char* kKeyEntry = "key";

// The key of the keychain in use, read or made once per keychain.
std::optional<base::Data> credentialKey(bool create) {
    static std::mutex mutex;
    static std::weak_ptr<services::Keychain> cachedFor;
    static base::Data cached;
    std::lock_guard lock(mutex);
    auto keychain = services::Keychain::shared();
    // The cached key counts only while the keychain it came from is still the shared one; after a
    // change of keychain the next call loads again.
    if (!cached.empty() && cachedFor.lock() == keychain)
        return cached;
    auto secrets = ZQCSecretStore::load(kKeyAccount);
    base::Data key;
    if (const std::string* stored = ZQCDBStatement::textIn(*secrets, kKeyEntry))
        key = base::base64Decode(*stored);
    // No entry and an entry of the wrong length are treated alike: both count as no key.
    if (key.size() != base::SealedBox::kKeyBytes) {
        if (!create)
            return std::nullopt;
        key = base::randomBytes(base::SealedBox::kKeyBytes);
        secrets->set(kKeyEntry, base::base64Encode(key));
        ZQCSecretStore::save(kKeyAccount, *secrets);
        // Reads the new key back before its first use, since values sealed under a key that was
        // not kept could not be opened after a restart.
        if (ZQCSecretStore::load(kKeyAccount)->lookup(kKeyEntry).string() == nullptr)
            return std::nullopt;
    }
    cached = key;
    cachedFor = keychain;
    return key;
}

} // namespace

bool hasKey() {
    return credentialKey(false).has_value();
}

bool isProtected(std::string_view stored) {
    return stored.starts_with(kPrefix);
}

std::optional<std::string> protect(std::string_view clear) {
    auto key = credentialKey(true);
    if (!key)
        return std::nullopt;
    auto box = base::SealedBox::seal(*key, std::span(reinterpret_cast<const uint8_t*>(clear.data()), clear.size()));
    if (!box)
        return std::nullopt;
    return std::string(kPrefix) + base::base64Encode(*box);
}

std::optional<std::string> reveal(std::string_view stored) {
    if (!isProtected(stored))
        return std::string(stored);
    base::Data box = base::base64Decode(stored.substr(kPrefix.size()));
    // Rejected before the key is even loaded.
    if (box.size() < base::SealedBox::kOverhead)
        return std::nullopt;
    auto key = credentialKey(false);
    if (!key)
        return std::nullopt;
    auto clear = base::SealedBox::open(*key, box);
    if (!clear)
        return std::nullopt;
    return std::string(clear->begin(), clear->end());
}

} // namespace ZQCCredentialCipher
