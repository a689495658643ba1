/*
 * Loads one certificate's public key and encrypts short byte strings with it. One of the two sync
 * methods has to succeed first; they return nothing, so hasKey tells the outcome. The text methods
 * pass their bytes to the data methods and then write the cipher as Base64 or hexadecimal.
 */
#include "paqi/crypto/RSA.h"

#include "paqi/common/PAQILogger.h"

#include "platform/base/Base64.h"
#include "platform/base/Digest.h"
#include "platform/base/FileManager.h"

namespace {

// PKCS #1 v1.5 takes at least 11 bytes of each block, so this leaves one to spare.
constexpr size_t kPaddingRoom = 12;
constexpr uint64_t kMaxCertificateBytes = 64 * 1024;

std::span<const uint8_t> bytesOf(const std::string& text) {
    return std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

} // namespace

void RSA::syncPublicKey() {
    if (!publicKeyPath_)
        return;
    auto bytes = base::FileManager::readFile(*publicKeyPath_, kMaxCertificateBytes);
    if (!bytes.ok())
        return;
    syncPublicKeyWithInfo(std::string(bytes.value().begin(), bytes.value().end()));
}

// Key, fingerprint and length limit are set together, and only after the certificate has been
// read, so they describe the same one. After a failure an earlier key stays loaded.
void RSA::syncPublicKeyWithInfo(std::string_view certificate) {
    base::Data der = base::base64Decode(certificate);
    if (der.empty())
        return;
    auto key = base::RsaKey::publicKeyFromCertificate(der);
    if (!key.ok()) {
        PAQILogger::writeLog("RSA: no public key in the certificate");
        return;
    }
    key_ = std::move(key).value();
    fingerprint_ = base::hexText(base::sha256(der));
    // A 128-byte key leaves 116 bytes for the text. The comparison keeps the unsigned subtraction
    // from wrapping for a key of 12 bytes or fewer.
    maxPlainLen_ = key_->size() > kPaddingRoom ? key_->size() - kPaddingRoom : 0;
}

std::optional<base::Data> RSA::encryptWithData(std::span<const uint8_t> plain) const {
    if (!key_ || plain.size() > maxPlainLen_ || key_->size() > kCipherBytes)
        return std::nullopt;
    auto cipher = key_->encryptPkcs1(plain);
    if (!cipher.ok())
        return std::nullopt;
    return std::move(cipher).value();
}

std::optional<base::Data> RSA::encryptWithString(const std::optional<std::string>& text) const {
    if (!text || !key_)
        return std::nullopt;
    return encryptWithData(bytesOf(*text));
}

std::optional<std::string> RSA::encryptToString(const std::optional<std::string>& text) const {
    if (!text || !key_)
        return std::nullopt;
    // Failure here becomes the empty text, so callers have to test for that as well as for
    // nothing.
    auto cipher = encryptWithString(text);
    return cipher ? base64forData(*cipher) : std::string();
}

// Keeps the limit of the padded form, 116 bytes for a 128-byte key, although no padding is added.
std::optional<base::Data> RSA::encryptNoPaddingWithData(std::span<const uint8_t> plain) const {
    if (!key_ || plain.size() > maxPlainLen_ || key_->size() > kCipherBytes)
        return std::nullopt;
    auto cipher = key_->encryptRaw(plain);
    if (!cipher.ok())
        return std::nullopt;
    return std::move(cipher).value();
}

std::optional<std::string> RSA::stringByEncryptedNoPaddingWith(const std::optional<std::string>& text) const {
    if (!text || !key_)
        return std::nullopt;
    auto cipher = encryptNoPaddingWithData(bytesOf(*text));
    return cipher ? base::hexText(*cipher) : std::string();
}

std::string RSA::base64forData(std::span<const uint8_t> bytes) {
    return base::base64Encode(bytes);
}
