/*
 * Hashing, form-style URL encoding with its inverse, reversal and random ids for the passport
 * library. The encoder and the decoder both treat "+" as a blank, so they have to change together.
 */
#include "paqi/common/PAQIStringAdditions.h"

#include "platform/base/Digest.h"
#include "platform/base/Random.h"
#include "platform/base/Url.h"
#include "platform/base/Utf16.h"

#include <algorithm>

namespace PAQIStringAdditions {

std::string md5Encrypt(std::string_view text) {
    return base::md5Hex(text);
}

std::string urlEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size() * 3);
    // The unsigned type keeps bytes above 0x7F from going negative, so both table indexes stay
    // within 0 to 15: byte 0xE4 becomes "%E4".
    for (unsigned char c : text) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '.' || c == '_' || c == '~';
        if (plain) {
            encoded += static_cast<char>(c);
        } else if (c == ' ') {
            encoded += '+';
        } else {
            encoded += '%';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 0x0F];
        }
    }
    return encoded;
}

std::string reverse(std::string_view text) {
    std::u16string units = base::toUtf16(text);
    std::reverse(units.begin(), units.end());
    std::string bytes;
    bytes.reserve(units.size());
    for (char16_t unit : units)
        bytes += static_cast<char>(unit & 0xFF);
    return bytes;
}

std::string uuid() {
    return base::randomUuidString();
}

std::optional<std::string> stringByDecodingURLFormat(std::string_view text) {
    std::string plus(text);
    // The swap has to come before the percent decoding: an escaped plus, "%2B", is then still an
    // escape and comes out as a real "+".
    std::replace(plus.begin(), plus.end(), '+', ' ');
    return base::Url::percentDecode(plus);
}

} // namespace PAQIStringAdditions
