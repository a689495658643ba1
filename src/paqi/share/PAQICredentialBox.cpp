/*
 * Seals bytes into one block and opens it again. The block is a version byte, a 16-byte vector,
 * the cipher text and a 32-byte tag over everything before it. Both directions take their keys
 * from a single 64-byte keychain item, the first half for the cipher and the second for the tag.
 * Any step that fails yields nothing.
 */
#include "paqi/share/PAQICredentialBox.h"

#include "platform/base/Cipher.h"
#include "platform/base/Digest.h"
#include "platform/base/Random.h"
#include "platform/services/Keychain.h"

#include <mutex>

namespace PAQICredentialBox {

namespace {

constexpr const char* kKeyService = "paqi_credential_key_service";
constexpr const char* kKeyAccount = "paqi_credential_key_account";
constexpr uint8_t kVersion = 1;
constexpr size_t kCipherKeyBytes = 32;
constexpr size_t kMacKeyBytes = 32;
constexpr size_t kIvBytes = 16;
constexpr size_t kMacBytes = 32;

std::mutex& keyMutex() {
    static std::mutex mutex;
    return mutex;
}

// The two keys, made and stored on first use; nothing when they cannot be
// kept (a value sealed under a key that is lost could never be opened).
std::optional<base::Data> keys() {
    // Held across the lookup and the add, so two threads on first use cannot each make a pair of
    // keys and replace the other's.
    std::lock_guard lock(keyMutex());
    auto keychain = services::Keychain::shared();
    services::KeychainQuery query{kKeyService, kKeyAccount, std::nullopt, keychain->applicationGroup()};
    auto match = keychain->copyMatching(query);
    if (match.status == services::KeychainStatus::Success && match.item &&
        match.item->data.size() == kCipherKeyBytes + kMacKeyBytes)
        return match.item->data;
    // Any other status means the keys may exist but could not be read. Making new ones would leave
    // the values sealed so far unopenable, so this gives up instead.
    if (match.status != services::KeychainStatus::ItemNotFound && match.status != services::KeychainStatus::Success)
        return std::nullopt;
    // Reached when there is no item, or one without 64 bytes of data; the latter is cleared away
    // before the add.
    keychain->remove(query);
    services::KeychainItem item;
    item.service = kKeyService;
    item.account = kKeyAccount;
    item.accessGroup = keychain->applicationGroup();
    item.data = base::randomBytes(kCipherKeyBytes + kMacKeyBytes);
    if (keychain->add(item) != services::KeychainStatus::Success)
        return std::nullopt;
    return item.data;
}

// Compares every byte, so how long it takes says nothing of where a forged
// tag first differs.
bool sameTag(const uint8_t* a, const uint8_t* b) {
    uint8_t difference = 0;
    for (size_t i = 0; i < kMacBytes; ++i)
        difference |= static_cast<uint8_t>(a[i] ^ b[i]);
    return difference == 0;
}

// Uses bytes 32 to 63 of the stored item, the half the cipher does not use.
base::Data mac(const base::Data& key, std::span<const uint8_t> bytes) {
    return base::hmac(base::DigestKind::Sha256, std::span(key).subspan(kCipherKeyBytes, kMacKeyBytes), bytes);
}

} // namespace

std::optional<base::Data> seal(std::span<const uint8_t> clear) {
    auto key = keys();
    if (!key)
        return std::nullopt;
    base::Data iv = base::randomBytes(kIvBytes);
    auto cipher =
        base::Cipher::encrypt(base::Cipher::Algorithm::Aes256Cbc, std::span(*key).first(kCipherKeyBytes), iv, clear);
    if (!cipher.ok())
        return std::nullopt;
    base::Data sealed{kVersion};
    sealed.insert(sealed.end(), iv.begin(), iv.end());
    sealed.insert(sealed.end(), cipher.value().begin(), cipher.value().end());
    // Computed before the tag is appended, so it covers the version byte, the vector and the
    // cipher text, the same range open() checks.
    auto tag = mac(*key, sealed);
    sealed.insert(sealed.end(), tag.begin(), tag.end());
    return sealed;
}

std::optional<base::Data> open(std::span<const uint8_t> sealed) {
    // The shortest length accepted is 1 + 16 + 32 = 49 bytes, which keeps the slices below within
    // bounds.
    if (sealed.size() < 1 + kIvBytes + kMacBytes || sealed[0] != kVersion)
        return std::nullopt;
    auto key = keys();
    if (!key)
        return std::nullopt;
    // For 65 bytes the body is bytes 0 to 32 and the tag 33 to 64; within the body the vector is 1
    // to 16 and the cipher text 17 to 32.
    auto body = sealed.first(sealed.size() - kMacBytes);
    auto expected = mac(*key, body);
    // The tag is checked before anything is deciphered, so altered bytes do not reach the cipher.
    if (!sameTag(expected.data(), sealed.data() + body.size()))
        return std::nullopt;
    auto clear = base::Cipher::decrypt(base::Cipher::Algorithm::Aes256Cbc, std::span(*key).first(kCipherKeyBytes),
                                       body.subspan(1, kIvBytes), body.subspan(1 + kIvBytes));
    if (!clear.ok())
        return std::nullopt;
    return std::move(clear).value();
}

} // namespace PAQICredentialBox
