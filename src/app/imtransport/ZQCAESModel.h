#pragma once

#include "app/wire/ZQCMsgCipher.h"

#include "mxp/core/MXPSingleton.h"

#include "platform/base/Cipher.h"
#include "platform/base/Value.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <span>

// The IM packet cipher: AES-256-ECB with PKCS #7 padding under a key derived
// from the session key (PBKDF2-HMAC-SHA1, 5 rounds, the deployment's salt).
// Each packet is a message of its own. Re-keying and packet runs may come
// from different threads; a lock keeps them apart. It is the packet codec's
// cipher (installed by ZQCMessageCenter::install()).
class ZQCAESModel : public MXPSingleton<ZQCAESModel>, public ZQCMsgCipher {
public:
    // The deployment setting (ZQCServerConfig) that holds the derivation's
    // 8-byte salt, shared with the IM server, as 16 hexadecimal digits.
    static constexpr const char* kSaltSettingKey = "imKeySalt";

    // Re-keys both directions from the current session key.
    void resetAESKey();
    // Derives the key from `password` and keys both directions; 0 on
    // success, -1 (and no key at all) on failure, a missing salt included.
    int AESCrypto(std::span<const uint8_t> password);

    // Nothing before the first key, after a failed re-keying, or for
    // cipher text whose length or padding is wrong.
    std::optional<base::Data> AESCryptoEncryptWithPlain(std::span<const uint8_t> plain);
    std::optional<base::Data> AESCryptoDecryptWithCipher(std::span<const uint8_t> cipher);

    bool encryptPacketBody(std::span<const uint8_t> plain, base::Data& packet) override;
    bool decryptPacketBody(std::span<const uint8_t> cipher, base::Data& plain) override;

    // Drops the key.
    void resetForTesting();

private:
    friend class MXPSingleton<ZQCAESModel>;
    ZQCAESModel() = default;

    std::mutex mutex_;
    std::optional<base::Cipher> encrypt_;
    std::optional<base::Cipher> decrypt_;
};
