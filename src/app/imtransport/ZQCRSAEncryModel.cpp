/*
 * Loads the RSA public key on first use and wraps short plaintexts with it. loaded_ records that a
 * load was tried, not that it worked, so after a failure encryption returns nothing until an init
 * call or a reset. mutex_ guards both loaded_ and key_.
 */
#include "app/imtransport/ZQCRSAEncryModel.h"

#include "app/utils/ZQCMainBundle.h"

#include "platform/base/FileManager.h"

#include <string_view>

namespace {

constexpr uint64_t kMaxPemSize = 64 * 1024;
constexpr std::string_view kPkcs1Header = "-----BEGIN RSA PUBLIC KEY-----";

} // namespace

int ZQCRSAEncryModel::RSACryptoInit() {
    const auto file = ZQCMainBundle::pathForResource("public_key", "pem");
    if (!file) {
        std::lock_guard lock(mutex_);
        loaded_ = true;
        key_.reset();
        return -1;
    }
    return RSACryptoInitWithFile(*file);
}

int ZQCRSAEncryModel::RSACryptoInitWithFile(const std::filesystem::path& file) {
    std::lock_guard lock(mutex_);
    loaded_ = true;
    key_.reset();
    auto bytes = base::FileManager::readFile(file, kMaxPemSize);
    if (!bytes)
        return -1;
    const std::string_view pem(reinterpret_cast<const char*>(bytes.value().data()), bytes.value().size());
    // Only the PKCS #1 structure is the server's form.
    if (pem.find(kPkcs1Header) == std::string_view::npos)
        return -1;
    auto key = base::RsaKey::publicKeyFromPem(pem);
    // A 2048-bit modulus is 256 bytes and passes; anything longer leaves key_ empty.
    if (!key || key.value().size() > kMaxModulusBytes)
        return -1;
    key_.emplace(std::move(key.value()));
    return 0;
}

std::optional<base::Data> ZQCRSAEncryModel::RSACryptoEncryptWithPlain(std::span<const uint8_t> plain) {
    bool load = false;
    {
        // The lock covers only this read, because RSACryptoInit locks mutex_ itself and a
        // std::mutex must not be locked twice by one thread.
        std::lock_guard lock(mutex_);
        load = !loaded_;
    }
    if (load)
        RSACryptoInit();
    std::lock_guard lock(mutex_);
    if (!key_)
        return std::nullopt;
    auto wrapped = key_->encryptPkcs1(plain);
    if (!wrapped)
        return std::nullopt;
    return std::move(wrapped.value());
}

void ZQCRSAEncryModel::resetForTesting() {
    std::lock_guard lock(mutex_);
    loaded_ = false;
    key_.reset();
}
