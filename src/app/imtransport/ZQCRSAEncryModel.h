#pragma once

#include "mxp/core/MXPSingleton.h"

#include "platform/base/RsaKey.h"
#include "platform/base/Value.h"

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <span>

// The IM server's RSA public key, read once from the resource "public_key"
// of type "pem" (a PKCS #1 "RSA PUBLIC KEY"), and the session key's wrapping
// under it with PKCS #1 v1.5 padding. A key above 2048 bits is refused:
// the wrapped key must fit the 256 bytes the server reads.
class ZQCRSAEncryModel : public MXPSingleton<ZQCRSAEncryModel> {
public:
    static constexpr size_t kMaxModulusBytes = 256;

    // Loads the resource; 0 on success, -1 (and no key) on failure.
    int RSACryptoInit();
    // The same from a file of that form.
    int RSACryptoInitWithFile(const std::filesystem::path& file);

    // The wrapped bytes, as long as the modulus; nothing without a key or
    // when the encryption fails.
    std::optional<base::Data> RSACryptoEncryptWithPlain(std::span<const uint8_t> plain);

    // Forgets the key; the next use loads the resource again.
    void resetForTesting();

private:
    friend class MXPSingleton<ZQCRSAEncryModel>;
    ZQCRSAEncryModel() = default;

    std::mutex mutex_;
    bool loaded_ = false;
    std::optional<base::RsaKey> key_;
};
