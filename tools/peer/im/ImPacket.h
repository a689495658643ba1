#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace peer {

// One IM packet: a 9-byte header (flags; command and sequence, both
// big-endian 32-bit) and the body.
struct ImPacket {
    static constexpr size_t kHeaderSize = 9;
    static constexpr uint8_t kEncrypted = 0x80;
    static constexpr uint8_t kCompressed = 0x40;

    uint8_t flags = 0;
    uint32_t cmd = 0;
    uint32_t sequence = 0;
    std::string body;

    // Nothing for fewer than 9 bytes.
    static std::optional<ImPacket> parse(std::string_view bytes);
    std::string bytes() const;
};

} // namespace peer
