// The IM packet codec: a server packet's header, decryption (AES-256-ECB
// under the session key) and inflate (gzip) on bodies of 50 B, 2 KB and
// 64 KB, beside the same work done with raw OpenSSL and zlib calls on the
// same bytes; the same packets read whole into the answer dictionary; the
// client's encryption of a request body beside raw OpenSSL; and a pull
// answer of 10 groups × 50 messages from packet bytes to result items. Each
// row first checks that both of its sides make the same bytes.
#include "app/imtransport/ZQCAESModel.h"
#include "app/imtransport/ZQCRandomChainGenerate.h"
#include "app/items/ZQCGroupMsgIDL.h"
#include "app/items/ZQCItemRegistry.h"
#include "app/settings/ZQCServerConfig.h"
#include "app/wire/ZQCIDLBaseTransform.h"
#include "app/wire/ZQCIDLTransformFactory.h"
#include "app/wire/ZQCMsgCipher.h"
#include "app/wire/ZQCMsgDecodeAndEncode.h"
#include "app/wire/ZQCWireSchema.h"

#include "platform/base/Compression.h"

#include <benchmark/benchmark.h>

#include <google/protobuf/message.h>
#include <google/protobuf/text_format.h>
#include <openssl/evp.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

namespace {

// The hex form of the eight salt bytes 1 to 8 that Keys passes to OpenSSL; the two have to change
// together.
constexpr const char* kSalt = "0102030405060708";
// Ten characters long, a length that the key derivation in Keys states as a number.
constexpr const char* kSessionKey = "AbCdEfGhIj";
// A command without transform: the codec's own work alone.
constexpr uint32_t kBareCommand = 999999;

// Text-like bytes that compress about as chat and page bodies do.
base::Data body(size_t size) {
    // The bytes depend on the size alone, so two calls with one size give equal data, which the
    // raw benchmarks' checks rely on. The XOR value grows by one every 97 bytes: bytes 0 to 96 are
    // taken from the words unchanged, bytes 97 to 193 are XORed with 1.
    base::Data bytes;
    bytes.reserve(size);
    const std::string words = "周末的徒步路线分享 hello world 12345 groupId msgList content ";
    for (size_t i = 0; bytes.size() < size; ++i)
        bytes.push_back(static_cast<uint8_t>(words[(i * 7) % words.size()] ^ static_cast<char>(i / 97)));
    return bytes;
}

// Sets up both sides with one key. The codec gets the salt through the server configuration, the
// session key and its installed cipher; the raw side derives its own 32-byte key from the same two
// inputs.
struct Keys {
    unsigned char key[32];

