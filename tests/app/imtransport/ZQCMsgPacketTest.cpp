// The IM packet: header bytes, each flag, bare headers, short packets, the
// session-key cipher and the bound on inflated bodies.
#include "IMTestSupport.h"

#include "app/items/ZQCIMChatResultItems.h"
#include "app/items/ZQCIMErrorItem.h"
#include "app/wire/ZQCMsgSecretManager.h"

#include "platform/base/Clock.h"
#include "platform/base/Digest.h"

#include "support/TestValues.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

using imtest::kPeerAnswer;
using imtest::kPeerCommand;

class ZQCMsgPacketTest : public ::testing::Test {
protected:
    void SetUp() override { imtest::installTestCipher(); }
    void TearDown() override { imtest::removeTestCipher(); }

    static std::string hex(std::span<const uint8_t> bytes) { return base::hexText(bytes); }
};

TEST_F(ZQCMsgPacketTest, RequestsCarryTheHeaderAndAreEncryptedUnlessSentInTheClear) {
    // The online request travels in the clear: it carries the session key.
    auto online = zqtest::dict({{"cuid", "C0FFEE"}, {"data", zqtest::dict({{"device", "{\"os\":\"linux\"}"}})}});
    auto packet = ZQCMsgDecodeAndEncode::encodeMsg(online, zqtest::dict({{"cmd", "1001"}, {"sequence", "1"}}));
    ASSERT_TRUE(packet);
    const auto body = ZQCMsgDecodeAndEncode::encodeMsg(online, 1001);
    ASSERT_TRUE(body);
    EXPECT_EQ(hex(std::span(*packet).first(9)), "00000003e900000001");
    EXPECT_EQ(hex(std::span(*packet).subspan(9)), hex(*body));

    // A pull is encrypted: flags 80, then the cipher text of its body.
    auto pull = zqtest::dict({{"cuid", "C0FFEE"}, {"data", zqtest::dict({{"pushTimes", "12"}})}});
    packet = ZQCMsgDecodeAndEncode::encodeMsg(pull, zqtest::dict({{"cmd", "202003"}, {"sequence", "258"}}));
    ASSERT_TRUE(packet);
    EXPECT_EQ(hex(std::span(*packet).first(9)), "8000031513"
                                                "00000102");
    const auto opened = ZQCAESModel::sharedInstance()->AESCryptoDecryptWithCipher(std::span(*packet).subspan(9));
    ASSERT_TRUE(opened);
    EXPECT_EQ(hex(*opened), hex(ZQCMsgDecodeAndEncode::encodeMsg(pull, 202003).value()));

    // Sequence numbers use the whole unsigned range.
    packet = ZQCMsgDecodeAndEncode::encodeMsg(pull, zqtest::dict({{"cmd", "202003"}, {"sequence", "4294967295"}}));
    ASSERT_TRUE(packet);
    EXPECT_EQ(hex(std::span(*packet).subspan(5, 4)), "ffffffff");

    // A command without transform is its bare header; no request, no packet.
    packet = ZQCMsgDecodeAndEncode::encodeMsg(zqtest::dict({}), zqtest::dict({{"cmd", "1003"}, {"sequence", "7"}}));
    ASSERT_TRUE(packet);
    EXPECT_EQ(hex(*packet), "80000003eb00000007");
    EXPECT_FALSE(ZQCMsgDecodeAndEncode::encodeMsg(nullptr, zqtest::dict({{"cmd", "1003"}})));

    // An empty body is still a body: encrypted, it is one block of padding.
    packet = ZQCMsgDecodeAndEncode::framePacket(205001, 3, base::Data{});
    ASSERT_TRUE(packet);
    ASSERT_EQ(packet->size(), 9u + 16u);
    const auto empty = ZQCAESModel::sharedInstance()->AESCryptoDecryptWithCipher(std::span(*packet).subspan(9));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());

    EXPECT_FALSE(ZQCMsgSecretManager::sharedInstance()->needEncrypt(302002));
    EXPECT_TRUE(ZQCMsgSecretManager::sharedInstance()->needEncrypt(205001));
}

