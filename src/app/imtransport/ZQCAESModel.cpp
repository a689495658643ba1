#include "app/imtransport/ZQCAESModel.h"

#include "app/imtransport/ZQCRandomChainGenerate.h"
#include "app/settings/ZQCServerConfig.h"

#include "platform/base/Digest.h"
#include "platform/base/StringNumbers.h"

#include <algorithm>

namespace {

constexpr int kDerivationRounds = 5;
constexpr size_t kSaltLength = 8;

// The salt setting's 8 bytes; nothing unless it is exactly 16 hex digits.
std::optional<base::Data> salt() {
    const auto text = ZQCServerConfig::string(ZQCAESModel::kSaltSettingKey);
    if (!text || text->size() != kSaltLength * 2)
        return std::nullopt;
    base::Data bytes;
    for (size_t i = 0; i < text->size(); i += 2) {
        const int high = base::hexDigitValue((*text)[i]);
        const int low = base::hexDigitValue((*text)[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes.push_back(static_cast<uint8_t>(high * 16 + low));
    }
    return bytes;
}

} // namespace

void ZQCAESModel::resetAESKey() {
    const std::string key = ZQCRandomChainGenerate::sharedInstance()->getAESChainReset(false);
    AESCrypto({reinterpret_cast<const uint8_t*>(key.data()), key.size()});
}

int ZQCAESModel::AESCrypto(std::span<const uint8_t> password) {
    std::lock_guard lock(mutex_);
    encrypt_.reset();
    decrypt_.reset();
    const auto saltBytes = salt();
    if (!saltBytes || password.empty())
        return -1;
    const size_t keyLength = base::Cipher::keyLength(base::Cipher::Algorithm::Aes256Ecb);
    auto derived = base::pbkdf2HmacSha1(password, *saltBytes, kDerivationRounds, keyLength);
    if (!derived)
        return -1;
    auto encrypt =
        base::Cipher::create(base::Cipher::Algorithm::Aes256Ecb, base::Cipher::Direction::Encrypt, derived.value());
    auto decrypt =
        base::Cipher::create(base::Cipher::Algorithm::Aes256Ecb, base::Cipher::Direction::Decrypt, derived.value());
    std::fill(derived.value().begin(), derived.value().end(), uint8_t{0});
    if (!encrypt || !decrypt)
        return -1;
    encrypt_.emplace(std::move(encrypt.value()));
    decrypt_.emplace(std::move(decrypt.value()));
    return 0;
}

std::optional<base::Data> ZQCAESModel::AESCryptoEncryptWithPlain(std::span<const uint8_t> plain) {
    std::lock_guard lock(mutex_);
    if (!encrypt_)
        return std::nullopt;
    auto out = encrypt_->run(plain);
    if (!out)
        return std::nullopt;
    return std::move(out.value());
}

bool ZQCAESModel::encryptPacketBody(std::span<const uint8_t> plain, base::Data& packet) {
    std::lock_guard lock(mutex_);
    return encrypt_ && encrypt_->runAppending(plain, packet).ok();
}

bool ZQCAESModel::decryptPacketBody(std::span<const uint8_t> cipher, base::Data& plain) {
    std::lock_guard lock(mutex_);
    return decrypt_ && decrypt_->runAppending(cipher, plain).ok();
}

std::optional<base::Data> ZQCAESModel::AESCryptoDecryptWithCipher(std::span<const uint8_t> cipher) {
    std::lock_guard lock(mutex_);
    if (!decrypt_)
        return std::nullopt;
    auto out = decrypt_->run(cipher);
    if (!out)
        return std::nullopt;
    return std::move(out.value());
}

void ZQCAESModel::resetForTesting() {
    std::lock_guard lock(mutex_);
    encrypt_.reset();
    decrypt_.reset();
}
