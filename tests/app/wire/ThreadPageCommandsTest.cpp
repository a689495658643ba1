/*
 * Checks how command parameters become protobuf request bytes and how protobuf replies become
 * result items, with no server involved. On the request side, a dictionary goes through the
 * command's transform and the bytes are compared with those of a message written in text form, or
 * with literal hex. On the reply side, text form is turned into a reply for the command, and the
 * "data" and "error" entries of the result are compared with expected trees or fields. The helpers
 * register the command transforms before looking one up, so the tests need no set order among
 * themselves. One test changes the shared sync settings and puts them back at its end.
 */
#include "app/items/ItemTestSupport.h"
#include "app/items/ZQCChoicenessDetailIDL.h"
#include "app/items/ZQCHotPostIDL.h"
#include "app/items/ZQCIMErrorItem.h"
#include "app/items/ZQCReplyListItem.h"
#include "app/wire/ItemTreeMatch.h"
#include "app/wire/WireTestSupport.h"
#include "app/wire/ZQCIDLTransform.h"
#include "app/wire/ZQCIDLTransformFactory.h"
#include "app/wire/ZQCWireSchema.h"

#include "app/settings/ZQCSyncSettings.h"

#include "support/TestValues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Registration runs again on each lookup, so a test can run alone or in any order. The returned
// list names commands that cannot be used yet; finding `cmd` in it is recorded as a failure, but
// the lookup still goes ahead and may return null, which callers check.
std::shared_ptr<ZQCIDLTransform> commandTransform(int32_t cmd) {
    const auto pending = ZQCIDLTransformFactory::registerCommandTransforms();
    // EXPECT rather than ASSERT, because a fatal assertion does a plain return and so cannot stand
    // in a function that returns a value.
    EXPECT_EQ(std::count(pending.begin(), pending.end(), cmd), 0) << cmd << " still waits for its messages";
    return ZQCIDLTransformFactory::createIDLTransFormWith(cmd);
}

// The bytes the command's transform makes of `envelope`.
std::string requestBytes(int32_t cmd, const std::shared_ptr<base::Dictionary>& envelope) {
    auto transform = commandTransform(cmd);
    // The two bracketed texts tell the ways to fail apart in the test output. They also differ
    // from the empty string that expectedBytes gives when its text cannot be read, so two broken
    // sides do not compare as equal.
    if (!transform)
        return "(no transform)";
    auto bytes = transform->getProtoBufDataWithDic(envelope);
    return bytes ? zqtest::text(*bytes) : "(no bytes)";
}

// The bytes of the request message written in protobuf's text form.
std::string expectedBytes(const char* type, const char* text) {
    // The text names fields as the schema does, so a misspelt field or a wrong type name shows up
    // here as a failure of the test's own data and not as a difference in the transform's bytes.
    auto message = wiretest::messageFromText(ZQCWireSchema::shared(), type, text);
    EXPECT_TRUE(message) << type << " " << text;
    // A null message has already been recorded as a failure above; the empty string merely lets
    // the caller finish its comparison and go on to the next row.
    return message ? wiretest::bytesOf(*message) : std::string();
}

// The command's result for a reply written in text form, once the command
// has its request message too.
std::shared_ptr<base::Dictionary> decode(int32_t cmd, const char* type, const char* text) {
    // Looking up the transform first does two jobs: it registers the commands before the reply is
    // read, and it makes a command without a usable request message fail here with null, which
    // callers catch with ASSERT_TRUE.
    if (!commandTransform(cmd))
        return nullptr;
    return wiretest::replyFromText(cmd, type, text);
}