TEST_F(ZQCMsgPacketTest, WithoutAKeyAnEncryptedRequestHasNoPacket) {
    ZQCAESModel::sharedInstance()->resetForTesting();
    auto pull = zqtest::dict({{"data", zqtest::dict({{"pushTimes", "12"}})}});
    EXPECT_FALSE(ZQCMsgDecodeAndEncode::encodeMsg(pull, zqtest::dict({{"cmd", "202003"}, {"sequence", "1"}})));
    ZQCMsgCipher::install(nullptr);
    EXPECT_FALSE(ZQCMsgDecodeAndEncode::encodeMsg(pull, zqtest::dict({{"cmd", "202003"}, {"sequence", "1"}})));
}

TEST_F(ZQCMsgPacketTest, AnswersDecodeUnderEachFlag) {
    struct Case {
        const char* name;
        bool encrypt;
        bool compress;
    };
    for (const Case& c : {Case{"clear", false, false}, Case{"0x80 encrypted", true, false},
                          Case{"0x40 compressed", false, true}, Case{"0xC0 compressed then encrypted", true, true}}) {
        SCOPED_TRACE(c.name);
        const auto packet = imtest::serverPacket(205004, 77, kPeerAnswer, c.encrypt, c.compress);
        const auto decoded = ZQCMsgDecodeAndEncode::decodeMsg(packet);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->get("cmd").stringOr(), "205004");
        EXPECT_EQ(decoded->get("sequencdID").stringOr(), "77");
        const base::Value data = decoded->get("data");
        auto item = data.objectAs<ZQCIMGetPeerInfoIDL>();
        ASSERT_TRUE(item);
        EXPECT_EQ(item->isAllowed, "1");
        EXPECT_EQ(item->messageType, 205004);
        EXPECT_EQ(item->sequence, 77);
        EXPECT_TRUE(decoded->lookup("decompressTime").string());
        EXPECT_TRUE(decoded->lookup("parserTime").string());
    }
}

// A clock that moves by a fixed step at every reading.
class SteppingClock final : public base::Clock {
public:
    explicit SteppingClock(double step) : step_(step) {}
    double absoluteTime() const override { return now_ += step_; }
    double uptime() const override { return now_; }

private:
    double step_;
    mutable double now_ = 1000;
};

TEST_F(ZQCMsgPacketTest, TimingsAreSecondsInSixDecimalsAndNoneForAnUncompressedBody) {
    struct Case {
        double step;
        bool compress;
        const char* decompress;
        const char* parse;
    };
    for (const Case& c : {Case{1.25, true, "1.250000", "1.250000"}, Case{0.000042, true, "0.000042", "0.000042"},
                          Case{3600.5, false, "0.000000", "3600.500000"}}) {
        SCOPED_TRACE(c.parse);
        base::Clock::setCurrent(std::make_shared<SteppingClock>(c.step));
        const auto decoded =
            ZQCMsgDecodeAndEncode::decodeMsg(imtest::serverPacket(205004, 5, kPeerAnswer, true, c.compress));
        base::Clock::setCurrent(nullptr);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->get("decompressTime").stringOr(), c.decompress);
        EXPECT_EQ(decoded->get("parserTime").stringOr(), c.parse);
    }
}

