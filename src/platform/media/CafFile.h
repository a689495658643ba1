#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>

// The CAF files of voice clips: 8,000 Hz, 16-bit, mono, little-endian PCM.
namespace media {

inline constexpr size_t kCafHeaderSize = 68;
inline constexpr double kVoiceSampleRate = 8000.0;

// The fixed header the decoders and the recorder write: "caff" version 1, a
// "desc" chunk of 32 bytes (8,000 Hz "lpcm", flags 2, 2 bytes per packet, 1
// frame per packet, 1 channel, 16 bits), then the "data" chunk with size -1
// (length not given) and edit count 1. Numbers are big-endian.
std::array<uint8_t, kCafHeaderSize> cafHeader();
// Writes cafHeader(); false when it could not be written.
bool wtite_caffile_headers(std::FILE* file);

// Where the samples of a CAF image start: after the first "data", its 8-byte
// size and 4-byte edit count; nothing without a whole data chunk head.
std::optional<size_t> cafSamplesOffset(std::span<const uint8_t> bytes);

} // namespace media
