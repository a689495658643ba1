// The packet half of ZQCMsgDecodeAndEncode: header, cipher and compression
// around the command's protobuf body.
#include "app/wire/ZQCMsgCipher.h"
#include "app/wire/ZQCMsgDecodeAndEncode.h"
#include "app/wire/ZQCMsgSecretManager.h"

#include "app/items/ZQCIMBaseMessageItem.h"

#include "platform/base/Clock.h"
#include "platform/base/Compression.h"
#include "platform/base/StringNumbers.h"

#include <charconv>

namespace {

void putPacketBigEndian(base::Data& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

uint32_t readPacketBigEndian(std::span<const uint8_t> bytes) {
    return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | bytes[3];
}

// A header text read as the 32 bits the field holds: sequence numbers run
// through the whole unsigned range, so the text is read wide and cut.
uint32_t packetHeaderField(const std::shared_ptr<base::Dictionary>& header, std::string_view key) {
    if (!header)
        return 0;
    const base::Value value = header->get(key);
    if (const auto* text = value.string())
        return static_cast<uint32_t>(base::longLongValue(*text));
    return static_cast<uint32_t>(value.int64Value());
}

// "%lf" text of seconds: fixed, six decimals.
std::string packetSeconds(double value) {
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
    return written.ec == std::errc() ? std::string(text, written.ptr) : std::string("0.000000");
}

} // namespace

base::Data ZQCMsgDecodeAndEncode::createHeaderDataWithCMD(int32_t cmd, int32_t squenceID, bool isEncry) {
    base::Data header;
    header.reserve(kHeaderLength);
    header.push_back(isEncry ? kEncryptedFlag : 0);
    putPacketBigEndian(header, static_cast<uint32_t>(cmd));
    putPacketBigEndian(header, static_cast<uint32_t>(squenceID));
    return header;
}

std::optional<ZQCMsgDecodeAndEncode::Header> ZQCMsgDecodeAndEncode::readHeader(std::span<const uint8_t> packet) {
    if (packet.size() < kHeaderLength)
        return std::nullopt;
    Header header;
    header.encrypted = (packet[0] & kEncryptedFlag) != 0;
    header.compressed = (packet[0] & kCompressedFlag) != 0;
    header.cmd = readPacketBigEndian(packet.subspan(1, 4));
    header.sequence = readPacketBigEndian(packet.subspan(5, 4));
    return header;
}

std::span<const uint8_t> ZQCMsgDecodeAndEncode::getTaskDataNOHeaderWithData(std::span<const uint8_t> packet) {
    if (packet.size() < kHeaderLength)
        return {};
    return packet.subspan(kHeaderLength);
}

std::optional<base::Data> ZQCMsgDecodeAndEncode::decompressZipWithData(std::span<const uint8_t> body, bool compressed) {
    if (!compressed)
        return base::Data(body.begin(), body.end());
    auto inflated = base::decompressGzipOrLengthPrefixed(body, kMaxInflatedBodyLength);
    if (!inflated)
        return std::nullopt;
    return std::move(inflated.value());
}

std::optional<base::Data> ZQCMsgDecodeAndEncode::encodeMsg(const std::shared_ptr<base::Dictionary>& dic,
                                                           const std::shared_ptr<base::Dictionary>& headerDic) {
    if (!dic)
        return std::nullopt;
    const uint32_t cmd = packetHeaderField(headerDic, "cmd");
    const uint32_t sequence = packetHeaderField(headerDic, "sequence");
    const bool encrypt = ZQCMsgSecretManager::sharedInstance()->needEncrypt(cmd);
    base::Data packet = createHeaderDataWithCMD(static_cast<int32_t>(cmd), static_cast<int32_t>(sequence), encrypt);
    auto body = encodeMsg(dic, static_cast<int32_t>(cmd));
    if (!body)
        return packet;
    if (encrypt) {
        auto cipher = ZQCMsgCipher::current();
        auto sealed = cipher ? cipher->encryptPacketBody(*body) : std::nullopt;
        if (!sealed)
            return std::nullopt;
        body = std::move(sealed);
    }
    packet.insert(packet.end(), body->begin(), body->end());
    return packet;
}

std::shared_ptr<base::Dictionary> ZQCMsgDecodeAndEncode::decodeMsg(std::span<const uint8_t> packet) {
    const auto header = readHeader(packet);
    if (!header)
        return nullptr;
    const auto cmdText = std::to_string(static_cast<int32_t>(header->cmd));
    const auto sequenceText = std::to_string(static_cast<int32_t>(header->sequence));
    auto body = getTaskDataNOHeaderWithData(packet);
    if (body.empty())
        return base::Dictionary::create({{"cmd", cmdText}, {"sequencdID", sequenceText}});

    std::optional<base::Data> opened;
    if (header->encrypted) {
        auto cipher = ZQCMsgCipher::current();
        opened = cipher ? cipher->decryptPacketBody(body) : std::nullopt;
        if (!opened)
            return nullptr;
        body = *opened;
    }
    auto& clock = base::Clock::current();
    const double inflateStart = clock.absoluteTime();
    std::optional<base::Data> inflated;
    if (header->compressed) {
        inflated = decompressZipWithData(body, true);
        if (!inflated)
            return nullptr;
        body = *inflated;
    }
    const double inflateEnd = clock.absoluteTime();

    auto decoded = decodeDataWith(body, static_cast<int32_t>(header->cmd));
    auto result = base::Dictionary::create();
    result->reserve((decoded ? decoded->count() : 0) + 4);
    if (decoded) {
        for (const auto& [key, value] : *decoded)
            result->set(key, value);
    }
    const base::Value data = result->get("data");
    if (auto item = data.objectAs<ZQCIMBaseMessageItem>()) {
        item->messageType = static_cast<int32_t>(header->cmd);
        item->sequence = static_cast<int32_t>(header->sequence);
    }
    result->set("cmd", cmdText);
    result->set("sequencdID", sequenceText);
    result->set("decompressTime", packetSeconds(inflateEnd - inflateStart));
    result->set("parserTime", packetSeconds(clock.absoluteTime() - inflateEnd));
    return result;
}
