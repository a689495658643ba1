/*
 * Makes the random session key, keeps it under a mutex, and hands it out in plain or RSA-wrapped
 * form.
 */
#include "app/imtransport/ZQCRandomChainGenerate.h"

#include "app/imtransport/ZQCAESModel.h"
#include "app/imtransport/ZQCRSAEncryModel.h"

#include "platform/base/Random.h"

#include <string_view>

namespace {

constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

} // namespace

base::Data ZQCRandomChainGenerate::getRSAEncryAESChainData() {
    const std::string key = getAESChainReset(true);
    auto wrapped = ZQCRSAEncryModel::sharedInstance()->RSACryptoEncryptWithPlain(
        {reinterpret_cast<const uint8_t*>(key.data()), key.size()});
    // Comes after the new key is stored, so the AES model drops what it held for the previous one.
    // If wrapping failed the result is empty, yet the new key stays in place.
    ZQCAESModel::sharedInstance()->resetAESKey();
    return wrapped ? std::move(*wrapped) : base::Data();
}

// Without renew this returns the current key, which is empty until one has been generated.
std::string ZQCRandomChainGenerate::getAESChainReset(bool renew) {
    std::lock_guard lock(mutex_);
    if (renew) {
        key_.clear();
        generateRandomAESKey(key_);
    }
    return key_;
}

// Appends kKeyLength letters, so the caller clears the buffer first.
void ZQCRandomChainGenerate::generateRandomAESKey(std::string& buffer) {
    for (size_t i = 0; i < kKeyLength; ++i)
        buffer.push_back(kLetters[base::randomUniform(static_cast<uint32_t>(kLetters.size()))]);
}

void ZQCRandomChainGenerate::useKeyForTesting(const std::string& key) {
    {
        std::lock_guard lock(mutex_);
        key_ = key;
    }
    ZQCAESModel::sharedInstance()->resetAESKey();
}

void ZQCRandomChainGenerate::resetForTesting() {
    std::lock_guard lock(mutex_);
    key_.clear();
}
