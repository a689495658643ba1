/*
 * Takes a client's wrapped session key to a packet key and runs packet bodies through AES with it.
 * The RSA private key is the only state an instance holds, and it serves unwrapSessionKey alone.
 * The other steps are static: packetKey derives the 32 bytes that encrypt and decrypt both take,
 * and gzip stands apart from the keys. Where an OpenSSL call fails, the error queue is cleared, so
 * a later call on the same thread does not find old errors.
 */
#include "peer/im/ImCrypto.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <zlib.h>

#include <algorithm>
#include <vector>

namespace peer {

namespace {

constexpr size_t kSessionKeyLength = 10;
constexpr int kRounds = 5;

bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Both directions share this path. The context is made anew for each call, so calls share no
// cipher state.
std::optional<std::string> runAes(bool encrypting, const ImCrypto::PacketKey& key, std::string_view in) {
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!context ||
        EVP_CipherInit_ex(context.get(), EVP_aes_256_ecb(), nullptr, key.data(), nullptr, encrypting ? 1 : 0) != 1) {
        ERR_clear_error();
        return std::nullopt;
    }
    // Padding adds 1 to 16 bytes: 16 bytes in give 32 out, well inside the 48 reserved.
    std::string out(in.size() + 32, '\0');
    int written = 0;
    int last = 0;
    auto* buffer = reinterpret_cast<unsigned char*>(out.data());
    // Final adds the padding or, when decrypting, checks and strips it. It must write behind what
    // Update wrote, hence the offset.
    if (EVP_CipherUpdate(context.get(), buffer, &written, reinterpret_cast<const unsigned char*>(in.data()),
                         static_cast<int>(in.size())) != 1 ||
        EVP_CipherFinal_ex(context.get(), buffer + written, &last) != 1) {
        ERR_clear_error();
        return std::nullopt;
    }
    // Decrypting 32 bytes that hold 20 of text: Update writes 16, Final 4, and the buffer is cut
    // to 20.
    out.resize(static_cast<size_t>(written + last));
    return out;
}

} // namespace

// Owns the OpenSSL key and keeps its type out of the header. Freeing a null key does nothing, so a
// failed read needs no special case.
struct ImCrypto::Key {
    EVP_PKEY* key = nullptr;
    ~Key() { EVP_PKEY_free(key); }
};

ImCrypto::ImCrypto(std::unique_ptr<Key> key) : key_(std::move(key)) {
}
// Defined here because unique_ptr needs the complete Key to delete it.
ImCrypto::~ImCrypto() = default;

std::shared_ptr<ImCrypto> ImCrypto::fromPrivateKeyPem(std::string_view pem) {
    // The BIO reads `pem` in place, with its length given, so the text needs no terminator but
    // must outlive the read.
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), BIO_free);
    auto key = std::make_unique<Key>();
    key->key = bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr;
    if (key->key == nullptr || EVP_PKEY_get_base_id(key->key) != EVP_PKEY_RSA) {
        ERR_clear_error();
        return nullptr;
    }
    // The constructor is private, so make_shared could not reach it.
    return std::shared_ptr<ImCrypto>(new ImCrypto(std::move(key)));
}

std::optional<std::string> ImCrypto::unwrapSessionKey(std::string_view wrapped) const {
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(EVP_PKEY_CTX_new(key_->key, nullptr),
                                                                        EVP_PKEY_CTX_free);
    // The key size bounds the result: a 2048-bit key gives 256 bytes, and decrypting lowers
    // `length` to the bytes really written.
    std::vector<unsigned char> out(static_cast<size_t>(EVP_PKEY_get_size(key_->key)));
    size_t length = out.size();
    if (!context || EVP_PKEY_decrypt_init(context.get()) != 1 ||
        EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) != 1 ||
        EVP_PKEY_decrypt(context.get(), out.data(), &length, reinterpret_cast<const unsigned char*>(wrapped.data()),
                         wrapped.size()) != 1) {
        ERR_clear_error();
        return std::nullopt;
    }
    std::string key(reinterpret_cast<const char*>(out.data()), length);
    std::fill(out.begin(), out.end(), 0);
    if (key.size() != kSessionKeyLength || !std::all_of(key.begin(), key.end(), isLetter))
        return std::nullopt;
    return key;
}

std::optional<ImCrypto::PacketKey> ImCrypto::packetKey(std::string_view sessionKey, std::string_view salt) {
    PacketKey key{};
    if (PKCS5_PBKDF2_HMAC(sessionKey.data(), static_cast<int>(sessionKey.size()),
                          reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()), kRounds,
                          EVP_sha1(), static_cast<int>(key.size()), key.data()) != 1) {
        ERR_clear_error();
        return std::nullopt;
    }
    return key;
}

std::optional<std::string> ImCrypto::encrypt(const PacketKey& key, std::string_view plain) {
    return runAes(true, key, plain);
}

std::optional<std::string> ImCrypto::decrypt(const PacketKey& key, std::string_view cipher) {
    return runAes(false, key, cipher);
}

std::string ImCrypto::gzip(std::string_view bytes) {
    // Zeroed so that zlib uses its default allocators.
    z_stream stream{};
    // windowBits 15 + 16: the gzip wrapper.
    if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    // Bounded after the init so that the gzip wrapper is counted, which lets a single deflate call
    // finish the stream.
    std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    // Even empty input gives a gzip header and trailer, so an empty string can only mean failure.
    return result == Z_STREAM_END ? out : std::string();
}

} // namespace peer
