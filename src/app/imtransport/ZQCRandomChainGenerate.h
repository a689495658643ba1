#pragma once

#include "mxp/core/MXPSingleton.h"

#include "platform/base/Value.h"

#include <mutex>
#include <string>

// The session key of the IM connection: 10 letters of A-Z and a-z from the
// cryptographic generator, made anew for every online request, wrapped with
// the server's public key for that request and the source of the packet
// cipher's key. The key is a secret: nothing prints or logs it.
class ZQCRandomChainGenerate : public MXPSingleton<ZQCRandomChainGenerate> {
public:
    static constexpr size_t kKeyLength = 10;

    // Makes a new key, re-keys the packet cipher from it and answers the key
    // wrapped with the public key; empty when the wrapping fails.
    base::Data getRSAEncryAESChainData();
    // The current key; with `renew`, a new one first.
    std::string getAESChainReset(bool renew);
    // Appends 10 letters, each drawn uniformly from the 52.
    static void generateRandomAESKey(std::string& buffer);

    // Makes `key` the current key and re-keys the packet cipher from it, so
    // tests can check the cipher against known vectors.
    void useKeyForTesting(const std::string& key);
    void resetForTesting();

private:
    friend class MXPSingleton<ZQCRandomChainGenerate>;
    ZQCRandomChainGenerate() = default;

    std::mutex mutex_;
    std::string key_;
};
