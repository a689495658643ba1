#pragma once

#include "platform/base/Value.h"

#include <optional>
#include <span>
#include <string_view>

// AES-128 in CBC mode without padding over buffers whose length is a whole
// number of blocks; key and vector are texts whose UTF-8 bytes are filled up
// with zeros to 16.
namespace PAQIAESAdditions {

enum class Operation { Encrypt = 0, Decrypt = 1 };

// The key or vector bytes of a text: its first 16 UTF-8 bytes, zero-filled.
base::Data keyBytes(std::string_view text);
// The output bytes; nothing when the cipher fails (a length that is not a
// multiple of 16 among others).
std::optional<base::Data> AES128Bytes(std::span<const uint8_t> bytes, Operation operation, std::string_view key,
                                      std::string_view iv);
// The output as Base64 text bytes, both directions.
std::optional<base::Data> AES128Operation(std::span<const uint8_t> bytes, Operation operation, std::string_view key,
                                          std::string_view iv);
std::optional<base::Data> AES128Encrypt(std::span<const uint8_t> bytes, std::string_view key, std::string_view iv);
std::optional<base::Data> AES128Decrypt(std::span<const uint8_t> bytes, std::string_view key, std::string_view iv);

} // namespace PAQIAESAdditions
