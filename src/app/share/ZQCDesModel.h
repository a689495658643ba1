#pragma once

#include "platform/base/Value.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The codec the calling applications of a share speak: their key travels
// DES-encrypted (ECB, PKCS#7 padding) under the first eight bytes of the
// share key and Base64-encoded, and a share request is checked by the MD5 of
// the whole share key and its time. The share key is the caller's to pass
// in (it is a setting); nothing here keeps, prints or logs it.
class ZQCDesModel {
public:
    // The longest key text the cipher takes; a longer one encrypts nothing.
    static constexpr size_t kMaxKeyLength = 32;

    // Empty for an empty input; otherwise Base64-decoded, decrypted and read
    // as UTF-8, or nothing when a step fails.
    static std::optional<std::string> textFromBase64String(std::string_view text, std::string_view key);
    // Empty for an empty input; otherwise the UTF-8 bytes encrypted and
    // Base64-encoded, or nothing when the cipher fails.
    static std::optional<std::string> base64StringFromText(std::string_view text, std::string_view key);

    // Strict Base64: blanks and "=" are skipped wherever they stand, any
    // other byte outside the alphabet, a text that is not ASCII, or a single
    // character left over at the end gives nothing.
    static std::optional<base::Data> dataWithBase64EncodedString(std::string_view text);
    static std::string base64EncodedStringFrom(std::span<const uint8_t> data);

    // Single DES under the key text's first eight bytes (a shorter text is
    // padded with zero bytes); nothing on a cipher error.
    static std::optional<base::Data> DESEncrypt(std::span<const uint8_t> data, std::string_view key);
    static std::optional<base::Data> DESDecrypt(std::span<const uint8_t> data, std::string_view key);

    // A share request's check value: the last ten digits of the lower-case
    // MD5 of the share key followed by the request's time text.
    static std::string scrKey(std::string_view shareKey, std::string_view scrT);
};
