#pragma once

#include "platform/base/Value.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

// The protobuf side of a command call, and the packets of the long
// connection around it.
//
// A packet is a 9-byte header (flags, big-endian command, big-endian
// sequence) and the command's protobuf body: encrypted (flag 0x80) unless the
// command travels in the clear (ZQCMsgSecretManager), and from the server
// possibly compressed (flag 0x40, decrypted first). Stateless; callable from
// any thread.
class ZQCMsgDecodeAndEncode {
public:
    static constexpr size_t kHeaderLength = 9;
    static constexpr uint8_t kEncryptedFlag = 0x80;
    static constexpr uint8_t kCompressedFlag = 0x40;
    // A packet's body inflates to at most this many bytes; beyond it the
    // packet reads as nothing, so a small hostile packet cannot fill memory.
    static constexpr size_t kMaxInflatedBodyLength = size_t{16} << 20;

    // The serialised request message of {"data": request dictionary};
    // nothing when the command has no transform or the message cannot be
    // built.
    static std::optional<base::Data> encodeMsg(const std::shared_ptr<base::Dictionary>& dic, int32_t requestCMD);
    // {"data": result item, "error": error record}; nothing when the command
    // has no transform or the bytes do not parse.
    static std::shared_ptr<base::Dictionary> decodeDataWith(std::span<const uint8_t> data, int32_t requestCMD);

    // The packet of a request: `headerDic` holds "cmd" and "sequence" as
    // decimal texts. A command without a body is its bare header. Nothing
    // without a request or when the cipher fails.
    static std::optional<base::Data> encodeMsg(const std::shared_ptr<base::Dictionary>& dic,
                                               const std::shared_ptr<base::Dictionary>& headerDic);
    // "cmd", "sequencdID" (signed decimal texts), "data" and "error" (or
    // "multiMsg" and "pushTime" for a push), "decompressTime", "parserTime".
    // Nothing for a short packet or one that does not decrypt or inflate.
    static std::shared_ptr<base::Dictionary> decodeMsg(std::span<const uint8_t> packet);

    // The header and the body, encrypted unless the command travels in the
    // clear; the bare header without a body; nothing when the cipher fails.
    static std::optional<base::Data> framePacket(int32_t cmd, int32_t squenceID,
                                                 const std::optional<base::Data>& body);

    static base::Data createHeaderDataWithCMD(int32_t cmd, int32_t squenceID, bool isEncry);
    struct Header {
        bool compressed = false;
        bool encrypted = false;
        uint32_t cmd = 0;
        uint32_t sequence = 0;
    };
    // The header's fields; nothing for a short packet.
    static std::optional<Header> readHeader(std::span<const uint8_t> packet) {
        if (packet.size() < kHeaderLength)
            return std::nullopt;
        Header header;
        fillHeader(packet, header);
        return header;
    }
    static std::span<const uint8_t> getTaskDataNOHeaderWithData(std::span<const uint8_t> packet);
    // The inflated body when `compressed`, else the body itself; nothing
    // when it does not inflate within the bound.
    static std::optional<base::Data> decompressZipWithData(std::span<const uint8_t> body, bool compressed);

    // A packet's framing, cipher and compression undone: its header and the
    // plain body, which points into the packet or into `storage`.
    struct OpenedPacket {
        Header header;
        std::span<const uint8_t> body;
        std::optional<base::Data> storage;
        double decompressSeconds = 0;
    };
    // Nothing for a short packet or one that does not decrypt or inflate.
    static std::optional<OpenedPacket> openPacket(std::span<const uint8_t> packet);

    ZQCMsgDecodeAndEncode() = delete;

private:
    // The fields of a packet at least a header long, written where they go:
    // a header assembled on the stack and copied costs a small packet more
    // than its opening.
    static void fillHeader(std::span<const uint8_t> packet, Header& header) {
        const auto word = [&](size_t at) {
            return (uint32_t{packet[at]} << 24) | (uint32_t{packet[at + 1]} << 16) | (uint32_t{packet[at + 2]} << 8) |
                   packet[at + 3];
        };
        header.compressed = (packet[0] & kCompressedFlag) != 0;
        header.encrypted = (packet[0] & kEncryptedFlag) != 0;
        header.cmd = word(1);
        header.sequence = word(5);
    }
};