// Each command's parameters as its sender gives them, against the message
// the service must read; the envelope is {"data": parameters}.
TEST(ThreadPageRequests, ParametersBecomeTheMessageTheServiceReads) {
    // Each row pairs one command's parameters with the message they must give. Keys that have no
    // counterpart in the expected text, such as "_os_version", "offset" or the "uid" of the
    // replies list, must be dropped silently, since one extra byte would make the comparison fail.
    struct Case {
        const char* name;
        int32_t cmd;
        const char* params; // JSON: texts and numbers as the senders give them
        // Full schema name of the request message, used to parse `expected`; it has to belong to
        // the same command as `cmd`, as nothing here derives one from the other.
        const char* type;
        const char* expected; // the request message in text form
    };
    // The rows fix how text turns into integers. Leading digits count and the rest is ignored:
    // "12ab" gives 12, "abc" and "" give 0, and that 0 is still written as a present field. Values
    // too large stop at the signed limit: 99999999999 becomes 2147483647 in a 32-bit field, and
    // twenty nines become 9223372036854775807 even where the field is unsigned. A negative id
    // keeps its bits, so "-1" in an unsigned 64-bit field reads 18446744073709551615.
    static const Case kCases[] = {
        {"first page of a thread", 302001,
         R"({"kz": "9000000001", "r": "0", "with_floor": "1", "rn": "20", "scr_w": "640", "scr_h": "960",
             "q_type": "100", "pn": "1", "banner": "1", "platform": "iPad3,4", "_os_version": "9.3"})",
         "zqclient.PbPage.PbPageReqIdl",
         R"(data { kz: 9000000001 r: 0 with_floor: 1 rn: 20 scr_w: 640 scr_h: 960 q_type: 100 pn: 1 banner: 1
                   platform: "iPad3,4" })"},
        {"page around an anchor post, reversed, starter only", 302001,
         R"({"kz": "9000000001", "pid": "90000000015", "back": "0", "arround": "20", "mark": "1", "r": "1",
             "lz": "1", "offset": "3", "lastids": "11,12", "st_type": "store_thread"})",
         "zqclient.PbPage.PbPageReqIdl",
         R"(data { mark: 1 back: 0 kz: 9000000001 lz: 1 r: 1 pid: 90000000015 st_type: "store_thread" arround: 20
                   lastids: "11,12" })"},
        {"an empty page number is a present 0", 302001, R"({"pn": ""})", "zqclient.PbPage.PbPageReqIdl",
         "data { pn: 0 }"},
        {"a push id beyond 32 bits", 302001, R"({"message_id": "99999999999"})", "zqclient.PbPage.PbPageReqIdl",
         "data { message_id: 2147483647 }"},
        {"a thread id beyond 64 bits", 302001, R"({"kz": "99999999999999999999"})", "zqclient.PbPage.PbPageReqIdl",
         "data { kz: 9223372036854775807 }"},
        {"floor page by post, screen as numbers", 302002, R"({"kz": "9000000001", "pid": "90000000015", "pn": "2",
             "scr_w": 640, "scr_h": 960})",
         "zqclient.PbFloor.PbFloorReqIdl", "data { kz: 9000000001 pid: 90000000015 pn: 2 scr_w: 640 scr_h: 960 }"},
        {"floor page found by a reply", 302002, R"({"kz": "9000000001", "spid": "900000000151"})",
         "zqclient.PbFloor.PbFloorReqIdl", "data { kz: 9000000001 spid: 900000000151 }"},
        {"post check", 303010, R"({"pid": "123", "postType": "2", "forumName": "摄影"})",
         "zqclient.CheckPost.CheckPostReqIdl", R"(data { pid: 123 postType: 2 forumName: "摄影" })"},
        {"post check of an id beyond 64 bits", 303010, R"({"pid": "99999999999999999999"})",
         "zqclient.CheckPost.CheckPostReqIdl", "data { pid: 9223372036854775807 }"},
        {"mute check", 303040, R"({"user_id_f": "70001", "user_id_t": "9000000000077"})",
         "zqclient.UserMuteCheck.UserMuteCheckReqIdl", "data { user_id_f: 70001 user_id_t: 9000000000077 }"},
        {"report, first time", 303113,
         R"({"post_uid": "77", "forum_id": "2000000017", "thread_id": "9000000001", "post_id": "90000000015",
             "cid": "0", "forum_name": "摄影", "complaint_type": "5", "vcode_tag": "11", "zqs": "z1"})",
         "zqclient.ComplaintPost.ComplaintPostReqIdl",
         R"(data { post_uid: 77 forum_id: 2000000017 thread_id: 9000000001 post_id: 90000000015 cid: 0
                   forum_name: "摄影" complaint_type: 5 vcode_tag: "11" zqs: "z1" })"},
        {"report sent again with a code", 303113,
         R"({"cid": "0", "complaint_type": "3", "vcode": "ab12", "vcode_md5": "m", "vcode_sign": "s",
             "vcode_tag": "11"})",
         "zqclient.ComplaintPost.ComplaintPostReqIdl",
         R"(data { cid: 0 complaint_type: 3 vcode: "ab12" vcode_md5: "m" vcode_sign: "s" vcode_tag: "11" })"},
        {"place search of blanks goes unchanged", 303018, R"({"addr_name": "  "})",
         "zqclient.GetSuggestionByAddrName.GetSuggestionByAddrNameReqIdl", R"(data { addr_name: "  " })"},
        {"my post, a negative id as its bit pattern", 303111,
         R"({"thread_id": "-1", "post_id": "90000000015", "forum_id": "2000000017", "scr_w": 640, "scr_h": 960,
             "q_type": 45})",
         "zqclient.GetMyPost.GetMyPostReqIdl",
         R"(data { thread_id: 18446744073709551615 post_id: 90000000015 forum_id: 2000000017 scr_w: 640 scr_h: 960
                   q_type: 45 })"},
        {"first page of a featured column", 307001,
         R"({"scr_w": "640", "scr_h": "960", "q_type": "100", "publish_time": "0", "tag": "头条", "forder": "0"})",
         "zqclient.FineFrsPage.FineFrsPageReqIdl",
         R"(data { scr_w: 640 scr_h: 960 q_type: 100 publish_time: 0 tag: "头条" forder: 0 })"},
        {"featured item -1", 307003, R"({"ftid": "-1", "q_type": "45"})", "zqclient.FinePbPage.FinePbPageReqIdl",
         "data { q_type: 45 ftid: 18446744073709551615 }"},
        {"featured item beyond 64 bits", 307003, R"({"ftid": "99999999999999999999"})",
         "zqclient.FinePbPage.FinePbPageReqIdl", "data { ftid: 9223372036854775807 }"},
        {"featured item 12ab", 307003, R"({"ftid": "12ab"})", "zqclient.FinePbPage.FinePbPageReqIdl",
         "data { ftid: 12 }"},
        {"featured item abc", 307003, R"({"ftid": "abc"})", "zqclient.FinePbPage.FinePbPageReqIdl", "data { ftid: 0 }"},
        {"not interested", 307007, R"({"thread_id": "9000000001", "type": "7"})", "zqclient.Unlike.UnlikeReqIdl",
         "data { thread_id: 9000000001 type: 7 }"},
        {"hot posts", 307008, R"({"pn": "2"})", "zqclient.HotThread.HotThreadReqIdl", "data { pn: 2 }"},
        {"replies to me: the user id is no field", 303007, R"({"uid": "77", "pn": "0"})",
         "zqclient.ReplyMe.ReplyMeReqIdl", "data { pn: 0 }"},
        {"a user's replies", 303002, R"({"pn": 1, "rn": 30, "need_content": 1, "uid": "123456789012", "is_thread": 0})",
         "zqclient.UserPost.UserPostReqIdl", "data { uid: 123456789012 rn: 30 is_thread: 0 need_content: 1 pn: 1 }"},
        {"a user's threads, uid 12ab", 303002, R"({"uid": "12ab", "is_thread": 1})", "zqclient.UserPost.UserPostReqIdl",
         "data { uid: 12 is_thread: 1 }"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Comparing serialized bytes also checks presence: a field explicitly set to 0 takes up
        // bytes, while an unset one takes none, so a parameter that was left out cannot pass for a
        // zero. The key order of the JSON does not matter, as both sides are written in the
        // message's field order.
        EXPECT_EQ(requestBytes(c.cmd, zqtest::dict({{"data", zqtest::json(c.params)}})),
                  expectedBytes(c.type, c.expected));
    }
}

