#pragma once

// Conversions tests write over and over: text to bytes and back,
// dictionaries from literals, JSON text and archives read back.

#include "platform/base/Archive.h"
#include "platform/base/Json.h"
#include "platform/base/StringNumbers.h"
#include "platform/base/Value.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace zqtest {

inline base::Data bytes(std::string_view text) {
    return base::Data(text.begin(), text.end());
}

// The text's own bytes, without a copy.
inline std::span<const uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

inline std::string text(std::span<const uint8_t> bytes) {
    return std::string(bytes.begin(), bytes.end());
}

inline std::shared_ptr<base::Dictionary> dict(std::initializer_list<base::Dictionary::Entry> entries) {
    return base::Dictionary::create(entries);
}

// The object JSON text holds; null for other text.
inline std::shared_ptr<base::Dictionary> jsonDictionary(std::string_view text) {
    const base::Value value = base::Json::parse(text);
    return value.dictionary();
}

// The array JSON text holds; null for other text.
inline std::shared_ptr<base::Array> jsonArray(std::string_view text) {
    const base::Value value = base::Json::parse(text);
    return value.array();
}

// The object an archive decodes to, when it is a T.
template <class T> std::shared_ptr<T> decodedAs(std::span<const uint8_t> bytes) {
    const base::Value value = base::Archive::decode(bytes);
    return value.objectAs<T>();
}

// Bytes written as hexadecimal digit pairs, anything else between them
// ignored ("08 01 80 01").
inline std::string bytesFromHex(std::string_view hex) {
    std::string bytes;
    int high = -1;
    for (const char c : hex) {
        const int digit = base::hexDigitValue(c);
        if (digit < 0)
            continue;
        if (high < 0) {
            high = digit;
        } else {
            bytes.push_back(static_cast<char>(high * 16 + digit));
            high = -1;
        }
    }
    return bytes;
}

} // namespace zqtest
