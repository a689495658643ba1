#pragma once

#include "platform/base/Singleton.h"
#include "platform/base/Value.h"

#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The native logins' encryption: the login certificate, downloaded and kept
// once its fingerprint matches the one the settings pin; RSA over texts and
// parameter sets with a certificate's key; and the per-process AES-128 key
// under which the service returns the private part of its answers.
class PAQIEncryptionHelper : public base::Singleton<PAQIEncryptionHelper> {
public:
    static constexpr size_t kPieceUnits = 64;
    static constexpr int kCertificateAttempts = 3;
    static constexpr uint64_t kMaxCertificateReply = 64 * 1024;

    // Whether `path` holds the pinned certificate; a damaged file does not.
    static bool certExistedByFilePath(const std::optional<std::string>& path);
    // Blocks; for a background queue. Keeps the certificate only when its
    // fingerprint is the pinned one.
    void fetchLoginCert(const std::optional<std::string>& path);
    // The PEM body between its marker lines, written to `path`.
    bool saveCert(const std::string& certificate, const std::string& path);
    static void createFileIfNotExist(const std::string& path);

    // PKCS #1 under the certificate file's key, Base64; nothing when the
    // file is missing or not the pinned certificate.
    std::optional<std::string> encryptString(const std::optional<std::string>& text, const std::string& certFilePath);
    // Raw RSA under a certificate's key, hexadecimal.
    std::optional<std::string> encryptStringCert(const std::optional<std::string>& text,
                                                 const std::optional<std::string>& certificate);
    // The compact JSON of `info` cut into pieces of 64 UTF-16 units on
    // character boundaries, each enciphered, the list as JSON in Base64.
    // Nothing when any piece cannot be enciphered.
    std::optional<std::string> encryptParamInfo(const std::shared_ptr<base::Dictionary>& info,
                                                const std::string& certFilePath);
    std::optional<std::string> encryptParamInfoCert(const std::shared_ptr<base::Dictionary>& info,
                                                    const std::optional<std::string>& certificate);

    std::string getAESKey();
    void setAESKey(std::string key);
    // Under the process key, or under `key` for this call alone (the
    // voiceprint key never replaces the process key).
    std::string AES128Encrypt(std::string_view text, std::optional<std::string_view> key = std::nullopt);
    base::Data AES128EncryptToData(std::string_view text, std::optional<std::string_view> key = std::nullopt);
    std::optional<std::string> AES128Decrypt(std::string_view base64,
                                             std::optional<std::string_view> key = std::nullopt);
    std::optional<base::Data> AES128DecryptToData(std::string_view base64,
                                                  std::optional<std::string_view> key = std::nullopt);
    // Filled with blanks to a multiple of 16.
    static base::Data paddingBlock(std::span<const uint8_t> bytes);
    // The UTF-16 units in reverse order.
    static std::string reverse(const std::optional<std::string>& text);
    // The compact JSON cut as encryptParamInfo cuts it.
    static std::vector<std::string> pieces(std::string_view text);

private:
    friend class base::Singleton<PAQIEncryptionHelper>;
    PAQIEncryptionHelper() = default;
    std::string keyOrProcessKey(std::optional<std::string_view> key);

    std::mutex mutex_;
    std::optional<std::string> aesKey_;
};