// Pins exact bytes for a few small requests, then shows that the common block reaches the message
// just when the caller puts "common" inside the data. The hex literals guard the field numbers
// themselves, which comparisons against the same schema could not do.
TEST(ThreadPageRequests, TheRoadDecidesTheCommonBlockAndTheBytesStayExact) {
    // An empty parameter dictionary still writes the data block.
    EXPECT_EQ(requestBytes(302001, zqtest::dict({{"data", zqtest::dict({})}})), wiretest::bytesFromHex("0a 00"));
    // Text and number give the same field.
    EXPECT_EQ(requestBytes(302001, zqtest::dict({{"data", zqtest::dict({{"rn", "20"}})}})),
              requestBytes(302001, zqtest::dict({{"data", zqtest::dict({{"rn", 20}})}})));
    // Reading the bytes: 0a is field 1 with a length, the data block, and 02 its size. 68 hex is
    // 104 = 13 * 8 + 0, so field 13 as a varint, and 14 hex is 20. In the user's list further down
    // the block holds 0b = 11 bytes, and pn needs the two-byte tag d0 01, because 26 * 8 = 208
    // does not fit into the seven bits of one varint byte.
    EXPECT_EQ(requestBytes(302001, zqtest::dict({{"data", zqtest::dict({{"rn", 20}})}})),
              wiretest::bytesFromHex("0a 02 68 14"));
    // The user's list: uid 1, rn 2, is_thread 4, need_content 5, pn 26.
    EXPECT_EQ(requestBytes(303002, zqtest::dict({{"data", zqtest::json(R"({"pn": 1, "rn": 30, "need_content": 1,
                                                                       "uid": "7", "is_thread": 0})")}})),
              wiretest::bytesFromHex("0a 0b 08 07 10 1e 20 00 28 01 d0 01 01"));

    // The long connection's envelope carries "cuid" and no common block; the
    // same parameters over HTTP carry "common" inside the data.
    struct Case {
        int32_t cmd;
        const char* type;
        // One key with its value and no braces, so that the loop can either close the object right
        // after it or continue it with the common block.
        const char* param;
    };
    // A single parameter per command is enough here, since the subject is the common block. The
    // value "5" suits both kinds of field: it becomes a number for kz or pn and stays text for tag
    // or addr_name.
    static const Case kCases[] = {
        {302001, "zqclient.PbPage.PbPageReqIdl", R"("kz": "5")"},
        {302002, "zqclient.PbFloor.PbFloorReqIdl", R"("kz": "5")"},
        {303010, "zqclient.CheckPost.CheckPostReqIdl", R"("pid": "5")"},
        {303113, "zqclient.ComplaintPost.ComplaintPostReqIdl", R"("post_id": "5")"},
        {303018, "zqclient.GetSuggestionByAddrName.GetSuggestionByAddrNameReqIdl", R"("addr_name": "5")"},
        {303111, "zqclient.GetMyPost.GetMyPostReqIdl", R"("thread_id": "5")"},
        {307001, "zqclient.FineFrsPage.FineFrsPageReqIdl", R"("tag": "5")"},
        {307003, "zqclient.FinePbPage.FinePbPageReqIdl", R"("ftid": "5")"},
        {307007, "zqclient.Unlike.UnlikeReqIdl", R"("thread_id": "5")"},
        {307008, "zqclient.HotThread.HotThreadReqIdl", R"("pn": "5")"},
        {303007, "zqclient.ReplyMe.ReplyMeReqIdl", R"("pn": "5")"},
        {303002, "zqclient.UserPost.UserPostReqIdl", R"("pn": "5")"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.cmd);
        const std::string plain = std::string("{") + c.param + "}";
        // Same parameter, followed by a nested "common" object. For kz the whole text is {"kz":
        // "5", "common": {...}}, so the block sits beside the parameters and not beside "data".
        const std::string withCommon = std::string("{") + c.param + R"(, "common": {"_client_type": "1",
                                                                     "_os_version": "9.3", "NXUSS": "t"}})";
        // Here "cuid" is a neighbour of "data" in the envelope, outside the part that becomes the
        // message.
        auto longConnection = zqtest::dict({{"cuid", "c1"}, {"data", zqtest::json(plain)}});
        auto http = zqtest::dict({{"data", zqtest::json(withCommon)}});
        // An empty text gives an empty message of the request type, which serves as the target to
        // parse the transform's bytes into.
        auto sentLong = wiretest::messageFromText(ZQCWireSchema::shared(), c.type, "");
        auto sentHttp = wiretest::messageFromText(ZQCWireSchema::shared(), c.type, "");
        const std::string longBytes = requestBytes(c.cmd, longConnection);
        const std::string httpBytes = requestBytes(c.cmd, http);
        // Parsing the bytes back lets the checks look at fields by name. A failure ends the whole
        // test here, because the printed form of a half-read message would say nothing useful.
        ASSERT_TRUE(sentLong->ParseFromString(longBytes));
        ASSERT_TRUE(sentHttp->ParseFromString(httpBytes));
        // Searching the printed message covers nested blocks as well. Neither the word common nor
        // the value c1 may occur, so the envelope's "cuid" has not slipped into the request under
        // some other field.
        EXPECT_EQ(sentLong->ShortDebugString().find("common"), std::string::npos) << sentLong->ShortDebugString();
        EXPECT_EQ(sentLong->ShortDebugString().find("c1"), std::string::npos);
        // The message prints its fields in its own order, so NXUSS comes before _os_version
        // although the JSON has them the other way round. The text "1" appears without quotes
        // because _client_type is a number in the message.
        EXPECT_NE(sentHttp->ShortDebugString().find(R"(common { _client_type: 1 NXUSS: "t" _os_version: "9.3" })"),
                  std::string::npos)
            << sentHttp->ShortDebugString();
    }
}

