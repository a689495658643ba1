/*
 * Checks that encoding and decoding a message for a command both go through the transform
 * registered under that command's number, and that a command without one yields nothing. The
 * single test runs in stages: calls before registration, calls with a small test transform, then
 * removal. The stages depend on that order, because a registration stays in place between calls
 * until it is removed.
 */
#include "app/wire/ZQCIDLTransform.h"
#include "app/wire/ZQCIDLTransformFactory.h"
#include "app/wire/ZQCMsgDecodeAndEncode.h"
#include "support/TestValues.h"

#include <gtest/gtest.h>

using zqtest::bytes;

namespace {

constexpr int32_t kCommand = 309999;

// Writes the request's "data"/"kw" text; reads a reply of "ok" or nothing.
class EchoTransform : public ZQCIDLTransform {
public:
    std::optional<base::Data> getProtoBufDataWithDic(const std::shared_ptr<base::Dictionary>& dic) override {
        // With an empty request data is null here, so kw stays an empty Value, its string() is
        // null as well, and the encode yields nothing.
        auto data = dic->lookup("data").dictionary();
        const auto kw = data ? data->get("kw") : base::Value();
        if (!kw.string())
            return std::nullopt;
        return base::Data(kw.string()->begin(), kw.string()->end());
    }
    std::shared_ptr<base::Dictionary> getMessageWithData(std::span<const uint8_t> data) override {
        if (std::string(data.begin(), data.end()) != "ok")
            return nullptr;
        return base::Dictionary::create(
            {{"data", "item"}, {"error", base::Dictionary::create({{"errorNum", "0"}, {"errorMsg", ""}})}});
    }
};

} // namespace

TEST(ZQCMsgDecodeAndEncode, CommandsGoThroughTheirTransform) {
    const auto request = base::Dictionary::create({{"data", base::Dictionary::create({{"kw", "天气"}})}});
    EXPECT_FALSE(ZQCMsgDecodeAndEncode::encodeMsg(request, kCommand));
    EXPECT_FALSE(ZQCMsgDecodeAndEncode::decodeDataWith(bytes("ok"), kCommand));

    int made = 0;
    ZQCIDLTransformFactory::registerTransform(kCommand, [&made] {
        ++made;
        return std::make_shared<EchoTransform>();
    });
    EXPECT_EQ(ZQCMsgDecodeAndEncode::encodeMsg(request, kCommand), bytes("天气"));
    EXPECT_FALSE(ZQCMsgDecodeAndEncode::encodeMsg(base::Dictionary::create(), kCommand));
    EXPECT_FALSE(ZQCMsgDecodeAndEncode::encodeMsg(nullptr, kCommand));
    auto decoded = ZQCMsgDecodeAndEncode::decodeDataWith(bytes("ok"), kCommand);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->get("data").stringOr(), "item");
    EXPECT_FALSE(ZQCMsgDecodeAndEncode::decodeDataWith(bytes("damaged"), kCommand));
    // Other commands still have none.
    EXPECT_FALSE(ZQCMsgDecodeAndEncode::decodeDataWith(bytes("ok"), kCommand + 1));
    // A fresh transform for every call.
    EXPECT_EQ(made, 5);

    // The registered lambda holds a reference to the local made, so it has to be gone before this
    // test returns.
    ZQCIDLTransformFactory::unregisterTransform(kCommand);
    EXPECT_FALSE(ZQCIDLTransformFactory::createIDLTransFormWith(kCommand));
}