TEST_F(ZQCMsgPacketTest, BareHeadersShortPacketsAndDamagedBodies) {
    // A heartbeat answer: the header alone.
    auto decoded = ZQCMsgDecodeAndEncode::decodeMsg(zqtest::bytes(zqtest::bytesFromHex("80 00 00 03 eb 00 00 00 09")));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->count(), 2u);
    EXPECT_EQ(decoded->get("cmd").stringOr(), "1003");
    EXPECT_EQ(decoded->get("sequencdID").stringOr(), "9");
    // The low bits of the flags byte are ignored.
    decoded = ZQCMsgDecodeAndEncode::decodeMsg(zqtest::bytes(zqtest::bytesFromHex("3f 00 00 03 eb ff ff ff ff")));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->get("sequencdID").stringOr(), "-1");

    EXPECT_FALSE(ZQCMsgDecodeAndEncode::decodeMsg(zqtest::bytes(zqtest::bytesFromHex("80 00 00 03 eb 00 00 00"))));
    EXPECT_FALSE(ZQCMsgDecodeAndEncode::decodeMsg({}));
    // Cipher text of a wrong length, and a compressed body that is no stream.
    auto packet = imtest::serverPacket(205004, 1, kPeerAnswer, false);
    packet[0] = ZQCMsgDecodeAndEncode::kEncryptedFlag;
    EXPECT_FALSE(ZQCMsgDecodeAndEncode::decodeMsg(packet));
    packet[0] = ZQCMsgDecodeAndEncode::kCompressedFlag;
    EXPECT_FALSE(ZQCMsgDecodeAndEncode::decodeMsg(packet));
    // A body the transform cannot read leaves neither data nor error.
    decoded = ZQCMsgDecodeAndEncode::decodeMsg(imtest::serverPacket(205004, 1, "\xff\xff\xff", true));
    ASSERT_TRUE(decoded);
    EXPECT_FALSE(decoded->contains("data"));
    EXPECT_FALSE(decoded->contains("error"));
    // Answers carry their error record.
    decoded = ZQCMsgDecodeAndEncode::decodeMsg(imtest::serverPacket(205004, 1, imtest::errorAnswer(110004), true));
    ASSERT_TRUE(decoded);
    const base::Value error = decoded->get("error");
    ASSERT_TRUE(error.objectAs<ZQCIMErrorItem>());
    EXPECT_EQ(error.objectAs<ZQCIMErrorItem>()->errorNum, "110004");
}

TEST_F(ZQCMsgPacketTest, ABodyThatInflatesBeyondTheBoundReadsAsNothing) {
    // 17 MiB of zeros compress to a few KB; the packet reads as nothing.
    const std::string bomb(ZQCMsgDecodeAndEncode::kMaxInflatedBodyLength + (size_t{1} << 20), '\0');
    EXPECT_FALSE(ZQCMsgDecodeAndEncode::decodeMsg(imtest::serverPacket(205004, 1, bomb, true, true)));
    // The same form just within the bound still reads.
    std::string fits = kPeerAnswer;
    fits.append(4096, '\0');
    EXPECT_TRUE(ZQCMsgDecodeAndEncode::decompressZipWithData(base::gzipCompress(zqtest::bytes(fits)).value(), true));
    const auto body = zqtest::bytes("plain");
    EXPECT_EQ(ZQCMsgDecodeAndEncode::decompressZipWithData(body, false), body);
}

// A compressed packet's cipher text is opened into a buffer its thread
// reuses: packets opened on several threads at once each read their own
// body, and one grown past what a thread keeps leaves the next one intact.
TEST_F(ZQCMsgPacketTest, CompressedPacketsOpenedOnSeveralThreadsEachReadTheirOwnBody) {
    // Bytes that hardly compress, so the largest stream is well past 256 KiB.
    auto noise = [](size_t length, uint32_t seed) {
        std::string bytes(length, '\0');
        for (char& byte : bytes) {
            seed = seed * 1664525u + 1013904223u;
            byte = static_cast<char>(seed >> 24);
        }
        return bytes;
    };
    const std::vector<std::string> bodies = {kPeerAnswer, noise(50, 1), noise(2048, 2), noise(300 << 10, 3)};
    std::vector<base::Data> packets;
    for (size_t i = 0; i < bodies.size(); ++i)
        packets.push_back(imtest::serverPacket(205004, static_cast<uint32_t>(i), bodies[i], true, true));

    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (size_t t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (size_t round = 0; round < 40; ++round) {
                const size_t which = (t + round) % packets.size();
                const auto opened = ZQCMsgDecodeAndEncode::openPacket(packets[which]);
                if (!opened || opened->header.sequence != which || zqtest::text(opened->body) != bodies[which])
                    ++wrong;
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

} // namespace