// Each answer read into its result item, as the readers take it.
TEST(ThreadPageReplies, EachAnswerFillsItsItem) {
    // One reply in text form and the item tree it must produce. Numbers in a reply mostly reach
    // the item as text, which is why the expected trees quote them; a few members keep their own
    // type, such as uType as the number 1 or isChecked as false.
    struct Case {
        const char* name;
        int32_t cmd;
        const char* type;
        const char* reply;
        // A tree names just the keys the row cares about: the second picture of the hot post row,
        // for instance, leaves out the "@class" that the first one lists.
        const char* expected; // the "data" item as a plain tree; null: absent
    };
    // The rows separate a missing block from a missing field. Without thread_info the featured
    // item's title and zanNum are null; with thread_info but no zan block, originalId is "" and
    // zanNum stays null; with an empty zan block, zanNum is "0". Missing lists of posts, users,
    // places or replies give empty arrays. A reply of item_type "zan" also gets a favorItem that
    // takes its post id, thread id and title from the reply itself and its people from the zan
    // block.
    static const Case kCases[] = {
        {"post check: data before error, largest ids as unsigned text", 303010, "zqclient.CheckPost.CheckPostResIdl",
         R"(data { postState: 18446744073709551615 forumId: 2000000017 quoteId: 5 } error { errorno: 0 })",
         R"({"@class": "ZQCPostStateIDL", "postState": "18446744073709551615", "forumId": "2000000017",
             "quoteId": "5", "repostId": "0"})"},
        {"post check with an empty data block", 303010, "zqclient.CheckPost.CheckPostResIdl", "data { }",
         R"({"postState": "0", "forumId": "0", "quoteId": "0", "repostId": "0"})"},
        {"hot posts", 307008, "zqclient.HotThread.HotThreadResIdl",
         R"(data { hot_thread { thread_id: 18446744073709551615 forum_name: "摄影" title: "t" reply_num: 12
                                zan_num: 3 type: 7 is_membertop: 1 is_top: 1
                                pics { small_pic: "s" big_pic: "b" water_pic: "w" } pics { small_pic: "s2" } }
                   hot_thread { thread_id: 2 } })",
         R"({"@class": "ZQCHotPostIDL",
             "hotPostArr": [{"@class": "ZQCHotPostItem", "threadId": "18446744073709551615", "forumName": "摄影",
                             "forumId": "0", "title": "t", "comment": "12", "zan": "3", "type": "7",
                             "isMemberTop": "1", "isTop": "1", "isGood": "0", "isLivePost": "0", "abstract": "",
                             "thumbnailArr": [{"@class": "ZQCHotPostPicItem", "smallPic": "s", "bigPic": "b"},
                                              {"smallPic": "s2", "bigPic": ""}]},
                            {"threadId": "2", "isMemberTop": "0", "thumbnailArr": []}]})"},
        {"hot posts without a list", 307008, "zqclient.HotThread.HotThreadResIdl", "data { }", R"({"hotPostArr": []})"},
        {"hot posts without data", 307008, "zqclient.HotThread.HotThreadResIdl", "error { errorno: 0 }",
         R"({"hotPostArr": []})"},
        {"replies to me", 303007, "zqclient.ReplyMe.ReplyMeResIdl",
         R"(data { page { current_page: 2 has_more: 1 }
                   reply_list { thread_id: 9000000001 post_id: 200 time: 1700000000 title: "晴" fname: "摄影"
                                content: "好" is_floor: 1 quote_pid: 100 type: 1 quote_content: "原"
                                replyer { id: 77 name_show: "甲" portrait: "p77" } }
                   reply_list { thread_id: 9000000002 post_id: 300 item_type: "zan" title: "雨"
                                zan { num: 5 liker_list { id: 8 name_show: "乙" } liker_id: 8 } } })",
         R"({"@class": "ZQCReplyListItem", "page": {"@class": "ZQCPageItem", "pCurrentPage": "2", "pHasMore": "1"},
             "replyList": [{"@class": "ZQCReplyItem", "threadID": "9000000001", "postID": "200",
                            "time": "1700000000", "title": "晴", "fname": "摄影", "content": "好", "isFloor": "1",
                            "quotePID": "100", "type": "1", "quoteContent": "原", "unread": "0", "item_type": "",
                            "replyer": {"uID": "77", "uNameShow": "甲", "uPortrait": "p77"},
                            "quoteUser": null, "favorItem": null},
                           {"postID": "300", "item_type": "zan", "replyer": null,
                            "favorItem": {"postId": "300", "threadId": "9000000002", "postTitle": "雨",
                                          "favorerList": [{"uId": "8", "uNameShow": "乙"}],
                                          "favorerIdList": ["8"]}}]})"},
        {"replies to me, an empty page", 303007, "zqclient.ReplyMe.ReplyMeResIdl", "data { page { current_page: 1 } }",
         R"({"page": {"pCurrentPage": "1"}, "replyList": []})"},
        {"featured item", 307003, "zqclient.FinePbPage.FinePbPageResIdl",
         R"(data { user_info { id: 77 name: "甲" portrait: "p77" }
                   thread_info { ftid: 18446744073709551615 title: "标题" abstract: "摘要" originalurl: "9000000001"
                                 tag: "头条" fromfname: "摄影" fromfid: 2000000017 threadsnum: 12 member_num: 300
                                 avatar: "a" is_like: 1 tagabstract: "ta" authorremark: "ar" tid: 9000000001 pid: 5
                                 zan { zansum: 4 is_zan: true }
                                 content { type: 0 text: "一段" }
                                 content { type: 3 src: "http://img.example.com/s.jpg" bsize: "400,300" size: 18 } }
                   prevftid: 1 nextftid: 2
                   post_list { id: 91 floor: 2 author_id: 8 content { type: 0 text: "回" } }
                   user_list { id: 8 name_show: "乙" } })",
         R"({"@class": "ZQCChoicenessDetailIDL",
             "userInfo": {"@class": "ZQCChoicenessAuthorIDL", "uid": "77", "name": "甲", "portrait": "p77",
                          "gender": "0"},
             "titleId": "18446744073709551615", "title": "标题", "abstract": "摘要", "originalId": "9000000001",
             "tag": "头条", "forumName": "摄影", "forumId": "2000000017", "threadsNum": "12", "memberNum": "300",
             "avvatar": "a", "isLike": "1", "tagAbstract": "ta", "authoRremark": "ar", "threadId": "9000000001",
             "postId": "5", "zanNum": "4", "isZan": "1",
             "contentArr": [{"type": "0", "text": "一段"},
                            {"type": "3", "src": "http://img.example.com/s.jpg", "bsize": "400,300", "size": "18"}],
             "postItemArr": [{"@class": "ZQCChoicenessReplyItem"}],
             "userListArray": [{"@class": "ZQCUserItem", "uID": "8", "uNameShow": "乙"}]})"},
        {"featured item without its thread block", 307003, "zqclient.FinePbPage.FinePbPageResIdl",
         "data { user_info { id: 1 } }",
         R"({"titleId": null, "title": null, "originalId": null, "zanNum": null, "isZan": null, "contentArr": null,
             "postItemArr": [], "userListArray": []})"},
        {"featured item with a thread block but no likes", 307003, "zqclient.FinePbPage.FinePbPageResIdl",
         "data { thread_info { title: \"t\" } }",
         R"({"title": "t", "originalId": "", "zanNum": null, "isZan": null, "contentArr": []})"},
        {"featured item with empty likes", 307003, "zqclient.FinePbPage.FinePbPageResIdl",
         "data { thread_info { zan { } } }", R"({"zanNum": "0", "isZan": "0"})"},
        {"my post", 303111, "zqclient.GetMyPost.GetMyPostResIdl",
         R"(data { user_info { id: 77 name: "jia" name_show: "甲" portrait: "p77" gender: 2 type: 1 is_mem: 1
                               is_manager: 1 balv { is_black: 1 } }
                   thread_info { id: 9000000001 title: "新" author_id: 77 is_livepost: 0 } })",
         R"({"@class": "ZQCFrsMyPostItem",
             "userInfo": {"@class": "ZQCUserItem", "uID": "77", "uName": "jia", "uNameShow": "甲",
                          "uPortrait": "p77", "gender": "2", "uType": 1, "isMem": "1"},
             "threadInfo": {"@class": "ZQCFrsDataItem", "tID": "9000000001", "tTitle": "新", "uIdAuthor": "77"}})"},
        {"my post without its user", 303111, "zqclient.GetMyPost.GetMyPostResIdl", "data { thread_info { id: 1 } }",
         R"({"userInfo": null, "threadInfo": {"tID": "1", "uIdAuthor": "0"}})"},
        {"places", 303018, "zqclient.GetSuggestionByAddrName.GetSuggestionByAddrNameResIdl",
         R"(data { poi_info { lat: "39.9" lng: "116.4" sn: "s1" } })",
         R"({"@class": "ZQCLocationSuggestionIDL",
             "positionInfo": [{"@class": "ZQCLocationItem", "lat": "39.9", "lng": "116.4", "name": "", "sn": "s1",
                               "isChecked": false, "showLocation": true}]})"},
        {"no places", 303018, "zqclient.GetSuggestionByAddrName.GetSuggestionByAddrNameResIdl", "data { }",
         R"({"positionInfo": []})"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        auto result = decode(c.cmd, c.type, c.reply);
        // The fatal checks leave the whole test, so rows after a failing one do not run; the trace
        // with the row's name tells which one stopped it.
        ASSERT_TRUE(result);
        auto error = result->lookup("error").objectAs<ZQCIMErrorItem>();
        ASSERT_TRUE(error);
        // Also holds for replies with no error block at all, such as "data { }": the error item
        // exists anyway and its number reads "0", so readers can test it without checking for null
        // first.
        EXPECT_EQ(error->errorNum, "0");
        wiretest::expectHolds(zqtest::plainTree(result->get("data")), zqtest::json(c.expected), "data");
    }
}

