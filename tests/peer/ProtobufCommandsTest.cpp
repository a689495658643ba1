#include "peer/ForumApi.h"
#include "peer/ProtobufCommands.h"

#include "platform/base/Json.h"

#include <gtest/gtest.h>

namespace {

using peer::ProtobufCommands;

constexpr const char* kCommandSuffix = "0123456789abcd";

// A thread page call written byte by byte: data { kz: 99 common {
// _client_type: 1 sign: <sign> } }, the sign made over kz and _client_type.
peer::Request threadPageCall(const std::string& cmd = "302001") {
    const std::string sign = peer::ForumApi::signatureOf({{"kz", "99"}, {"_client_type", "1"}}, kCommandSuffix);
    const std::string common = std::string("\x08\x01\xba\x01\x20", 5) + sign;
    const std::string data = std::string("\x20\x63\xca\x01", 4) + char(common.size()) + common;
    peer::Request request;
    request.method = "POST";
    request.path = "/c/f/pb/page";
    request.queryItems = {{"cmd", cmd}};
    peer::MultipartPart part;
    part.name = "data";
    part.bytes = "\x0a" + std::string(1, char(data.size())) + data;
    request.parts.push_back(part);
    return request;
}

TEST(ProtobufCommands, ReadsTheCommandsRequestAndChecksItsSign) {
    auto decoded = ProtobufCommands::decode(threadPageCall());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->cmd, 302001);
    const base::Value parsed = base::Json::parse(decoded->json);
    auto json = parsed.dictionary();
    ASSERT_TRUE(json);
    EXPECT_EQ(json->lookup("data").dictionary()->get("kz").stringOr(), "99");
    EXPECT_EQ(decoded->signedParams, (peer::NameValueList{{"kz", "99"}, {"_client_type", "1"}}));
    EXPECT_TRUE(ProtobufCommands::isSignedCorrectly(*decoded, kCommandSuffix));
    EXPECT_FALSE(ProtobufCommands::isSignedCorrectly(*decoded, "another-suffix"));
    EXPECT_FALSE(ProtobufCommands::isSignedCorrectly(*decoded, ""));
}

TEST(ProtobufCommands, CallsThatAreNotACommandsRequestAreRefused) {
    struct Case {
        const char* name;
        peer::Request request;
    };
    auto noPart = threadPageCall();
    noPart.parts.clear();
    auto damaged = threadPageCall();
    damaged.parts[0].bytes = "\x0a\x7f\x20";
    auto noCommand = threadPageCall();
    noCommand.queryItems.clear();
    const Case kCases[] = {
        {"unknown command", threadPageCall("309999")},
        {"command that is not a number", threadPageCall("302001x")},
        {"no command", noCommand},
        {"no part data", noPart},
        {"bytes that do not parse", damaged},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(ProtobufCommands::decode(c.request));
        EXPECT_EQ(
            ProtobufCommands::serve(kCommandSuffix, [](const auto&) { return std::string("{}"); })(c.request).status,
            400);
    }
}

TEST(ProtobufCommands, RepliesAreTheirJsonFormWrittenAsTheReplyMessage) {
    // error { errorno: 5 } data { has_floor: 1 }, unknown keys ignored.
    EXPECT_EQ(ProtobufCommands::replyBytes(302001, R"({"error": {"errorno": 5}, "data": {"has_floor": "1"}, "x": 1})"),
              std::string("\x0a\x02\x08\x05\x12\x02\x38\x01", 8));
    EXPECT_FALSE(ProtobufCommands::replyBytes(302001, "not json"));
    EXPECT_FALSE(ProtobufCommands::replyBytes(302001, R"({"error": {"errorno": "many"}})"));
    EXPECT_FALSE(ProtobufCommands::replyBytes(309999, "{}"));
}

TEST(ProtobufCommands, ReplyKeysNameFieldsLetterForLetter) {
    // A game card's launchComponent (field 34) is not launch_component (15):
    // data { forum { game_card { launchComponent: "b" } } }.
    EXPECT_EQ(ProtobufCommands::replyBytes(301001, R"({"data": {"forum": {"game_card": [{"launchComponent": "b"}]}}})"),
              std::string("\x12\x09\x12\x07\xaa\x03\x04\x92\x02\x01\x62", 11));
    EXPECT_EQ(
        ProtobufCommands::replyBytes(301001, R"({"data": {"forum": {"game_card": [{"launch_component": "a"}]}}})"),
        std::string("\x12\x08\x12\x06\xaa\x03\x03\x7a\x01\x61", 10));
}

} // namespace
