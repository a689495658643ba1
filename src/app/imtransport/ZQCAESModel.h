#pragma once

#include "app/wire/ZQCMsgCipher.h"

#include "mxp/core/MXPSingleton.h"

#include "platform/base/Value.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>

// The IM packet cipher: AES-256-ECB with PKCS #7 padding under a key derived
// from the session key (PBKDF2-HMAC-SHA1, 5 rounds, the deployment's salt).
// Each packet is a message of its own. It is the packet codec's cipher
// (installed by ZQCMessageCenter::install()).
//
// Keying makes one encryption and one decryption context under the lock;
// packets run on contexts each thread copies from those, so the socket
// thread and the request queue never wait for each other. A thread copies
// again whenever the key has changed since its last packet (a counter read
// with one atomic load), so a re-keying on any thread is what the next
// packet of every thread uses, and a dropped key fails them all.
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

    ~ZQCAESModel() override;

private:
    friend class MXPSingleton<ZQCAESModel>;
    ZQCAESModel();

    // The keyed contexts threads copy theirs from (OpenSSL's types stay in
    // the source file).
    struct KeyedContexts;
    struct ThreadContexts;
    // This thread's contexts under the current key; nullptr without one.
    ThreadContexts* threadContexts();
    ThreadContexts* copyKeyedContexts(ThreadContexts& mine);
    // Replaces the keyed contexts (nullptr drops the key) and counts a new
    // key generation; under mutex_.
    void installKeyedLocked(std::unique_ptr<KeyedContexts> keyed);

    std::mutex mutex_;
    std::unique_ptr<KeyedContexts> keyed_;
    // Which key the keyed contexts hold: unique across the process and
    // never 0, which a thread's contexts start from.
    std::atomic<uint64_t> generation_;
};