// The reply posts carry just an author id, while names come in a separate user_list; the item has
// to join the two. Post 91 by user 8 finds its entry, post 92 by user 9 has none.
TEST(ThreadPageReplies, HotRepliesOfAFeaturedItemFindTheirAuthors) {
    auto result = decode(307003, "zqclient.FinePbPage.FinePbPageResIdl", R"(
        data { post_list { id: 91 author_id: 8 } post_list { id: 92 author_id: 9 }
               user_list { id: 8 name_show: "乙" } })");
    ASSERT_TRUE(result);
    auto item = result->lookup("data").objectAs<ZQCChoicenessDetailIDL>();
    // Checks the pointers and the count of two in one go, before the indexing below relies on
    // them. The count also shows that a post with an unknown author stays in the list.
    ASSERT_TRUE(item && item->userInfoMap && item->postItemArr && item->postItemArr->count() == 2);
    EXPECT_EQ(item->userInfoMap->count(), 1u);
    auto first = (*item->postItemArr)[0].objectAs<ZQCChoicenessReplyItem>();
    auto second = (*item->postItemArr)[1].objectAs<ZQCChoicenessReplyItem>();
    ASSERT_TRUE(first && second);
    // Fatal, since the next line reads through the pointer.
    ASSERT_TRUE(first->authorInfo);
    EXPECT_EQ(first->authorInfo->uNameShow, "乙");
    // An author missing from user_list leaves authorInfo null and not an empty user, so code that
    // shows a reply has to check it.
    EXPECT_FALSE(second->authorInfo);
}

