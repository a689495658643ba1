#include "platform/base/Cipher.h"

#include "platform/base/OpenSslError.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <climits>
#include <string>

namespace base {

namespace {

// DES lives in the legacy provider. It is loaded, with the default provider
// beside it, into a context used for nothing else; made once, kept for the
// life of the process.
struct LegacyCiphers {
    OSSL_LIB_CTX* library = nullptr;
    EVP_CIPHER* desEcb = nullptr;

    LegacyCiphers() {
        library = OSSL_LIB_CTX_new();
        if (!library || !OSSL_PROVIDER_load(library, "legacy") || !OSSL_PROVIDER_load(library, "default"))
            return;
        desEcb = EVP_CIPHER_fetch(library, "DES-ECB", nullptr);
    }
};

Result<const EVP_CIPHER*> cipherFor(Cipher::Algorithm algorithm) {
    switch (algorithm) {
    case Cipher::Algorithm::Aes128Ecb:
        return EVP_aes_128_ecb();
    case Cipher::Algorithm::Aes256Ecb:
        return EVP_aes_256_ecb();
    case Cipher::Algorithm::Aes128Cbc:
        return EVP_aes_128_cbc();
    case Cipher::Algorithm::Aes256Cbc:
        return EVP_aes_256_cbc();
    case Cipher::Algorithm::DesEcb: {
        static const LegacyCiphers legacy;
        if (!legacy.desEcb)
            return openSslError(Error::kUnsupported, "DES needs OpenSSL's legacy provider, which could not be loaded");
        return static_cast<const EVP_CIPHER*>(legacy.desEcb);
    }
    }
    return Error::make(Error::kInvalidArgument, "unknown cipher");
}

bool isCbc(Cipher::Algorithm algorithm) {
    return algorithm == Cipher::Algorithm::Aes128Cbc || algorithm == Cipher::Algorithm::Aes256Cbc;
}

} // namespace

struct Cipher::Context {
    EVP_CIPHER_CTX* state = EVP_CIPHER_CTX_new();
    const EVP_CIPHER* cipher = nullptr;
    Data key;
    Data iv;
    int encrypt = 1;
    // The key schedule is made once, by the first message.
    bool keyed = false;

    ~Context() {
        EVP_CIPHER_CTX_free(state);
        OPENSSL_cleanse(key.data(), key.size());
    }
};

size_t Cipher::keyLength(Algorithm algorithm) {
    switch (algorithm) {
    case Algorithm::Aes128Ecb:
    case Algorithm::Aes128Cbc:
        return 16;
    case Algorithm::Aes256Ecb:
    case Algorithm::Aes256Cbc:
        return 32;
    case Algorithm::DesEcb:
        return 8;
    }
    return 0;
}

size_t Cipher::blockLength(Algorithm algorithm) {
    return algorithm == Algorithm::DesEcb ? 8 : 16;
}

Result<Cipher> Cipher::create(Algorithm algorithm, Direction direction, std::span<const uint8_t> key,
                              std::span<const uint8_t> iv, Padding padding) {
    if (key.size() != keyLength(algorithm))
        return Error::make(Error::kInvalidArgument, "cipher key of " + std::to_string(key.size()) +
                                                        " bytes, expected " + std::to_string(keyLength(algorithm)));
    size_t ivLength = isCbc(algorithm) ? blockLength(algorithm) : 0;
    if (iv.size() != ivLength)
        return Error::make(Error::kInvalidArgument, "cipher IV of " + std::to_string(iv.size()) + " bytes, expected " +
                                                        std::to_string(ivLength));
    BASE_TRY_ASSIGN(const EVP_CIPHER* cipher, cipherFor(algorithm));

    auto context = std::make_unique<Context>();
    if (!context->state)
        return openSslError(Error::kUnsupported, "no cipher context");
    context->cipher = cipher;
    context->key.assign(key.begin(), key.end());
    context->iv.assign(iv.begin(), iv.end());
    context->encrypt = direction == Direction::Encrypt ? 1 : 0;
    return Cipher(std::move(context), padding, blockLength(algorithm));
}

Cipher::Cipher(std::unique_ptr<Context> context, Padding padding, size_t blockLength)
    : context_(std::move(context)), padding_(padding), blockLength_(blockLength) {
}

Cipher::Cipher(Cipher&&) noexcept = default;
Cipher& Cipher::operator=(Cipher&&) noexcept = default;
Cipher::~Cipher() = default;

Result<size_t> Cipher::runAppending(std::span<const uint8_t> input, Data& out) {
    if (padding_ == Padding::None && input.size() % blockLength_ != 0)
        return Error::make(Error::kInvalidArgument, "unpadded cipher input of " + std::to_string(input.size()) +
                                                        " bytes is not a whole number of blocks");
    if (input.size() > INT_MAX - 2 * blockLength_)
        return Error::make(Error::kInvalidArgument, "cipher input too large");

    Context& c = *context_;
    // Every message starts afresh, the IV set again (a CBC chain must not
    // run on from the previous one); the key schedule made by the first
    // message is kept, and so is the padding set with it.
    const unsigned char* iv = c.iv.empty() ? nullptr : c.iv.data();
    const bool ready = c.keyed ? EVP_CipherInit_ex2(c.state, nullptr, nullptr, iv, c.encrypt, nullptr) == 1
                               : EVP_CipherInit_ex2(c.state, c.cipher, c.key.data(), iv, c.encrypt, nullptr) == 1 &&
                                     EVP_CIPHER_CTX_set_padding(c.state, padding_ == Padding::Pkcs7 ? 1 : 0) == 1;
    if (!ready) {
        c.keyed = false;
        return openSslError(Error::kUnsupported, "cipher set-up failed");
    }
    c.keyed = true;

    const size_t start = out.size();
    out.resize(start + input.size() + blockLength_);
    int written = 0;
    int last = 0;
    if (EVP_CipherUpdate(c.state, out.data() + start, &written, input.data(), static_cast<int>(input.size())) != 1) {
        out.resize(start);
        return openSslError(Error::kInvalidArgument, "cipher failed");
    }
    if (EVP_CipherFinal_ex(c.state, out.data() + start + written, &last) != 1) {
        out.resize(start);
        if (c.encrypt)
            return openSslError(Error::kInvalidArgument, "cipher failed");
        return openSslError(Error::kCorrupt, "cipher text has a wrong length or padding");
    }
    const auto appended = static_cast<size_t>(written + last);
    out.resize(start + appended);
    return appended;
}

Result<Data> Cipher::run(std::span<const uint8_t> input) {
    Data out;
    BASE_TRY(runAppending(input, out));
    return out;
}

Result<Data> Cipher::encrypt(Algorithm algorithm, std::span<const uint8_t> key, std::span<const uint8_t> iv,
                             std::span<const uint8_t> plain, Padding padding) {
    BASE_TRY_ASSIGN(Cipher cipher, create(algorithm, Direction::Encrypt, key, iv, padding));
    return cipher.run(plain);
}

Result<Data> Cipher::decrypt(Algorithm algorithm, std::span<const uint8_t> key, std::span<const uint8_t> iv,
                             std::span<const uint8_t> cipherText, Padding padding) {
    BASE_TRY_ASSIGN(Cipher cipher, create(algorithm, Direction::Decrypt, key, iv, padding));
    return cipher.run(cipherText);
}

} // namespace base