    Keys() {
        ZQCServerConfig::setCurrent(base::Value(base::Dictionary::create({{ZQCAESModel::kSaltSettingKey, kSalt}})));
        ZQCRandomChainGenerate::sharedInstance()->useKeyForTesting(kSessionKey);
        ZQCMsgCipher::install(ZQCAESModel::sharedInstance());
        const unsigned char salt[] = {1, 2, 3, 4, 5, 6, 7, 8};
        // PBKDF2 with HMAC-SHA1 and 5 rounds, filling the 32 bytes AES-256 needs. These parameters
        // have to agree with the codec's own derivation, otherwise the comparisons between codec
        // and raw calls fail.
        if (PKCS5_PBKDF2_HMAC_SHA1(kSessionKey, 10, salt, sizeof salt, 5, sizeof key, key) != 1)
            std::abort();
    }
};

// The first call also installs the codec's cipher, which is why each benchmark calls this before
// it builds or opens a packet.
const Keys& keys() {
    static const Keys instance;
    return instance;
}

// Builds a packet in the order the reader undoes: the body is compressed first, then encrypted,
// and the header goes in front unencrypted. Compressing after encryption would gain nothing, as
// encrypted bytes hardly shrink.
base::Data packetOf(uint32_t cmd, const base::Data& plain, bool compress) {
    base::Data payload = compress ? base::gzipCompress(plain).value() : plain;
    payload = ZQCAESModel::sharedInstance()->AESCryptoEncryptWithPlain(payload).value();
    base::Data packet = ZQCMsgDecodeAndEncode::createHeaderDataWithCMD(static_cast<int32_t>(cmd), 7, true);
    // Tells the reader to inflate after decryption; without this flag the body would be taken as
    // it comes out of the cipher.
    if (compress)
        packet[0] |= ZQCMsgDecodeAndEncode::kCompressedFlag;
    packet.insert(packet.end(), payload.begin(), payload.end());
    return packet;
}

// Raw OpenSSL: one context keyed once, reset per packet as the cipher does.
struct RawCipher {
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    bool decrypt;
    explicit RawCipher(bool decrypting) : decrypt(decrypting) {
        // The key schedule is worked out here once, so the timed loops do not pay for it on each
        // packet.
        if (EVP_CipherInit_ex(context, EVP_aes_256_ecb(), nullptr, keys().key, nullptr, decrypt ? 0 : 1) != 1)
            std::abort();
    }
    ~RawCipher() { EVP_CIPHER_CTX_free(context); }
    base::Data run(const uint8_t* in, size_t size) {
        // Room for the padding and for the extra block OpenSSL may write. Encryption always adds 1
        // to 16 bytes: 50 become 64, and 2048 become 2064.
        base::Data out(size + 32);
        int written = 0;
        int last = 0;
        // With no cipher and no key given, the context keeps both and only drops the state of the
        // previous run.
        EVP_CipherInit_ex(context, nullptr, nullptr, nullptr, nullptr, decrypt ? 0 : 1);
        // Final handles the padding. Encrypting 50 bytes, Update writes 48 and Final 16;
        // decrypting those 64, Update holds back the last block and writes 48, and Final strips
        // the padding and writes the remaining 2.
        if (EVP_CipherUpdate(context, out.data(), &written, in, static_cast<int>(size)) != 1 ||
            EVP_CipherFinal_ex(context, out.data() + written, &last) != 1)
            std::abort();
        out.resize(static_cast<size_t>(written + last));
        return out;
    }
};

// The expected size is the capacity of the output and has to be at least the inflated length; the
// result is cut to what was really written.
base::Data rawInflate(const base::Data& gzip, size_t expected) {
    base::Data out(expected);
    z_stream stream{};
    // 15 selects the largest window, 32 KB, and the added 16 makes zlib expect a gzip wrapper
    // instead of its own.
    inflateInit2(&stream, 15 + 16);
    stream.next_in = const_cast<Bytef*>(gzip.data());
    stream.avail_in = static_cast<uInt>(gzip.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    // The whole stream has to come out in this one call. A buffer too small or damaged input ends
    // in another code and aborts.
    if (inflate(&stream, Z_FINISH) != Z_STREAM_END)
        std::abort();
    out.resize(stream.total_out);
    inflateEnd(&stream);
    return out;
}

// Both sides of a row must make the same bytes before either is timed: the
// codec's body against the raw calls' output.
bool sameBytes(benchmark::State& state, std::span<const uint8_t> codec, std::span<const uint8_t> raw) {
    // The form with both ends compares lengths as well, so a codec that opened nothing, and so
    // gave empty bytes, does not pass against a filled body.
    if (std::equal(codec.begin(), codec.end(), raw.begin(), raw.end()))
        return true;
    state.SkipWithError("the codec and the raw calls made different bytes");
    return false;
}

// What the raw calls make of a packet's body: decrypted and, for a
// compressed packet, inflated.
base::Data rawOpened(const base::Data& packet, size_t plainSize, bool compressed) {
    RawCipher cipher(true);
    // The first 9 bytes are the packet's header, which is not encrypted; the cipher starts right
    // after it.
    auto opened = cipher.run(packet.data() + 9, packet.size() - 9);
    // The 64 spare bytes keep the output buffer larger than the plain body, for example 114 bytes
    // for a body of 50.
    return compressed ? rawInflate(opened, plainSize + 64) : opened;
}

// The codec's body of a packet, or nothing.
base::Data codecOpened(const base::Data& packet) {
    auto opened = ZQCMsgDecodeAndEncode::openPacket(packet);
    return opened ? base::Data(opened->body.begin(), opened->body.end()) : base::Data();
}

// Each size becomes state.range(0), the length of the plain body before compression and
// encryption.
void decodeArgs(benchmark::internal::Benchmark* bench) {
    for (int size : {50, 2048, 65536})
        bench->Arg(size);
}

// The codec's own work on a packet: framing, cipher and compression.
void BM_CodecDecryptInflate(benchmark::State& state) {
    keys();
    // The packet is built before the loop, so compressing and encrypting it stay out of the
    // measured time.
    const auto packet = packetOf(kBareCommand, body(static_cast<size_t>(state.range(0))), true);
    if (!sameBytes(state, codecOpened(packet), rawOpened(packet, static_cast<size_t>(state.range(0)), true)))
        return;
    for (auto _ : state) {
        auto opened = ZQCMsgDecodeAndEncode::openPacket(packet);
        benchmark::DoNotOptimize(opened);
    }
    // Counts plain bytes, not packet bytes, so the rates with and without compression can be
    // compared.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_CodecDecryptInflate)->Apply(decodeArgs);

// The same and the answer dictionary the request queue reads.
void BM_DecodeMsgDecryptInflate(benchmark::State& state) {
    keys();
    const auto packet = packetOf(kBareCommand, body(static_cast<size_t>(state.range(0))), true);
    for (auto _ : state) {
        auto decoded = ZQCMsgDecodeAndEncode::decodeMsg(packet);
        benchmark::DoNotOptimize(decoded);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_DecodeMsgDecryptInflate)->Apply(decodeArgs);

void BM_RawDecryptInflate(benchmark::State& state) {
    keys();
    const size_t size = static_cast<size_t>(state.range(0));
    const auto packet = packetOf(kBareCommand, body(size), true);
    RawCipher cipher(true);
    // Checks the raw calls against the original body, so this row stands without the codec's
    // reading side.
    if (!sameBytes(state, rawOpened(packet, size, true), body(size)))
        return;
    for (auto _ : state) {
        auto opened = cipher.run(packet.data() + 9, packet.size() - 9);
        // Sets up and ends a zlib stream for each packet, so that cost is part of the measured
        // time.
        auto plain = rawInflate(opened, size + 64);
        benchmark::DoNotOptimize(plain);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_RawDecryptInflate)->Apply(decodeArgs);

void BM_CodecDecrypt(benchmark::State& state) {
    keys();
    // Without compression the flag stays clear, which leaves only framing and decryption to
    // measure.
    const auto packet = packetOf(kBareCommand, body(static_cast<size_t>(state.range(0))), false);
    if (!sameBytes(state, codecOpened(packet), rawOpened(packet, static_cast<size_t>(state.range(0)), false)))
        return;
    for (auto _ : state) {
        auto opened = ZQCMsgDecodeAndEncode::openPacket(packet);
        benchmark::DoNotOptimize(opened);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_CodecDecrypt)->Apply(decodeArgs);

void BM_DecodeMsgDecrypt(benchmark::State& state) {
    keys();
    const auto packet = packetOf(kBareCommand, body(static_cast<size_t>(state.range(0))), false);
    for (auto _ : state) {
        auto decoded = ZQCMsgDecodeAndEncode::decodeMsg(packet);
        benchmark::DoNotOptimize(decoded);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_DecodeMsgDecrypt)->Apply(decodeArgs);

void BM_RawDecrypt(benchmark::State& state) {
    keys();
    const auto packet = packetOf(kBareCommand, body(static_cast<size_t>(state.range(0))), false);
    RawCipher cipher(true);
    if (!sameBytes(state, rawOpened(packet, static_cast<size_t>(state.range(0)), false),
                   body(static_cast<size_t>(state.range(0)))))
        return;
    for (auto _ : state) {
        auto opened = cipher.run(packet.data() + 9, packet.size() - 9);
        benchmark::DoNotOptimize(opened);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_RawDecrypt)->Apply(decodeArgs);

// The request side: the header and the body's encryption.
void BM_CodecFrameEncrypt(benchmark::State& state) {
    keys();
    const std::optional<base::Data> plain = body(static_cast<size_t>(state.range(0)));
    {
        // The check has a block of its own, so its cipher and packet are released before timing
        // starts.
        RawCipher raw(false);
        const auto framed = ZQCMsgDecodeAndEncode::framePacket(205001, 7, plain);
        // The encrypted bytes can be compared directly because ECB uses no initialization vector:
        // the same key and body give the same output each time. Only the header is skipped, as the
        // raw side makes none.
        if (!framed || !sameBytes(state, std::span(*framed).subspan(ZQCMsgDecodeAndEncode::kHeaderLength),
                                  raw.run(plain->data(), plain->size())))
            return;
    }
    for (auto _ : state) {
        auto packet = ZQCMsgDecodeAndEncode::framePacket(205001, 7, plain);
        benchmark::DoNotOptimize(packet);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_CodecFrameEncrypt)->Apply(decodeArgs);

void BM_RawEncrypt(benchmark::State& state) {
    keys();
    const auto plain = body(static_cast<size_t>(state.range(0)));
    RawCipher cipher(false);
    {
        // A round trip through a second context proves the encryption. The timed cipher can be
        // used for it beforehand, since each run resets it.
        RawCipher decrypt(true);
        const auto sealed = cipher.run(plain.data(), plain.size());
        if (!sameBytes(state, decrypt.run(sealed.data(), sealed.size()), plain))
            return;
    }
    for (auto _ : state) {
        auto sealed = cipher.run(plain.data(), plain.size());
        benchmark::DoNotOptimize(sealed);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_RawEncrypt)->Apply(decodeArgs);

// 10 groups of 50 text messages with their senders, compressed and encrypted
// as the server sends a pull answer.
std::string pullAnswerText() {
    // Written in protobuf's text format, with field names that have to exist in the reply's
    // message type, or parsing fails and the benchmark aborts.
    std::string text = "data { allowEggs: 1 ";
    for (int group = 0; group < 10; ++group) {
        text += "groupMsg { groupInfo { groupId: " + std::to_string(100 + group) + " groupType: 1 } ";
        for (int m = 0; m < 50; ++m) {
            // Steps of 1,000 keep the ids of different groups apart: group 0 has 1 to 50, group 3
            // has 3001 to 3050. The senders, 3000 to 3049, are the same in every group.
            const std::string id = std::to_string(group * 1000 + m + 1);
            text += "msgList { msgId: " + id + " groupId: " + std::to_string(100 + group) +
                    " msgType: 1 userId: " + std::to_string(3000 + m) +
                    " content: \"今天的路线走下来大概四个小时 #(哈哈) " + id +
                    "\" createTime: 1700000000 recordId: " + id + " userInfo { userId: " + std::to_string(3000 + m) +
                    " userName: \"user_" + std::to_string(m) + "\" portrait: \"tb.1.p" + std::to_string(m) +
                    "\" sex: 1 userType: 0 } } ";
        }
        text += "} ";
    }
    return text + "}";
}

void BM_PullAnswerToItems(benchmark::State& state) {
    keys();
    // The item classes and transforms are registered before the transform is looked up and before
    // any packet is decoded into items.
    registerItemClasses();
    ZQCIDLTransformFactory::registerCommandTransforms();
    auto transform =
        std::dynamic_pointer_cast<ZQCIDLBaseTransform>(ZQCIDLTransformFactory::createIDLTransFormWith(202003));
    if (!transform)
        std::abort();
    // The message type comes from the transform's own reply descriptor, so the packet carries the
    // form that the decoder of this command expects.
    auto message = ZQCWireSchema::shared().newMessage(*transform->row().reply);
    if (!google::protobuf::TextFormat::ParseFromString(pullAnswerText(), message.get()))
        std::abort();
    std::string bytes;
    message->SerializeToString(&bytes);
    // Carries the same command number as the transform above, since decoding goes by the command
    // in the header.
    const auto packet = packetOf(202003, base::Data(bytes.begin(), bytes.end()), true);
    for (auto _ : state) {
        auto decoded = ZQCMsgDecodeAndEncode::decodeMsg(packet);
        // Asks for the typed item in every iteration, so a decode that yields only a plain
        // dictionary is reported as an error and not timed as a result.
        if (!decoded || !decoded->lookup("data").objectAs<ZQCGroupMsgIDL>())
            state.SkipWithError("the answer did not decode");
        benchmark::DoNotOptimize(decoded);
    }
    // The size of the serialized answer, beside the packet's size after compression, encryption
    // and the header.
    state.counters["answer_bytes"] = static_cast<double>(bytes.size());
    state.counters["packet_bytes"] = static_cast<double>(packet.size());
}
BENCHMARK(BM_PullAnswerToItems)->Unit(benchmark::kMicrosecond);

} // namespace
