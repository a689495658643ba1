#include "platform/net/PingPacket.h"

#include <algorithm>

namespace net {

namespace {

constexpr uint8_t kIcmpProtocol = 1;
constexpr size_t kMinIpHeaderSize = 20;

uint16_t readBigEndian16(std::span<const uint8_t> bytes, size_t offset) {
    return static_cast<uint16_t>(bytes[offset] << 8 | bytes[offset + 1]);
}

void writeBigEndian16(std::vector<uint8_t>& bytes, size_t offset, uint16_t value) {
    bytes[offset] = static_cast<uint8_t>(value >> 8);
    bytes[offset + 1] = static_cast<uint8_t>(value);
}

} // namespace

std::vector<uint8_t> PingPacket::echoRequest(uint16_t identifier, uint16_t sequence, std::span<const uint8_t> payload) {
    // The header, then the payload, in a packet made at its final size.
    std::vector<uint8_t> packet(kHeaderSize + payload.size());
    packet[0] = kEchoRequest;
    writeBigEndian16(packet, 4, identifier);
    writeBigEndian16(packet, 6, sequence);
    std::copy(payload.begin(), payload.end(), packet.begin() + kHeaderSize);
    writeBigEndian16(packet, 2, checksum(packet));
    return packet;
}

bool PingPacket::isEchoReply(std::span<const uint8_t> packet, bool withIpHeader, std::optional<uint16_t> identifier,
                             uint16_t sequence, std::span<const uint8_t> payload) {
    if (withIpHeader) {
        if (packet.size() < kMinIpHeaderSize || packet[0] >> 4 != 4 || packet[9] != kIcmpProtocol)
            return false;
        size_t headerSize = (packet[0] & 0x0f) * 4u;
        if (headerSize < kMinIpHeaderSize || headerSize > packet.size())
            return false;
        packet = packet.subspan(headerSize);
    }
    if (packet.size() != kHeaderSize + payload.size())
        return false;
    if (packet[0] != kEchoReply || packet[1] != 0 || checksum(packet) != 0)
        return false;
    if (identifier && readBigEndian16(packet, 4) != *identifier)
        return false;
    if (readBigEndian16(packet, 6) != sequence)
        return false;
    return std::equal(payload.begin(), payload.end(), packet.begin() + kHeaderSize);
}

uint16_t PingPacket::checksum(std::span<const uint8_t> bytes) {
    uint32_t sum = 0;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        sum += readBigEndian16(bytes, i);
    if (bytes.size() % 2)
        sum += static_cast<uint32_t>(bytes.back()) << 8;
    while (sum >> 16)
        sum = (sum & 0xffff) + (sum >> 16);
    return static_cast<uint16_t>(~sum);
}

} // namespace net
