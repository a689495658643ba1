/*
 * Downloads the login certificate, keeps it on disk, and enciphers texts with its RSA key or with
 * an AES key. encryptString and encryptParamInfo give nothing until a file with the pinned
 * fingerprint is in place, so fetchLoginCert has to run first; it reports no result, and
 * certExistedByFilePath tells whether it worked. The two variants ending in Cert load the key from
 * the caller's text and touch no file. The AES calls share one process key behind a mutex, made on
 * first use, and derive their vector from whichever key they use.
 */
#include "paqi/crypto/PAQIEncryptionHelper.h"

#include "paqi/common/PAQIAESAdditions.h"
#include "paqi/common/PAQIJSONUtility.h"
#include "paqi/common/PAQISettings.h"
#include "paqi/common/PAQITransport.h"
#include "paqi/crypto/RSA.h"
#include "paqi/manager/PAQIMainManager.h"

#include "mxp/core/MXPLog.h"

#include "platform/base/Base64.h"
#include "platform/base/FileManager.h"
#include "platform/base/Random.h"
#include "platform/base/StringUtils.h"
#include "platform/base/Utf16.h"

#include <algorithm>

namespace {

// Holds 62 characters, the bound getAESKey gives for its random index; the two must change
// together.
constexpr const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz1234567890";
constexpr size_t kKeyLength = 16;
constexpr double kCertificateTimeout = 15;

std::span<const uint8_t> bytesOf(std::string_view text) {
    return std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// The settings pin the login certificate: a fingerprint written with or
// without colons, in either case.
bool isPinned(const RSA& rsa) {
    // Without a pin in the settings nothing matches, so no certificate is accepted or kept.
    auto pin = PAQISettings::string(PAQISettings::kCertFingerprintKey);
    if (!pin || !rsa.certificateFingerprint())
        return false;
    // A pin written "AB:CD" becomes "abcd", the bare lower-case form in which RSA gives its
    // fingerprint.
    std::string expected = base::lowercase(*pin);
    std::erase(expected, ':');
    return expected == *rsa.certificateFingerprint();
}

std::optional<std::string> encipherPieces(const std::vector<std::string>& pieces, const RSA& rsa) {
    // Asked before the loop because an empty list of pieces would otherwise skip every check and
    // come back as an enciphered "[]".
    if (!rsa.hasKey())
        return std::nullopt;
    auto list = base::Array::create();
    for (const auto& piece : pieces) {
        auto cipher = rsa.encryptToString(piece);
        // A piece the key cannot take would reach the service as an empty
        // text and corrupt the credentials: nothing is sent instead.
        if (!cipher || cipher->empty())
            return std::nullopt;
        list->add(*cipher);
    }
    auto text = PAQIJSONUtility::stringFromJSONObject(base::Value(list));
    if (!text)
        return std::nullopt;
    return base::base64Encode(*text);
}

} // namespace

// Answers by loading the file, not by its mere presence. It is also false once the pin in the
// settings no longer fits the kept file. The new download is left to the caller.
bool PAQIEncryptionHelper::certExistedByFilePath(const std::optional<std::string>& path) {
    if (!path || !base::FileManager::exists(*path))
        return false;
    // A kept file that does not hold the pinned certificate (cut, overwritten)
    // counts as none, so that it is fetched again.
    RSA rsa(*path);
    rsa.syncPublicKey();
    if (rsa.hasKey() && isPinned(rsa))
        return true;
    MXP_WARNING(-1, "the kept login certificate %@ is damaged; it is fetched again", *path);
    return false;
}

// Makes only the missing parent folder, open to its owner alone; saveCert writes the file itself.
// The result is dropped because a missing folder shows up in the write that follows.
void PAQIEncryptionHelper::createFileIfNotExist(const std::string& path) {
    if (base::FileManager::exists(path))
        return;
    (void)base::FileManager::createDirectory(base::FileManager::deletingLastPathComponent(path), 0700);
}

void PAQIEncryptionHelper::fetchLoginCert(const std::optional<std::string>& path) {
    if (!path)
        return;
    const int environment = PAQIMainManager::sharedManager()->environmentType();
    for (int attempt = 0; attempt < kCertificateAttempts; ++attempt) {
        auto request = PAQITransport::request(PAQISettings::passportHost(environment) + "/sslcrypt/get_last_cert",
                                              "GET", kCertificateTimeout);
        request.maxResponseSize = kMaxCertificateReply;
        auto reply = PAQITransport::sendSynchronous(std::move(request));
        // Only a failed or empty reply is tried again. Any other reply ends the loop, even when it
        // holds no certificate or saveCert refuses the one it holds.
        if (!reply.ok() || reply.value().body.empty())
            continue;
        auto answer = PAQIJSONUtility::objectFromJSONData(reply.value().body);
        auto fields = answer.dictionary();
        const auto* certificate = fields ? fields->find("cert") : nullptr;
        if (certificate && certificate->string())
            saveCert(*certificate->string(), *path);
        return;
    }
}

// Cuts from the first line break to the last one before the end marker, both included:
// "B\nAAA\nE\n" has its breaks at 1, 5 and 7, the final one is passed over, and "\nAAA\n" remains.
// A text with a single inner break has no body and is refused.
bool PAQIEncryptionHelper::saveCert(const std::string& certificate, const std::string& path) {
    if (certificate.empty() || path.empty())
        return false;
    size_t first = certificate.find('\n');
    size_t end = certificate.size();
    if (end > 0 && certificate[end - 1] == '\n')
        --end;
    size_t last = end == 0 ? std::string::npos : certificate.rfind('\n', end - 1);
    if (first == std::string::npos || last == std::string::npos || last <= first)
        return false;
    std::string body = certificate.substr(first, last - first + 1);
    RSA rsa;
    rsa.syncPublicKeyWithInfo(body);
    // The pin is compared before anything is written, so a wrong certificate cannot replace a good
    // kept one.
    if (!isPinned(rsa))
        return false;
    createFileIfNotExist(path);
    return base::FileManager::writeFileAtomically(path, body, 0600).ok();
}

std::optional<std::string> PAQIEncryptionHelper::encryptString(const std::optional<std::string>& text,
                                                               const std::string& certFilePath) {
    if (!text || !certExistedByFilePath(certFilePath))
        return std::nullopt;
    // The file is read a second time here and may have changed since the first check, so the pin
    // is compared again on the very key that encrypts.
    RSA rsa(certFilePath);
    rsa.syncPublicKey();
    if (!isPinned(rsa))
        return std::nullopt;
    return rsa.encryptToString(text);
}

// A certificate without a readable key gives nothing, while a text too long for the key gives the
// empty text.
std::optional<std::string> PAQIEncryptionHelper::encryptStringCert(const std::optional<std::string>& text,
                                                                   const std::optional<std::string>& certificate) {
    if (!text || !certificate)
        return std::nullopt;
    RSA rsa;
    rsa.syncPublicKeyWithInfo(*certificate);
    return rsa.stringByEncryptedNoPaddingWith(text);
}

// Cuts 130 ASCII letters into pieces of 64, 64 and 2. If a surrogate pair sits at units 63 and 64,
// counted from 0, the first piece stops after 63 units and the pair opens the second. An empty
// text gives no pieces.
std::vector<std::string> PAQIEncryptionHelper::pieces(std::string_view text) {
    std::vector<std::string> cut;
    size_t offset = 0;
    const size_t length = base::utf16Length(text);
    while (offset < length) {
        // A cut never falls inside a surrogate pair.
        std::string piece = base::substringUtf16(text, offset, kPieceUnits);
        size_t units = base::utf16Length(piece);
        // An empty piece would leave the offset where it is and the loop would never end; one unit
        // more takes in the whole pair.
        if (units == 0) {
            piece = base::substringUtf16(text, offset, kPieceUnits + 1);
            units = base::utf16Length(piece);
        }
        cut.push_back(std::move(piece));
        // Moves on by what the piece really holds, not by 64, so that a pair left out of one piece
        // is not lost.
        offset += units;
    }
    return cut;
}

std::optional<std::string> PAQIEncryptionHelper::encryptParamInfo(const std::shared_ptr<base::Dictionary>& info,
                                                                  const std::string& certFilePath) {
    if (!info || !certExistedByFilePath(certFilePath))
        return std::nullopt;
    auto text = PAQIJSONUtility::stringFromJSONObject(base::Value(info));
    if (!text)
        return std::nullopt;
    RSA rsa(certFilePath);
    rsa.syncPublicKey();
    if (!isPinned(rsa))
        return std::nullopt;
    return encipherPieces(pieces(*text), rsa);
}

std::optional<std::string> PAQIEncryptionHelper::encryptParamInfoCert(const std::shared_ptr<base::Dictionary>& info,
                                                                      const std::optional<std::string>& certificate) {
    if (!info || !certificate)
        return std::nullopt;
    auto text = PAQIJSONUtility::stringFromJSONObject(base::Value(info));
    if (!text)
        return std::nullopt;
    RSA rsa;
    rsa.syncPublicKeyWithInfo(*certificate);
    return encipherPieces(pieces(*text), rsa);
}

std::string PAQIEncryptionHelper::getAESKey() {
    // The lock covers both the test and the making, so two threads asking first at once get the
    // same key. One ASCII character is one byte, which makes 16 characters a full AES-128 key.
    std::lock_guard lock(mutex_);
    if (!aesKey_) {
        std::string key;
        for (size_t i = 0; i < kKeyLength; ++i)
            key += kAlphabet[base::randomUniform(62)];
        aesKey_ = key;
    }
    return *aesKey_;
}

// Every later call without a key of its own uses the new key; what was enciphered under the former
// one needs that one to be read.
void PAQIEncryptionHelper::setAESKey(std::string key) {
    std::lock_guard lock(mutex_);
    aesKey_ = std::move(key);
}

// Only a missing key falls back to the process key; an empty one is used as given.
std::string PAQIEncryptionHelper::keyOrProcessKey(std::optional<std::string_view> key) {
    return key ? std::string(*key) : getAESKey();
}

// Rounds the length up to a whole block: 5 bytes become 16, 16 stay 16, 17 become 32 and 0 stay 0.
// Nothing in this class takes the blanks off again after decryption.
base::Data PAQIEncryptionHelper::paddingBlock(std::span<const uint8_t> bytes) {
    base::Data padded(bytes.begin(), bytes.end());
    padded.resize((padded.size() + 15) / 16 * 16, ' ');
    return padded;
}

// Turns the key "ABCDEFGHIJKLMNOP" into the vector "PONMLKJIHGFEDCBA". Both sides can work it out
// from the key, so it is not sent along.
std::string PAQIEncryptionHelper::reverse(const std::optional<std::string>& text) {
    if (!text)
        return {};
    std::u16string units = base::toUtf16(*text);
    std::reverse(units.begin(), units.end());
    return base::fromUtf16(units);
}

base::Data PAQIEncryptionHelper::AES128EncryptToData(std::string_view text, std::optional<std::string_view> key) {
    // The key is taken once, so that key and vector belong together even if setAESKey runs
    // meanwhile. A failed encryption ends as empty data, and in AES128Encrypt as the empty text.
    const std::string used = keyOrProcessKey(key);
    auto cipher = PAQIAESAdditions::AES128Bytes(paddingBlock(bytesOf(text)), PAQIAESAdditions::Operation::Encrypt, used,
                                                reverse(used));
    return cipher.value_or(base::Data{});
}

std::string PAQIEncryptionHelper::AES128Encrypt(std::string_view text, std::optional<std::string_view> key) {
    return base::base64Encode(AES128EncryptToData(text, key));
}

std::optional<base::Data> PAQIEncryptionHelper::AES128DecryptToData(std::string_view base64,
                                                                    std::optional<std::string_view> key) {
    const std::string used = keyOrProcessKey(key);
    base::Data cipher = base::base64Decode(base64);
    // An input that decodes to no bytes counts as a failure, not as an empty result.
    if (cipher.empty())
        return std::nullopt;
    return PAQIAESAdditions::AES128Bytes(cipher, PAQIAESAdditions::Operation::Decrypt, used, reverse(used));
}

std::optional<std::string> PAQIEncryptionHelper::AES128Decrypt(std::string_view base64,
                                                               std::optional<std::string_view> key) {
    auto clear = AES128DecryptToData(base64, key);
    if (!clear)
        return std::nullopt;
    std::string text(clear->begin(), clear->end());
    // Decryption can yield bytes even under a wrong key; those that are not UTF-8 are turned away
    // here.
    if (!base::isValidUtf8(text))
        return std::nullopt;
    return text;
}
