/*
 * Converts between bytes and Base64 text, with optional line wrapping on encoding and a UTF-8
 * check when text is wanted back. An empty result is reported as nothing in both directions.
 */
#include "paqi/common/PAQIBase64Additions.h"

#include "platform/base/Base64.h"
#include "platform/base/Utf16.h"

namespace PAQIBase64Additions {

std::optional<std::string> encode(std::span<const uint8_t> bytes, size_t wrapWidth) {
    if (bytes.empty())
        return std::nullopt;
    std::string plain = base::base64Encode(bytes);
    // A width of 10 becomes 8, and 1 to 3 become 0, which means no wrapping.
    wrapWidth -= wrapWidth % 4;
    if (wrapWidth == 0)
        return plain;
    std::string wrapped;
    wrapped.reserve(plain.size() + plain.size() / wrapWidth * 2);
    for (size_t at = 0; at < plain.size(); at += wrapWidth) {
        wrapped += plain.substr(at, wrapWidth);
        // A full last line gets its CR LF too: 16 characters at width 8 end with one, 12 do not.
        if (at + wrapWidth <= plain.size())
            wrapped += "\r\n";
    }
    return wrapped;
}

std::optional<std::string> encode(std::string_view text, size_t wrapWidth) {
    return encode(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), wrapWidth);
}

std::optional<base::Data> decode(std::string_view text) {
    base::Data bytes = base::base64Decode(text);
    if (bytes.empty())
        return std::nullopt;
    return bytes;
}

std::optional<std::string> decodeToString(std::string_view text) {
    auto bytes = decode(text);
    if (!bytes)
        return std::nullopt;
    std::string decoded(bytes->begin(), bytes->end());
    if (!base::isValidUtf8(decoded))
        return std::nullopt;
    return decoded;
}

} // namespace PAQIBase64Additions
