/*
 * Supplies the cryptography of the passport calls on top of OpenSSL: request signatures, RSA and
 * AES decryption, enciphered answers and a certificate's fingerprint. Incoming values are first
 * turned from Base64 or hexadecimal into bytes, then decrypted, and the composite formats are
 * unpacked or checked last. The functions share no state and need no order of calls. Where the
 * result is optional, input that cannot be processed gives nothing instead of an exception from
 * OpenSSL, whose objects are released on the early returns too.
 */
#include "peer/passport/PassportCrypto.h"

#include "platform/base/Base64.h"
#include "platform/base/Json.h"
#include "platform/base/StringNumbers.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <algorithm>
#include <map>
#include <memory>

namespace peer::PassportCrypto {

namespace {

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct ContextFree {
    void operator()(EVP_PKEY_CTX* context) const { EVP_PKEY_CTX_free(context); }
};
struct CipherFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

// The BIO only reads the caller's memory, and the parsed key does not depend on it, so it can be
// freed at once. Text that is no private key gives an empty pointer, which rsaDecrypt tests.
std::unique_ptr<EVP_PKEY, KeyFree> privateKey(std::string_view pem) {
    BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    if (!bio)
        return nullptr;
    EVP_PKEY* key = PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    return std::unique_ptr<EVP_PKEY, KeyFree>(key);
}

// The shared part of both RSA decryptions, which differ only in the padding they pass.
std::optional<std::string> rsaDecrypt(std::string_view pem, std::string_view cipher, int padding) {
    auto key = privateKey(pem);
    if (!key)
        return std::nullopt;
    std::unique_ptr<EVP_PKEY_CTX, ContextFree> context(EVP_PKEY_CTX_new(key.get(), nullptr));
    if (!context || EVP_PKEY_decrypt_init(context.get()) != 1 ||
        EVP_PKEY_CTX_set_rsa_padding(context.get(), padding) != 1)
        return std::nullopt;
    size_t length = 0;
    auto in = reinterpret_cast<const unsigned char*>(cipher.data());
    // With no output buffer this call only reports how much room the result may need.
    if (EVP_PKEY_decrypt(context.get(), nullptr, &length, in, cipher.size()) != 1)
        return std::nullopt;
    std::string plain(length, '\0');
    if (EVP_PKEY_decrypt(context.get(), reinterpret_cast<unsigned char*>(plain.data()), &length, in, cipher.size()) !=
        1)
        return std::nullopt;
    // The second call sets the true length, which with PKCS #1 padding is smaller than the room
    // reserved.
    plain.resize(length);
    return plain;
}

std::string reversed(std::string text) {
    std::reverse(text.begin(), text.end());
    return text;
}

} // namespace

std::string md5Hex(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        // The high half of the byte comes first: 0xA7 adds "a", then "7".
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 0x0F];
    }
    return hex;
}

// The map puts the parameters in order of name, so the order in the form does not matter. With
// b=2, a=1 and the key K, the text hashed is "a=1&b=2&sign_key=K". "sig" is left out because it
// holds the result, and of a repeated name the last value counts.
std::string signatureOf(const NameValueList& params, std::string_view appKey) {
    std::map<std::string, std::string> sorted;
    for (const auto& [name, value] : params) {
        if (name != "sig")
            sorted[name] = value;
    }
    std::string text;
    for (const auto& [name, value] : sorted)
        text += name + "=" + value + "&";
    return md5Hex(text + "sign_key=" + std::string(appKey));
}

bool isSigned(const NameValueList& params, std::string_view appKey) {
    // With no key configured, no request counts as signed.
    if (appKey.empty())
        return false;
    std::optional<std::string> sig;
    for (const auto& [name, value] : params) {
        if (name == "sig")
            sig = value;
    }
    return sig && *sig == signatureOf(params, appKey);
}

// CBC over whole blocks without OpenSSL's padding, so any length that is not a multiple of 16
// gives nothing. Callers add and remove their own filling.
std::optional<std::string> aes128(bool encrypt, std::string_view bytes, std::string_view key, std::string_view iv) {
    if (bytes.size() % 16 != 0)
        return std::nullopt;
    unsigned char keyBytes[16] = {};
    unsigned char ivBytes[16] = {};
    // A key or IV shorter than 16 bytes is filled up with zeros, and of a longer one only the
    // first 16 bytes count.
    std::copy_n(key.begin(), std::min<size_t>(16, key.size()), keyBytes);
    std::copy_n(iv.begin(), std::min<size_t>(16, iv.size()), ivBytes);
    std::unique_ptr<EVP_CIPHER_CTX, CipherFree> context(EVP_CIPHER_CTX_new());
    if (!context ||
        EVP_CipherInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, keyBytes, ivBytes, encrypt ? 1 : 0) != 1)
        return std::nullopt;
    EVP_CIPHER_CTX_set_padding(context.get(), 0);
    // One block more than the input, the room OpenSSL may ask for; the resize below cuts it to
    // what was written.
    std::string out(bytes.size() + 16, '\0');
    int written = 0;
    int last = 0;
    auto outBytes = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_CipherUpdate(context.get(), outBytes, &written, reinterpret_cast<const unsigned char*>(bytes.data()),
                         static_cast<int>(bytes.size())) != 1 ||
        EVP_CipherFinal_ex(context.get(), outBytes + written, &last) != 1)
        return std::nullopt;
    out.resize(static_cast<size_t>(written + last));
    return out;
}

