/*
 * Converts text to DES-encrypted Base64 and back, and computes a share request's check value.
 * Outgoing text passes through DESEncrypt() and then the Base64 encoder; incoming text takes the
 * reverse path and must also prove to be valid UTF-8. Both cipher directions meet in runDes(),
 * which applies the key rules. A failed step ends the chain with nullopt, so the caller learns
 * that it failed but not where. The only shared state is the constant decoding table.
 */
#include "app/share/ZQCDesModel.h"

#include "platform/base/Base64.h"
#include "platform/base/Cipher.h"
#include "platform/base/Digest.h"
#include "platform/base/Utf16.h"

#include <array>

namespace {

// Both marks lie above 63, the largest value six bits can hold, so they cannot be mistaken for a
// decoded character.
constexpr uint8_t kInvalid = 0xFF;
constexpr uint8_t kSkipped = 0xFE;

// The decoding table, made once.
const std::array<uint8_t, 256>& decodingTable() {
    static const std::array<uint8_t, 256> table = [] {
        std::array<uint8_t, 256> made{};
        made.fill(kInvalid);
        const std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (size_t i = 0; i < alphabet.size(); ++i)
            made[static_cast<uint8_t>(alphabet[i])] = static_cast<uint8_t>(i);
        // "=" is treated like a blank, so padding is not counted; the number of characters left
        // over at the end decides how many bytes follow.
        for (char blank : {' ', '\t', '\n', '\r', '\f', '\v', '='})
            made[static_cast<uint8_t>(blank)] = kSkipped;
        return made;
    }();
    return table;
}

std::optional<base::Data> runDes(base::Cipher::Direction direction, std::span<const uint8_t> data,
                                 std::string_view key) {
    // Keys of 9 to 32 bytes are accepted, but only their first eight bytes reach the cipher, so
    // two keys that differ later give the same result.
    if (key.size() > ZQCDesModel::kMaxKeyLength)
        return std::nullopt;
    std::array<uint8_t, 8> keyBytes{};
    for (size_t i = 0; i < keyBytes.size() && i < key.size(); ++i)
        keyBytes[i] = static_cast<uint8_t>(key[i]);
    // The empty argument is the initialisation vector, which ECB does not use.
    auto result = direction == base::Cipher::Direction::Encrypt
                      ? base::Cipher::encrypt(base::Cipher::Algorithm::DesEcb, keyBytes, {}, data)
                      : base::Cipher::decrypt(base::Cipher::Algorithm::DesEcb, keyBytes, {}, data);
    if (!result.ok())
        return std::nullopt;
    return std::move(result).value();
}

std::span<const uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

} // namespace

std::optional<std::string> ZQCDesModel::textFromBase64String(std::string_view text, std::string_view key) {
    // Returns before the key is looked at, so even an overlong key gives an empty text here rather
    // than nullopt.
    if (text.empty())
        return std::string();
    auto sealed = dataWithBase64EncodedString(text);
    if (!sealed)
        return std::nullopt;
    auto plain = DESDecrypt(*sealed, key);
    if (!plain)
        return std::nullopt;
    std::string result(plain->begin(), plain->end());
    // A wrong key can still yield bytes with valid padding, so a successful decryption alone does
    // not prove that the result is text.
    if (!base::isValidUtf8(result))
        return std::nullopt;
    return result;
}

std::optional<std::string> ZQCDesModel::base64StringFromText(std::string_view text, std::string_view key) {
    if (text.empty())
        return std::string();
    auto sealed = DESEncrypt(bytesOf(text), key);
    if (!sealed)
        return std::nullopt;
    return base64EncodedStringFrom(*sealed);
}

std::optional<base::Data> ZQCDesModel::dataWithBase64EncodedString(std::string_view text) {
    const auto& table = decodingTable();
    base::Data out;
    // An upper bound that avoids regrowth: 10 characters reserve 9 bytes and decode to at most 7.
    out.reserve(text.size() / 4 * 3 + 3);
    uint32_t group = 0;
    int count = 0;
    for (char c : text) {
        const auto byte = static_cast<uint8_t>(c);
        if (byte >= 0x80)
            return std::nullopt;
        const uint8_t value = table[byte];
        if (value == kSkipped)
            continue;
        if (value == kInvalid)
            return std::nullopt;
        // Four characters of six bits fill three bytes. "TWFu" has the values 19, 22, 5 and 46,
        // which join to 0x4D616E, the bytes of "Man".
        group = (group << 6) | value;
        if (++count == 4) {
            out.push_back(static_cast<uint8_t>(group >> 16));
            out.push_back(static_cast<uint8_t>(group >> 8));
            out.push_back(static_cast<uint8_t>(group));
            group = 0;
            count = 0;
        }
    }
    // A single leftover character carries six bits, too few for a byte.
    if (count == 1)
        return std::nullopt;
    // Three leftover characters hold 18 bits, giving two bytes with the lowest two bits dropped;
    // two hold 12 bits, giving one byte with the lowest four dropped. "TWE=" leaves three and
    // decodes to "Ma".
    if (count == 3) {
        out.push_back(static_cast<uint8_t>(group >> 10));
        out.push_back(static_cast<uint8_t>(group >> 2));
    } else if (count == 2) {
        out.push_back(static_cast<uint8_t>(group >> 4));
    }
    return out;
}

std::string ZQCDesModel::base64EncodedStringFrom(std::span<const uint8_t> data) {
    return base::base64Encode(data);
}

std::optional<base::Data> ZQCDesModel::DESEncrypt(std::span<const uint8_t> data, std::string_view key) {
    return runDes(base::Cipher::Direction::Encrypt, data, key);
}

std::optional<base::Data> ZQCDesModel::DESDecrypt(std::span<const uint8_t> data, std::string_view key) {
    return runDes(base::Cipher::Direction::Decrypt, data, key);
}

std::string ZQCDesModel::scrKey(std::string_view shareKey, std::string_view scrT) {
    std::string text(shareKey);
    text.append(scrT);
    const std::string digest = base::md5Hex(text);
    // The MD5 text has 32 hex digits, so the part returned starts at index 22.
    return digest.substr(digest.size() - 10);
}
