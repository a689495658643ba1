/*
 * Builds the fixed header of a voice clip and finds where the samples of a CAF image begin. In the
 * header built here the data tag stands at byte 52, its size at 56 and the edit count at 64, which
 * puts the first sample at 68.
 */
#include "platform/media/CafFile.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string_view>

namespace media {

namespace {

void putBigEndian(uint8_t* at, uint64_t value, size_t bytes) {
    for (size_t i = 0; i < bytes; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * (bytes - 1 - i)));
}

} // namespace

std::array<uint8_t, kCafHeaderSize> cafHeader() {
    std::array<uint8_t, kCafHeaderSize> header{};
    uint8_t* p = header.data();
    std::memcpy(p, "caff", 4);
    putBigEndian(p + 4, 1, 2);
    putBigEndian(p + 6, 0, 2);
    std::memcpy(p + 8, "desc", 4);
    putBigEndian(p + 12, 32, 8);
    // The rate is stored as the bits of a 64-bit float, not as an integer.
    putBigEndian(p + 20, std::bit_cast<uint64_t>(kVoiceSampleRate), 8);
    std::memcpy(p + 28, "lpcm", 4);
    putBigEndian(p + 32, 2, 4);
    putBigEndian(p + 36, 2, 4);
    putBigEndian(p + 40, 1, 4);
    putBigEndian(p + 44, 1, 4);
    putBigEndian(p + 48, 16, 4);
    std::memcpy(p + 52, "data", 4);
    // All bits set reads back as -1, which getAmrFileWithSrc() takes as up to the end of the file.
    putBigEndian(p + 56, ~uint64_t{0}, 8);
    putBigEndian(p + 64, 1, 4);
    return header;
}

bool wtite_caffile_headers(std::FILE* file) {
    const auto header = cafHeader();
    return std::fwrite(header.data(), 1, header.size(), file) == header.size();
}

std::optional<size_t> cafSamplesOffset(std::span<const uint8_t> bytes) {
    static constexpr std::string_view kData = "data";
    const auto found = std::search(bytes.begin(), bytes.end(), kData.begin(), kData.end(),
                                   [](uint8_t a, char b) { return a == static_cast<uint8_t>(b); });
    const size_t at = static_cast<size_t>(found - bytes.begin());
    // The head takes 4 + 8 + 4 = 16 bytes. Exactly 16 left is accepted and means a clip without
    // samples.
    if (found == bytes.end() || bytes.size() - at < 16)
        return std::nullopt;
    return at + 16;
}

} // namespace media