std::string encryptAnswer(std::string_view text, std::string_view key) {
    std::string padded(text);
    // Rounds up to whole blocks with spaces: 20 bytes become 35 / 16 * 16 = 32, while 16 stay 16.
    // JSON readers skip trailing spaces, so the filling needs no length mark.
    padded.resize((padded.size() + 15) / 16 * 16, ' ');
    // The IV is the key reversed. For a key longer than 16 bytes it therefore comes from the key's
    // end, while the key itself is cut from the front.
    return base64(aes128(true, padded, key, reversed(std::string(key))).value_or(""));
}

// The reverse of encryptAnswer under the same key; the filling spaces stay at the end of the
// result.
std::optional<std::string> decryptAnswer(std::string_view text, std::string_view key) {
    return aes128(false, unbase64(text), key, reversed(std::string(key)));
}

std::optional<std::string> rsaDecryptPkcs1(std::string_view privateKeyPem, std::string_view cipher) {
    return rsaDecrypt(privateKeyPem, cipher, RSA_PKCS1_PADDING);
}

std::optional<std::string> rsaDecryptRaw(std::string_view privateKeyPem, std::string_view cipher) {
    // Without padding the result is as long as the RSA modulus, with zeros in front of a shorter
    // input.
    auto plain = rsaDecrypt(privateKeyPem, cipher, RSA_NO_PADDING);
    if (!plain)
        return std::nullopt;
    // The client's shorter input was the same number: its leading zeros go.
    size_t first = plain->find_first_not_of('\0');
    // The bytes 00 00 61 62 give "ab", and a block of nothing but zeros gives empty text.
    return first == std::string::npos ? std::string() : plain->substr(first);
}

// The value is Base64 of a JSON array whose items are Base64 of one RSA block each. One block
// holds less than the modulus length, so longer text comes in pieces, joined here in array order.
// One bad piece voids the whole, so no partial text is returned.
std::optional<std::string> decryptCredentials(std::string_view privateKeyPem, std::string_view userinfo) {
    base::Value list = base::Json::parse(unbase64(userinfo));
    auto pieces = list.array();
    if (!pieces)
        return std::nullopt;
    std::string text;
    for (const auto& piece : *pieces) {
        const auto* encoded = piece.string();
        if (!encoded || encoded->empty())
            return std::nullopt;
        auto plain = rsaDecryptPkcs1(privateKeyPem, unbase64(*encoded));
        if (!plain)
            return std::nullopt;
        text += *plain;
    }
    return text;
}

std::optional<std::string> decryptDeviceId(std::string_view encrypted, std::string_view secretKey) {
    // The AES key is the first 16 of the 32 hexadecimal characters, used as text and not turned
    // into bytes.
    std::string key = md5Hex(secretKey).substr(0, 16);
    auto plain = aes128(false, unbase64(encrypted), key, reversed(key));
    if (!plain)
        return std::nullopt;
    // Drops the zero bytes that filled the last block. Text of zeros only becomes empty and then
    // fails for want of a dot.
    plain->erase(plain->find_last_not_of('\0') + 1);
    size_t dot = plain->rfind('.');
    if (dot == std::string::npos)
        return std::nullopt;
    std::string encodedId = plain->substr(0, dot);
    // The part after the last dot must be the MD5 of the still encoded id followed by the secret,
    // so the check comes before the decoding.
    if (plain->substr(dot + 1) != md5Hex(encodedId + std::string(secretKey)))
        return std::nullopt;
    return unbase64(encodedId);
}

std::string base64(std::string_view bytes) {
    return base::base64Encode(bytes);
}

std::string unbase64(std::string_view text) {
    auto bytes = base::base64Decode(text);
    return std::string(bytes.begin(), bytes.end());
}

// "4a4B" gives the two bytes "JK". One character that is no digit makes the whole result empty,
// and an odd last digit is ignored.
std::string hexToBytes(std::string_view hex) {
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        int high = base::hexDigitValue(hex[i]);
        int low = base::hexDigitValue(hex[i + 1]);
        if (high < 0 || low < 0)
            return {};
        bytes += static_cast<char>(high * 16 + low);
    }
    return bytes;
}

// SHA-256 over the certificate's binary (DER) form, as 64 lowercase digits, so line breaks in the
// PEM text do not change it. Text that holds no certificate gives an empty string.
std::string certificateFingerprint(std::string_view certificatePem) {
    BIO* bio = BIO_new_mem_buf(certificatePem.data(), static_cast<int>(certificatePem.size()));
    X509* certificate = bio ? PEM_read_bio_X509(bio, nullptr, nullptr, nullptr) : nullptr;
    if (bio)
        BIO_free(bio);
    if (!certificate)
        return {};
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    X509_digest(certificate, EVP_sha256(), digest, &length);
    X509_free(certificate);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 0x0F];
    }
    return hex;
}

} // namespace peer::PassportCrypto
