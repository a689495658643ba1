/*
 * Checks the protobuf codec of the forum-page commands in both directions against hand-encoded
 * bytes. Requests are wrapped as the multipart POST the client sends, passed through decode, and
 * compared with the JSON the service is expected to read. The signature test builds its message
 * around a computed sign and hands the decoded result to isSignedCorrectly. Replies go the other
 * way, from JSON through replyBytes to bytes. The tests share no state beyond the request helper,
 * so they can run in any order.
 */
#include "peer/ForumApi.h"
#include "peer/ProtobufCommands.h"

#include "platform/base/StringNumbers.h"
#include "platform/base/Json.h"

#include "support/TestValues.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using peer::ProtobufCommands;

// The command number travels in the query and the message in the part named "data"; decode needs
// both, since the number decides which message the bytes are read as.
peer::Request commandCall(int64_t cmd, const std::string& bytes) {
    peer::Request request;
    request.method = "POST";
    request.path = "/c/f/frs/page";
    request.queryItems = {{"cmd", std::to_string(cmd)}};
    peer::MultipartPart part;
    part.name = "data";
    part.bytes = bytes;
    request.parts.push_back(part);
    return request;
}

// The requests of the forum-page commands as the client writes them, read by
// the service field by field (in protobuf's JSON form: 64-bit numbers as
// text).
TEST(ForumPageRequests, TheServiceReadsEachCommandsRequestFieldByField) {
    struct Case {
        int64_t cmd;
        const char* hex;
        const char* read;
    };
    // Each hex row is the request message: 0a opens field 1, data, and the next byte is its
    // length. In "0a 02 78 01" data is 2 bytes long, and 78 is 15 * 8 + 0, so field 15 (pn) is the
    // varint 1. The forum id 3000000000 does not fit a signed 32-bit number and takes five varint
    // bytes. Command 303006 reads forum_id as a plain JSON number instead of text, and its -1 is
    // sign-extended to ten bytes.
    static const Case kCases[] = {
        {301001, "0a 02 78 01", R"({"data": {"pn": 1}})"},
        {301001, "0a 0d 0a 03 61 62 63 10 3c 18 1e 40 01 78 01",
         R"({"data": {"kw": "abc", "rn": 60, "rn_need": 30, "with_group": 1, "pn": 1}})"},
        {301001, "0a 16 40 00 82 01 07 73 69 64 65 62 61 72 da 02 07 69 50 61 64 33 2c 31",
         R"({"data": {"with_group": 0, "st_type": "sidebar", "platform": "iPad3,1"}})"},
        {301002, "0a 09 0a 03 31 2c 32 10 7b 18 00",
         R"({"data": {"thread_ids": "1,2", "forum_id": "123", "need_abstract": 0}})"},
        {301002, "0a 06 10 80 bc c1 96 0b", R"({"data": {"forum_id": "3000000000"}})"},
        {301003, "0a 08 08 7b 10 01 28 01 30 3c",
         R"({"data": {"forum_id": "123", "order_type": 1, "pn": 1, "rn": 60}})"},
        {301004, "0a 02 08 7b", R"({"data": {"forum_id": "123"}})"},
        {301004, "0a 06 08 80 bc c1 96 0b", R"({"data": {"forum_id": "3000000000"}})"},
        {301005, "0a 02 08 7b", R"({"data": {"forum_id": "123"}})"},
        {301007, "0a 02 10 7b", R"({"data": {"forum_id": "123"}})"},
        {301007, "0a 06 0a 02 08 01 10 7b", R"({"data": {"common": {"_client_type": 1}, "forum_id": "123"}})"},
        {303006, "0a 04 08 05 10 7b", R"({"data": {"update_time": 5, "forum_id": 123}})"},
        {303006, "0a 0b 10 ff ff ff ff ff ff ff ff ff 01", R"({"data": {"forum_id": -1}})"},
        {303013, "0a 06 08 80 bc c1 96 0b", R"({"data": {"forum_id": "3000000000"}})"},
        {303021, "0a 02 08 7b", R"({"data": {"forum_id": "123"}})"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.cmd) + ": " + c.hex);
        auto decoded = ProtobufCommands::decode(commandCall(c.cmd, zqtest::bytesFromHex(c.hex)));
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->cmd, c.cmd);
        // Both sides are parsed before comparing, so spacing in the JSON text makes no difference;
        // the raw text is printed on failure.
        EXPECT_EQ(base::Json::parse(decoded->json), base::Json::parse(c.read)) << decoded->json;
    }
}

TEST(ForumPageRequests, TheManagerRequestIsSignedOverItsForumIdAndCommonBlock) {
    // data { common { _client_type: 1 sign: <sign> } forum_id: 123 }, the
    // common block written first, as its number 1 puts it.
    const std::string sign = peer::ForumApi::signatureOf({{"forum_id", "123"}, {"_client_type", "1"}}, "suffix");
    // The bytes ba 01 are the tag of field 23 with a length, and 20 is that length, 32. The row
    // therefore holds only while the sign is exactly 32 characters long.
    const std::string common = zqtest::bytesFromHex("08 01 ba 01 20") + sign;
    // One byte is enough for each length because both stay below 128: common is 5 + 32 = 37 bytes,
    // and data is 2 + 37 + 2 = 41. A longer block would need a real varint here.
    const std::string data = "\x0a" + std::string(1, char(common.size())) + common + zqtest::bytesFromHex("10 7b");
    auto decoded = ProtobufCommands::decode(commandCall(301007, "\x0a" + std::string(1, char(data.size())) + data));
    ASSERT_TRUE(decoded);
    // The forum id comes before the common block's parameter although the common block is first in
    // the bytes, and the sign itself is not among the signed parameters.
    EXPECT_EQ(decoded->signedParams, (peer::NameValueList{{"forum_id", "123"}, {"_client_type", "1"}}));
    EXPECT_TRUE(ProtobufCommands::isSignedCorrectly(*decoded, "suffix"));
}

TEST(ForumPageRequests, RepliesUseEachEnvelopesOwnNumbers) {
    // The hot thread, member, level title and manager replies number data 1
    // and error 2; the forum page, thread list, menu, level list and detail
    // replies the other way round.
    struct Case {
        int64_t cmd;
        const char* hex;
    };
    // The first byte tells the envelopes apart: 0a puts the error in field 1, 12 in field 2. The
    // rest, 02 08 05, is a two-byte error record whose field 1 is 5.
    static const Case kCases[] = {
        {301001, "0a 02 08 05"}, {301002, "0a 02 08 05"}, {301003, "12 02 08 05"},
        {301005, "12 02 08 05"}, {301007, "12 02 08 05"}, {303006, "0a 02 08 05"},
        {303021, "0a 02 08 05"}, {301004, "12 02 08 05"}, {303013, "0a 02 08 05"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.cmd);
        // The JSON is the same for each command, so a difference in the bytes comes from the
        // command's envelope alone.
        EXPECT_EQ(ProtobufCommands::replyBytes(c.cmd, R"({"error": {"errorno": 5}})"), zqtest::bytesFromHex(c.hex));
    }
}

} // namespace
