#pragma once

#include "platform/base/Value.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace base {

// Authenticated encryption of small secrets at rest: AES-256-GCM under a
// 32-byte key with a fresh random nonce per message, written as nonce, cipher
// text and tag. `context` is authenticated but not stored: a box opens only
// with the context it was sealed with, so a box moved to another place (a
// file of another name, another column) does not open there.
namespace SealedBox {

inline constexpr size_t kKeyBytes = 32;
inline constexpr size_t kNonceBytes = 12;
inline constexpr size_t kTagBytes = 16;
inline constexpr size_t kOverhead = kNonceBytes + kTagBytes;

// Nothing when the key is not kKeyBytes long or the cipher fails.
std::optional<Data> seal(std::span<const uint8_t> key, std::span<const uint8_t> clear,
                         std::span<const uint8_t> context = {});
// The clear bytes; nothing for a wrong key or context, or a box that was cut,
// changed or forged.
std::optional<Data> open(std::span<const uint8_t> key, std::span<const uint8_t> box,
                         std::span<const uint8_t> context = {});

} // namespace SealedBox

} // namespace base