// The photo address is the configured host text followed directly by the portrait key; with no key
// there is no address at all, and not the bare host.
TEST(ThreadPageReplies, TheFeaturedAuthorsPhotoIsTheBigPortraitHostAndTheKey) {
    // A reference into the shared settings object, so the assignments below are seen by
    // userPhotoURL and by the rest of the process.
    auto& sync = *ZQCSyncSettings::getInstance()->syncData;
    // Kept so that the last line can put it back. The checks in between are all EXPECT for that
    // reason: a failing ASSERT would return early and leave the example host in place for later
    // tests.
    const auto saved = sync.userBigPhotoHost;
    sync.userBigPhotoHost = "http://portrait.example.com/big/";
    ZQCChoicenessAuthorIDL author;
    // A portrait that was not set and one that is set but empty count the same: both give nullopt.
    EXPECT_EQ(author.userPhotoURL(), std::nullopt);
    author.portrait = "";
    EXPECT_EQ(author.userPhotoURL(), std::nullopt);
    author.portrait = "p77";
    // The host's trailing slash comes from the setting; the two parts are joined without adding a
    // separator.
    EXPECT_EQ(author.userPhotoURL(), "http://portrait.example.com/big/p77");
    sync.userBigPhotoHost = saved;
}

// Covers what the reply side does with answers that are not plain successes: a service error,
// bytes that cannot be parsed, and fields the schema does not list.
TEST(ThreadPageReplies, ErrorsBrokenBytesAndUnknownFields) {
    struct Case {
        int32_t cmd;
        const char* type;
    };
    static const Case kCases[] = {
        {302001, "zqclient.PbPage.PbPageResIdl"},         {302002, "zqclient.PbFloor.PbFloorResIdl"},
        {303010, "zqclient.CheckPost.CheckPostResIdl"},   {303111, "zqclient.GetMyPost.GetMyPostResIdl"},
        {307003, "zqclient.FinePbPage.FinePbPageResIdl"}, {307008, "zqclient.HotThread.HotThreadResIdl"},
        {303007, "zqclient.ReplyMe.ReplyMeResIdl"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.cmd);
        // Needed beside decode because some inputs below have no text form and must go in as raw
        // bytes. In 12 09 08 the tag 12 opens field 2 and announces nine bytes, but a single one
        // follows, so the parser runs out of input and the result is null.
        auto transform = commandTransform(c.cmd);
        ASSERT_TRUE(transform);
        // The error block by name, whatever its number.
        auto failed = decode(c.cmd, c.type, R"(error { errorno: 4 usermsg: "没有权限" })");
        ASSERT_TRUE(failed);
        auto error = failed->lookup("error").objectAs<ZQCIMErrorItem>();
        ASSERT_TRUE(error);
        // The number 4 arrives as text, like the "0" of a success, and usermsg becomes errorMsg
        // unchanged.
        EXPECT_EQ(error->errorNum, "4");
        EXPECT_EQ(error->errorMsg, "没有权限");
        // A valid answer without data still gives both entries.
        EXPECT_TRUE(failed->lookup("data").object());
        // Bytes that are no message give nothing.
        EXPECT_FALSE(transform->getMessageWithData(zqtest::bytesOf(wiretest::bytesFromHex("12 09 08"))));
        // Field 15 beside the answer's own: read the same as without it.
        auto plain = decode(c.cmd, c.type, "error { errorno: 0 }");
        // Protobuf messages can be extended by appending encoded fields. 78 is 15 * 8 + 0, field
        // 15 as a varint with the value 7; 82 01 is 130 = 16 * 8 + 2, field 16 with two bytes, the
        // text "hi".
        const std::string withUnknown =
            expectedBytes(c.type, "error { errorno: 0 }") + wiretest::bytesFromHex("78 07 82 01 02 68 69");
        auto extra = transform->getMessageWithData(zqtest::bytesOf(withUnknown));
        ASSERT_TRUE(plain && extra);
        // Compares the full data trees, so an unlisted field may neither add a key nor disturb one
        // that is there.
        EXPECT_EQ(zqtest::plainTree(extra->get("data")), zqtest::plainTree(plain->get("data")));
    }
}

} // namespace
