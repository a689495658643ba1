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
#include <cmath>

namespace {

void writePacketBigEndian(uint8_t* at, uint32_t value) {
    at[0] = static_cast<uint8_t>(value >> 24);
    at[1] = static_cast<uint8_t>(value >> 16);
    at[2] = static_cast<uint8_t>(value >> 8);
    at[3] = static_cast<uint8_t>(value);
}

// The header written where it goes: `packet` is empty with room reserved.
void putPacketHeader(base::Data& packet, int32_t cmd, int32_t sequence, bool encrypted) {
    packet.resize(ZQCMsgDecodeAndEncode::kHeaderLength);
    uint8_t* const at = packet.data();
    at[0] = encrypted ? ZQCMsgDecodeAndEncode::kEncryptedFlag : 0;
    writePacketBigEndian(at + 1, static_cast<uint32_t>(cmd));
    writePacketBigEndian(at + 5, static_cast<uint32_t>(sequence));
}

// The decrypted body of a compressed packet lives only until it is inflated,
// so each thread decrypts into a buffer of its own that packets reuse. One
// grown past this is given back after its packet.
constexpr size_t kKeptCompressedBodyCapacity = size_t{256} << 10;

base::Data& compressedBodyBuffer() {
    thread_local base::Data buffer;
    return buffer;
}

void giveBackIfLarge(base::Data& buffer) {
    if (buffer.capacity() > kKeptCompressedBodyCapacity)
        base::Data().swap(buffer);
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

// "%lf" text of seconds: fixed, six decimals. Elapsed times are small, so
// whole microseconds in integer arithmetic serve; the rest goes to to_chars.
std::string packetSeconds(double value) {
    char text[64];
    if (std::isfinite(value) && std::fabs(value) < 1e12) {
        const long long micros = std::llround(std::fabs(value) * 1e6);
        char* end = text + sizeof text;
        char* at = end;
        long long rest = micros;
        for (int digit = 0; digit < 6; ++digit, rest /= 10)
            *--at = static_cast<char>('0' + rest % 10);
        *--at = '.';
        do {
            *--at = static_cast<char>('0' + rest % 10);
            rest /= 10;
        } while (rest > 0);
        if (std::signbit(value))
            *--at = '-';
        return std::string(at, end);
    }
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
    return written.ec == std::errc() ? std::string(text, written.ptr) : std::string("0.000000");
}

} // namespace

base::Data ZQCMsgDecodeAndEncode::createHeaderDataWithCMD(int32_t cmd, int32_t squenceID, bool isEncry) {
    base::Data header;
    header.reserve(kHeaderLength);
    putPacketHeader(header, cmd, squenceID, isEncry);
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

std::optional<base::Data> ZQCMsgDecodeAndEncode::framePacket(int32_t cmd, int32_t squenceID,
                                                              const std::optional<base::Data>& body) {
    const bool encrypt = ZQCMsgSecretManager::sharedInstance()->needEncrypt(static_cast<uint32_t>(cmd));
    base::Data packet;
    // Room for the body and a block of padding, so the cipher writes in place.
    packet.reserve(kHeaderLength + (body ? body->size() + 16 : 0));
    putPacketHeader(packet, cmd, squenceID, encrypt);
    if (!body)
        return packet;
    if (!encrypt) {
        packet.insert(packet.end(), body->begin(), body->end());
        return packet;
    }
    auto cipher = ZQCMsgCipher::current();
    if (!cipher || !cipher->encryptPacketBody(*body, packet))
        return std::nullopt;
    return packet;
}

std::optional<base::Data> ZQCMsgDecodeAndEncode::encodeMsg(const std::shared_ptr<base::Dictionary>& dic,
                                                           const std::shared_ptr<base::Dictionary>& headerDic) {
    if (!dic)
        return std::nullopt;
    const uint32_t cmd = packetHeaderField(headerDic, "cmd");
    const uint32_t sequence = packetHeaderField(headerDic, "sequence");
    return framePacket(static_cast<int32_t>(cmd), static_cast<int32_t>(sequence),
                       encodeMsg(dic, static_cast<int32_t>(cmd)));
}

std::optional<ZQCMsgDecodeAndEncode::OpenedPacket>
ZQCMsgDecodeAndEncode::openPacket(std::span<const uint8_t> packet) {
    // Built where the caller receives it: a small packet takes less time to
    // open than a copy of the answer through the stack would.
    std::optional<OpenedPacket> opened;
    if (packet.size() < kHeaderLength)
        return opened;
    opened.emplace();
    const Header& header = opened->header;
    fillHeader(packet, opened->header);
    opened->body = packet.subspan(kHeaderLength);
    if (opened->body.empty())
        return opened;
    if (header.encrypted) {
        auto cipher = ZQCMsgCipher::current();
        base::Data& plain = header.compressed ? compressedBodyBuffer() : opened->storage.emplace();
        plain.clear();
        const bool decrypted = cipher && cipher->decryptPacketBody(opened->body, plain);
        if (!decrypted) {
            if (header.compressed)
                giveBackIfLarge(plain);
            opened.reset();
            return opened;
        }
        opened->body = plain;
    }
    // The clock is read only around work that happens: an uncompressed body
    // takes no time to decompress.
    if (header.compressed) {
        auto& clock = base::Clock::current();
        const double inflateStart = clock.absoluteTime();
        auto inflated = decompressZipWithData(opened->body, true);
        if (header.encrypted)
            giveBackIfLarge(compressedBodyBuffer());
        if (!inflated) {
            opened.reset();
            return opened;
        }
        opened->storage = std::move(inflated);
        opened->body = *opened->storage;
        opened->decompressSeconds = clock.absoluteTime() - inflateStart;
    }
    return opened;
}

std::shared_ptr<base::Dictionary> ZQCMsgDecodeAndEncode::decodeMsg(std::span<const uint8_t> packet) {
    const auto opened = openPacket(packet);
    if (!opened)
        return nullptr;
    const Header& header = opened->header;
    auto cmdText = std::to_string(static_cast<int32_t>(header.cmd));
    auto sequenceText = std::to_string(static_cast<int32_t>(header.sequence));
    if (opened->body.empty())
        return base::Dictionary::create({{"cmd", std::move(cmdText)}, {"sequencdID", std::move(sequenceText)}});

    auto& clock = base::Clock::current();
    const double parseStart = clock.absoluteTime();
    // The transform's dictionary is made for this packet alone, so it is
    // the mutable copy the answer is built in.
    auto result = decodeDataWith(opened->body, static_cast<int32_t>(header.cmd));
    if (!result || !result->isMutable())
        result = result ? result->copy() : base::Dictionary::create();
    result->reserve(result->count() + 4);
    if (auto item = result->lookup("data").objectAs<ZQCIMBaseMessageItem>()) {
        item->messageType = static_cast<int32_t>(header.cmd);
        item->sequence = static_cast<int32_t>(header.sequence);
    }
    result->set("cmd", std::move(cmdText));
    result->set("sequencdID", std::move(sequenceText));
    result->set("decompressTime", packetSeconds(opened->decompressSeconds));
    result->set("parserTime", packetSeconds(clock.absoluteTime() - parseStart));
    return result;
}
