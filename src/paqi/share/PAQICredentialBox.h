#pragma once

#include "platform/base/Value.h"

#include <optional>
#include <span>

// Secrets the passport keeps for this application alone (the records a
// silent relogin replays), sealed before they reach the keychain: AES-256-CBC
// with a fresh vector per value and an HMAC-SHA256 over vector and cipher
// text, under keys made on first use and kept in the application's own
// keychain group. A value that fails its check opens as nothing.
namespace PAQICredentialBox {

std::optional<base::Data> seal(std::span<const uint8_t> clear);
std::optional<base::Data> open(std::span<const uint8_t> sealed);

} // namespace PAQICredentialBox
