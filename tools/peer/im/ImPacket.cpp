/*
 * Converts an IM packet between its wire bytes and its fields: `parse` and `bytes` mirror each
 * other, and the body passes through unchanged whatever the flags say.
 */
#include "peer/im/ImPacket.h"

namespace peer {

namespace {

// Checks no bounds, so the caller must guarantee four bytes from `at`; the cast to uint8_t keeps
// bytes above 0x7F from sign-extending into the higher ones.
uint32_t readBigEndian(std::string_view bytes, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

void appendBigEndian(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

} // namespace

std::optional<ImPacket> ImPacket::parse(std::string_view bytes) {
    if (bytes.size() < kHeaderSize)
        return std::nullopt;
    ImPacket packet;
    packet.flags = static_cast<uint8_t>(bytes[0]);
    packet.cmd = readBigEndian(bytes, 1);
    packet.sequence = readBigEndian(bytes, 5);
    packet.body = std::string(bytes.substr(kHeaderSize));
    return packet;
}

std::string ImPacket::bytes() const {
    std::string out;
    out.reserve(kHeaderSize + body.size());
    out.push_back(static_cast<char>(flags));
    appendBigEndian(out, cmd);
    appendBigEndian(out, sequence);
    out += body;
    return out;
}

} // namespace peer
