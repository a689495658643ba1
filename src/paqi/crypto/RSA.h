#pragma once

#include "platform/base/RsaKey.h"
#include "platform/base/Value.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The public-key half of the passport's encryption: the key of a login
// certificate (Base64 of its DER, from a file or a text), PKCS #1 v1.5
// encryption written as Base64 and raw encryption written as hexadecimal.
// The certificate is not checked here: callers that took it from the network
// compare its fingerprint first (PAQIEncryptionHelper). Keys above 1024 bits
// load but encrypt nothing, as the service's format has room for 128 bytes.
class RSA {
public:
    static constexpr size_t kCipherBytes = 128;

    RSA() = default;
    explicit RSA(std::string certFilePath) : publicKeyPath_(std::move(certFilePath)) {}

    const std::optional<std::string>& publicKeyPath() const { return publicKeyPath_; }
    void syncPublicKey();
    void syncPublicKeyWithInfo(std::string_view certificate);

    // The key's block size less 12; 0 until a key is loaded.
    size_t maxPlainLen() const { return maxPlainLen_; }
    bool hasKey() const { return key_.has_value(); }
    // SHA-256 of the loaded certificate's DER, lower-case hexadecimal.
    const std::optional<std::string>& certificateFingerprint() const { return fingerprint_; }

    std::optional<base::Data> encryptWithData(std::span<const uint8_t> plain) const;
    std::optional<base::Data> encryptWithString(const std::optional<std::string>& text) const;
    // Nothing without a text or key; the empty text when encryption fails.
    std::optional<std::string> encryptToString(const std::optional<std::string>& text) const;
    std::optional<base::Data> encryptNoPaddingWithData(std::span<const uint8_t> plain) const;
    std::optional<std::string> stringByEncryptedNoPaddingWith(const std::optional<std::string>& text) const;
    static std::string base64forData(std::span<const uint8_t> bytes);

private:
    std::optional<std::string> publicKeyPath_;
    std::optional<base::RsaKey> key_;
    std::optional<std::string> fingerprint_;
    size_t maxPlainLen_ = 0;
};
