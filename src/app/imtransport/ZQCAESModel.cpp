#include "app/imtransport/ZQCAESModel.h"

#include "app/imtransport/ZQCRandomChainGenerate.h"
#include "app/settings/ZQCServerConfig.h"

#include "platform/base/Digest.h"
#include "platform/base/StringNumbers.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <climits>
#include <cstring>

namespace {

constexpr int kDerivationRounds = 5;
constexpr size_t kSaltLength = 8;
constexpr size_t kAesKeyLength = 32;
constexpr size_t kAesBlock = 16;
// Bodies up to this size are copied behind the header and padded there, so
// one cipher call runs over the whole message in place; longer ones are
// read where they are and only their last block is copied.
constexpr size_t kCopiedBodyLength = 1024;

// The salt setting's 8 bytes; nothing unless it is exactly 16 hex digits.
std::optional<base::Data> salt() {
    const auto text = ZQCServerConfig::string(ZQCAESModel::kSaltSettingKey);
    if (!text || text->size() != kSaltLength * 2)
        return std::nullopt;
    base::Data bytes;
    for (size_t i = 0; i < text->size(); i += 2) {
        const int high = base::hexDigitValue((*text)[i]);
        const int low = base::hexDigitValue((*text)[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes.push_back(static_cast<uint8_t>(high * 16 + low));
    }
    return bytes;
}

// Every keying of any cipher takes the next number.
uint64_t nextKeyGeneration() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

// Keyed for AES-256-ECB without OpenSSL's padding: the cipher pads and
// checks the padding itself, so every run is whole blocks and the context
// carries nothing from one packet to the next (ECB chains nothing, and a
// whole block leaves nothing buffered): a packet needs no re-initialisation
// and no finishing call.
EVP_CIPHER_CTX* newKeyedContext(std::span<const uint8_t> key, bool encrypt) {
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    if (!context)
        return nullptr;
    if (EVP_CipherInit_ex(context, EVP_aes_256_ecb(), nullptr, key.data(), nullptr, encrypt ? 1 : 0) != 1 ||
        EVP_CIPHER_CTX_set_padding(context, 0) != 1) {
        EVP_CIPHER_CTX_free(context);
        return nullptr;
    }
    return context;
}

bool runBlocks(EVP_CIPHER_CTX* context, uint8_t* out, const uint8_t* in, size_t length) {
    int written = 0;
    return EVP_CipherUpdate(context, out, &written, in, static_cast<int>(length)) == 1 &&
           static_cast<size_t>(written) == length;
}

// The PKCS #7 padding length of a decrypted last block, or 0 when it is not
// valid; every byte of the block is looked at whatever the padding says.
size_t paddingOf(const uint8_t* lastBlock) {
    const unsigned pad = lastBlock[kAesBlock - 1];
    unsigned bad = static_cast<unsigned>(pad == 0) | static_cast<unsigned>(pad > kAesBlock);
    for (unsigned i = 0; i < kAesBlock; ++i) {
        const unsigned inPadding = static_cast<unsigned>(kAesBlock - i <= pad);
        bad |= (lastBlock[i] ^ pad) * inPadding;
    }
    return bad ? 0 : pad;
}

} // namespace

struct ZQCAESModel::KeyedContexts {
    EVP_CIPHER_CTX* encrypt = nullptr;
    EVP_CIPHER_CTX* decrypt = nullptr;

    ~KeyedContexts() {
        EVP_CIPHER_CTX_free(encrypt);
        EVP_CIPHER_CTX_free(decrypt);
    }
};

// A thread's own copies, freed (and their key schedules cleared) when the
// thread ends or finds the key dropped.
struct ZQCAESModel::ThreadContexts {
    uint64_t generation = 0;
    EVP_CIPHER_CTX* encrypt = nullptr;
    EVP_CIPHER_CTX* decrypt = nullptr;

    void release() {
        EVP_CIPHER_CTX_free(encrypt);
        EVP_CIPHER_CTX_free(decrypt);
        encrypt = nullptr;
        decrypt = nullptr;
        generation = 0;
    }
    ~ThreadContexts() { release(); }
};

ZQCAESModel::ZQCAESModel() : generation_(nextKeyGeneration()) {
}

ZQCAESModel::~ZQCAESModel() = default;

ZQCAESModel::ThreadContexts* ZQCAESModel::threadContexts() {
    // The copies of whichever key this thread used last, told apart by
    // generation.
    thread_local ThreadContexts mine;
    if (mine.generation == generation_.load(std::memory_order_acquire)) [[likely]]
        return &mine;
    return copyKeyedContexts(mine);
}

ZQCAESModel::ThreadContexts* ZQCAESModel::copyKeyedContexts(ThreadContexts& mine) {
    std::lock_guard lock(mutex_);
    if (!keyed_) {
        mine.release();
        return nullptr;
    }
    if (!mine.encrypt)
        mine.encrypt = EVP_CIPHER_CTX_new();
    if (!mine.decrypt)
        mine.decrypt = EVP_CIPHER_CTX_new();
    if (!mine.encrypt || !mine.decrypt || EVP_CIPHER_CTX_copy(mine.encrypt, keyed_->encrypt) != 1 ||
        EVP_CIPHER_CTX_copy(mine.decrypt, keyed_->decrypt) != 1) {
        mine.release();
        return nullptr;
    }
    mine.generation = generation_.load(std::memory_order_relaxed);
    return &mine;
}

void ZQCAESModel::installKeyedLocked(std::unique_ptr<KeyedContexts> keyed) {
    keyed_ = std::move(keyed);
    generation_.store(nextKeyGeneration(), std::memory_order_release);
}

void ZQCAESModel::resetAESKey() {
    const std::string key = ZQCRandomChainGenerate::sharedInstance()->getAESChainReset(false);
    AESCrypto({reinterpret_cast<const uint8_t*>(key.data()), key.size()});
}

int ZQCAESModel::AESCrypto(std::span<const uint8_t> password) {
    std::lock_guard lock(mutex_);
    installKeyedLocked(nullptr);
    const auto saltBytes = salt();
    if (!saltBytes || password.empty())
        return -1;
    auto derived = base::pbkdf2HmacSha1(password, *saltBytes, kDerivationRounds, kAesKeyLength);
    if (!derived)
        return -1;
    auto keyed = std::make_unique<KeyedContexts>();
    keyed->encrypt = newKeyedContext(derived.value(), true);
    keyed->decrypt = newKeyedContext(derived.value(), false);
    OPENSSL_cleanse(derived.value().data(), derived.value().size());
    if (!keyed->encrypt || !keyed->decrypt)
        return -1;
    installKeyedLocked(std::move(keyed));
    return 0;
}

bool ZQCAESModel::encryptPacketBody(std::span<const uint8_t> plain, base::Data& packet) {
    ThreadContexts* contexts = threadContexts();
    if (!contexts || plain.size() > INT_MAX - 2 * kAesBlock)
        return false;
    const size_t whole = plain.size() & ~(kAesBlock - 1);
    const size_t rest = plain.size() - whole;
    const size_t start = packet.size();
    packet.resize(start + whole + kAesBlock);
    uint8_t* const out = packet.data() + start;
    uint8_t* const last = out + whole;
    bool ran;
    if (plain.size() <= kCopiedBodyLength) {
        if (!plain.empty())
            std::memcpy(out, plain.data(), plain.size());
        std::memset(last + rest, static_cast<int>(kAesBlock - rest), kAesBlock - rest);
        ran = runBlocks(contexts->encrypt, out, out, whole + kAesBlock);
    } else {
        std::memcpy(last, plain.data() + whole, rest);
        std::memset(last + rest, static_cast<int>(kAesBlock - rest), kAesBlock - rest);
        ran = runBlocks(contexts->encrypt, out, plain.data(), whole) &&
              runBlocks(contexts->encrypt, last, last, kAesBlock);
    }
    if (!ran) {
        packet.resize(start);
        contexts->release(); // copied afresh by the next packet
        return false;
    }
    return true;
}

bool ZQCAESModel::decryptPacketBody(std::span<const uint8_t> cipher, base::Data& plain) {
    if (cipher.empty() || cipher.size() % kAesBlock != 0 || cipher.size() > INT_MAX)
        return false;
    ThreadContexts* contexts = threadContexts();
    if (!contexts)
        return false;
    const size_t start = plain.size();
    plain.resize(start + cipher.size());
    uint8_t* const out = plain.data() + start;
    if (!runBlocks(contexts->decrypt, out, cipher.data(), cipher.size())) {
        plain.resize(start);
        contexts->release();
        return false;
    }
    const size_t padding = paddingOf(out + cipher.size() - kAesBlock);
    plain.resize(padding ? start + cipher.size() - padding : start);
    return padding != 0;
}

std::optional<base::Data> ZQCAESModel::AESCryptoEncryptWithPlain(std::span<const uint8_t> plain) {
    base::Data out;
    if (!encryptPacketBody(plain, out))
        return std::nullopt;
    return out;
}

std::optional<base::Data> ZQCAESModel::AESCryptoDecryptWithCipher(std::span<const uint8_t> cipher) {
    base::Data out;
    if (!decryptPacketBody(cipher, out))
        return std::nullopt;
    return out;
}

void ZQCAESModel::resetForTesting() {
    std::lock_guard lock(mutex_);
    installKeyedLocked(nullptr);
}
