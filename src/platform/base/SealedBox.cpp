#include "platform/base/SealedBox.h"

#include "platform/base/Random.h"

#include <openssl/evp.h>

#include <climits>
#include <memory>

namespace base::SealedBox {

namespace {

struct ContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using Context = std::unique_ptr<EVP_CIPHER_CTX, ContextFree>;

bool fitsInt(size_t size) {
    return size <= static_cast<size_t>(INT_MAX);
}

} // namespace

std::optional<Data> seal(std::span<const uint8_t> key, std::span<const uint8_t> clear,
                         std::span<const uint8_t> context) {
    if (key.size() != kKeyBytes || !fitsInt(clear.size()) || !fitsInt(context.size()))
        return std::nullopt;
    Data box = randomBytes(kNonceBytes);
    box.resize(kNonceBytes + clear.size() + kTagBytes);
    uint8_t* out = box.data() + kNonceBytes;
    Context cipher(EVP_CIPHER_CTX_new());
    int written = 0;
    int finalWritten = 0;
    if (!cipher || EVP_EncryptInit_ex(cipher.get(), EVP_aes_256_gcm(), nullptr, key.data(), box.data()) != 1)
        return std::nullopt;
    if (!context.empty() &&
        EVP_EncryptUpdate(cipher.get(), nullptr, &written, context.data(), static_cast<int>(context.size())) != 1)
        return std::nullopt;
    if (EVP_EncryptUpdate(cipher.get(), out, &written, clear.data(), static_cast<int>(clear.size())) != 1 ||
        EVP_EncryptFinal_ex(cipher.get(), out + written, &finalWritten) != 1 ||
        EVP_CIPHER_CTX_ctrl(cipher.get(), EVP_CTRL_GCM_GET_TAG, kTagBytes, out + clear.size()) != 1)
        return std::nullopt;
    return box;
}

std::optional<Data> open(std::span<const uint8_t> key, std::span<const uint8_t> box, std::span<const uint8_t> context) {
    if (key.size() != kKeyBytes || box.size() < kOverhead || !fitsInt(box.size()) || !fitsInt(context.size()))
        return std::nullopt;
    const size_t length = box.size() - kOverhead;
    const uint8_t* in = box.data() + kNonceBytes;
    // The tag is handed to OpenSSL through a non-const pointer.
    Data tag(in + length, in + length + kTagBytes);
    Data clear(length);
    Context cipher(EVP_CIPHER_CTX_new());
    int written = 0;
    int finalWritten = 0;
    if (!cipher || EVP_DecryptInit_ex(cipher.get(), EVP_aes_256_gcm(), nullptr, key.data(), box.data()) != 1)
        return std::nullopt;
    if (!context.empty() &&
        EVP_DecryptUpdate(cipher.get(), nullptr, &written, context.data(), static_cast<int>(context.size())) != 1)
        return std::nullopt;
    if (EVP_DecryptUpdate(cipher.get(), clear.data(), &written, in, static_cast<int>(length)) != 1 ||
        EVP_CIPHER_CTX_ctrl(cipher.get(), EVP_CTRL_GCM_SET_TAG, kTagBytes, tag.data()) != 1 ||
        EVP_DecryptFinal_ex(cipher.get(), clear.data() + written, &finalWritten) != 1)
        return std::nullopt;
    return clear;
}

} // namespace base::SealedBox
