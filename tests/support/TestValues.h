#pragma once

// Conversions tests write over and over: text to bytes and back, and
// dictionaries from literals.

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

} // namespace zqtest
