#pragma once

#include "platform/base/Value.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// Gzip for uploads and the replies of the long connection.
namespace GZip {

// Inputs of 4 GiB or more are refused whole.
inline constexpr uint64_t kMaxInputSize = uint64_t{1} << 32;
// A length-prefixed stream may declare at most this many inflated bytes, so
// a few hostile bytes cannot make us reserve a large buffer.
inline constexpr size_t kMaxInflatedLength = size_t{64} << 20;

// A gzip stream of the bytes; nothing for empty input or a failure.
std::optional<base::Data> compressGZip(std::span<const uint8_t> bytes);
// The inflated bytes of a gzip stream, or of a length-prefixed zlib stream
// (4 bytes or more not starting with 1F 8B: a big-endian inflated length,
// then the zlib stream), which must inflate to exactly the declared length.
// Nothing for empty input or any damage.
std::optional<base::Data> decompressGZip(std::span<const uint8_t> bytes);

} // namespace GZip
