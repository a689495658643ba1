#pragma once

#include "platform/base/Value.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// Base64 of the passport library: the standard alphabet with "=" padding.
namespace PAQIBase64Additions {

// The encoding; the wrap width is first lowered to a multiple of 4, and with
// a width a CR LF follows every full line. Nothing for no bytes.
std::optional<std::string> encode(std::span<const uint8_t> bytes, size_t wrapWidth = 0);
std::optional<std::string> encode(std::string_view text, size_t wrapWidth = 0);
// Lenient decoding: characters outside the alphabet are skipped, a last group
// of two or three characters gives one or two bytes. Nothing when no byte
// results.
std::optional<base::Data> decode(std::string_view text);
// The decoded bytes read as UTF-8 text; nothing when they are not.
std::optional<std::string> decodeToString(std::string_view text);

} // namespace PAQIBase64Additions
