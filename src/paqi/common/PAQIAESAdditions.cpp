/*
 * Runs AES-128-CBC over whole-block buffers and, in the text variants, wraps the result in Base64.
 * Both directions go through AES128Bytes, which turns the key and vector texts into 16-byte arrays
 * and calls the platform cipher without padding. AES128Operation then encodes the output, so a
 * decryption through AES128Decrypt also yields Base64 text; a caller that wants the raw bytes uses
 * AES128Bytes.
 */
#include "paqi/common/PAQIAESAdditions.h"

#include "paqi/common/PAQILogger.h"

#include "platform/base/Base64.h"
#include "platform/base/Cipher.h"

namespace PAQIAESAdditions {

namespace {

constexpr size_t kKeyLength = 16;

} // namespace

base::Data keyBytes(std::string_view text) {
    base::Data bytes(kKeyLength, 0);
    // A text of 20 bytes is used without its last 4, and one of 5 bytes is followed by 11 zeros.
    for (size_t i = 0; i < kKeyLength && i < text.size(); ++i)
        bytes[i] = static_cast<uint8_t>(text[i]);
    return bytes;
}

std::optional<base::Data> AES128Bytes(std::span<const uint8_t> bytes, Operation operation, std::string_view key,
                                      std::string_view iv) {
    // Key and block are both 16 bytes long, so one constant serves for both: 20 bytes are refused,
    // 32 pass, and an empty buffer goes on to the cipher.
    if (bytes.size() % kKeyLength != 0)
        return std::nullopt;
    const auto keyData = keyBytes(key);
    const auto ivData = keyBytes(iv);
    auto result = operation == Operation::Encrypt ? base::Cipher::encrypt(base::Cipher::Algorithm::Aes128Cbc, keyData,
                                                                          ivData, bytes, base::Cipher::Padding::None)
                                                  : base::Cipher::decrypt(base::Cipher::Algorithm::Aes128Cbc, keyData,
                                                                          ivData, bytes, base::Cipher::Padding::None);
    if (!result.ok()) {
        PAQILogger::writeLog("AES128 operation failed");
        return std::nullopt;
    }
    return std::move(result).value();
}

std::optional<base::Data> AES128Operation(std::span<const uint8_t> bytes, Operation operation, std::string_view key,
                                          std::string_view iv) {
    auto output = AES128Bytes(bytes, operation, key, iv);
    if (!output)
        return std::nullopt;
    std::string text = base::base64Encode(*output);
    return base::Data(text.begin(), text.end());
}

std::optional<base::Data> AES128Encrypt(std::span<const uint8_t> bytes, std::string_view key, std::string_view iv) {
    return AES128Operation(bytes, Operation::Encrypt, key, iv);
}

std::optional<base::Data> AES128Decrypt(std::span<const uint8_t> bytes, std::string_view key, std::string_view iv) {
    return AES128Operation(bytes, Operation::Decrypt, key, iv);
}

} // namespace PAQIAESAdditions
