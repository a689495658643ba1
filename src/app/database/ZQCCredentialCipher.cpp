#include "app/database/ZQCCredentialCipher.h"

#include "app/database/ZQCDBStatement.h"
#include "app/database/ZQCSecretStore.h"
#include "platform/base/Base64.h"
#include "platform/base/Random.h"
#include "platform/services/Keychain.h"

#include <openssl/evp.h>

#include <memory>
#include <mutex>

namespace ZQCCredentialCipher {
namespace {

constexpr const char* kKeyAccount = "ZQCCredentialKey";
constexpr const char* kKeyEntry = "key";
constexpr size_t kKeyBytes = 32;
constexpr size_t kNonceBytes = 12;
constexpr size_t kTagBytes = 16;

struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

// The key of the keychain in use, read or made once per keychain.
std::optional<base::Data> credentialKey(bool create) {
    static std::mutex mutex;
    static std::weak_ptr<services::Keychain> cachedFor;
    static base::Data cached;
    std::lock_guard lock(mutex);
    auto keychain = services::Keychain::shared();
    if (!cached.empty() && cachedFor.lock() == keychain)
        return cached;
    auto secrets = ZQCSecretStore::load(kKeyAccount);
    base::Data key;
    if (const std::string* stored = ZQCDBStatement::textIn(*secrets, kKeyEntry))
        key = base::base64Decode(*stored);
    if (key.size() != kKeyBytes) {
        if (!create)
            return std::nullopt;
        key = base::randomBytes(kKeyBytes);
        secrets->set(kKeyEntry, base::base64Encode(key));
        ZQCSecretStore::save(kKeyAccount, *secrets);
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
    base::Data nonce = base::randomBytes(kNonceBytes);
    CipherContext context(EVP_CIPHER_CTX_new());
    base::Data out(kNonceBytes + clear.size() + kTagBytes);
    std::copy(nonce.begin(), nonce.end(), out.begin());
    int written = 0;
    int finalWritten = 0;
    if (!context || EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key->data(), nonce.data()) != 1 ||
        EVP_EncryptUpdate(context.get(), out.data() + kNonceBytes, &written,
                          reinterpret_cast<const unsigned char*>(clear.data()), static_cast<int>(clear.size())) != 1 ||
        EVP_EncryptFinal_ex(context.get(), out.data() + kNonceBytes + written, &finalWritten) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, kTagBytes, out.data() + kNonceBytes + clear.size()) !=
            1)
        return std::nullopt;
    return std::string(kPrefix) + base::base64Encode(out);
}

std::optional<std::string> reveal(std::string_view stored) {
    if (!isProtected(stored))
        return std::string(stored);
    base::Data bytes = base::base64Decode(stored.substr(kPrefix.size()));
    if (bytes.size() < kNonceBytes + kTagBytes)
        return std::nullopt;
    auto key = credentialKey(false);
    if (!key)
        return std::nullopt;
    size_t length = bytes.size() - kNonceBytes - kTagBytes;
    std::string clear(length, '\0');
    CipherContext context(EVP_CIPHER_CTX_new());
    int written = 0;
    int finalWritten = 0;
    if (!context || EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key->data(), bytes.data()) != 1 ||
        EVP_DecryptUpdate(context.get(), reinterpret_cast<unsigned char*>(clear.data()), &written,
                          bytes.data() + kNonceBytes, static_cast<int>(length)) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, kTagBytes, bytes.data() + kNonceBytes + length) != 1 ||
        EVP_DecryptFinal_ex(context.get(), reinterpret_cast<unsigned char*>(clear.data()) + written, &finalWritten) !=
            1)
        return std::nullopt;
    return clear;
}

} // namespace ZQCCredentialCipher
