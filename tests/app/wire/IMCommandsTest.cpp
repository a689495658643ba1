// The IM commands' messages on the wire: request dictionaries as their
// senders give them become the bytes protoc writes for the same message, and
// answers as the service sends them come back field for field, through the
// command's transform wherever the program reads that answer already.
#include "app/items/ZQCGroupMsgIDL.h"
#include "app/items/ZQCIMGroupItem.h"
#include "app/items/ZQCIMMsgItem.h"
#include "app/items/ZQCIMErrorItem.h"
#include "app/wire/WireTestSupport.h"
#include "app/wire/ZQCIDLBaseTransform.h"
#include "app/wire/ZQCIDLCommandTable.h"
#include "app/wire/ZQCIDLTransformFactory.h"
#include "app/wire/ZQCWireSchema.h"

#include "support/TestValues.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <gtest/gtest.h>

#include <string>

namespace imcommandstest {

// The name lookups, the fallback transforms and the messages built from text all go through this
// one shared schema, so a descriptor obtained in one place can be handed to another. The answers
// test relies on that when it passes the descriptor of its expected message back to newMessage.
const ZQCWireSchema& schema() {
    return ZQCWireSchema::shared();
}

// Scans the table from the top, so the first row with the number wins; an unknown number gives
// null, which callers must check. The result points at the table's own row, not at a copy, so the
// table's storage has to outlive the call.
const ZQCIDLCommandRow* commandRow(int32_t cmd) {
    for (const ZQCIDLCommandRow& row : ZQCIDLCommandTable())
        if (row.cmd == cmd)
            return &row;
    return nullptr;
}

// The envelope name of the row's package: "protobuf.GetPeerInfo" and "ResIdl"
// give "protobuf.GetPeerInfo.GetPeerInfoResIdl".
std::string envelopeOf(const ZQCIDLCommandRow& row, const char* suffix) {
    // With no dot in the package, rfind gives npos, and npos + 1 wraps to 0, so the whole package
    // is taken as the last part: a package "Ping" with "ReqIdl" would give "Ping.PingReqIdl".
    const std::string package = row.package;
    return package + "." + package.substr(package.rfind('.') + 1) + suffix;
}

// The command's registered transform, or while its result item is still to
// come, the request side of its row.
std::shared_ptr<ZQCIDLTransform> requestTransform(int32_t cmd) {
    // Registration comes before the factory is asked, so a test run on its own gets the same
    // answer as one run after others. It is repeated for every request built, so it has to bear
    // being called many times.
    ZQCIDLTransformFactory::registerCommandTransforms();
    if (auto registered = ZQCIDLTransformFactory::createIDLTransFormWith(cmd))
        return registered;
    // Reached only when the factory has no transform for the command. The one built below is never
    // put into the factory: each call makes a new one, and the factory goes on answering null for
    // that command.
    const ZQCIDLCommandRow* command = commandRow(cmd);
    if (command == nullptr)
        return nullptr;
    // The two descriptors are looked up by envelope name in the schema, while the variant and the
    // name are taken over from the command table. No result item is set, so this transform serves
    // for writing requests, not for reading answers into items.
    ZQCIDLBaseTransform::Row row;
    row.request = schema().findMessage(envelopeOf(*command, "ReqIdl"));
    row.reply = schema().findMessage(envelopeOf(*command, "ResIdl"));
    row.variant = command->variant;
    row.name = command->transform;
    // Both envelopes must be known, although only the request is written here; if either is
    // missing the caller gets null, which requestBytes turns into "(no transform)".
    if (row.request == nullptr || row.reply == nullptr)
        return nullptr;
    return std::make_shared<ZQCIDLBaseTransform>(schema(), row);
}

// Runs one envelope dictionary through the command's transform and returns the bytes as a string.
// The two failures come back as readable texts in brackets, so a comparison with expected bytes
// fails with the reason in its output instead of dereferencing null.
std::string requestBytes(int32_t cmd, const std::shared_ptr<base::Dictionary>& envelope) {
    auto transform = requestTransform(cmd);
    if (!transform)
        return "(no transform)";
    auto bytes = transform->getProtoBufDataWithDic(envelope);
    return bytes ? zqtest::text(*bytes) : "(no bytes)";
}

// Every command of the session, client, mask, message and official-account
// families finds both of its envelopes under its package; those whose
// answers need no result item of their own, and the pull, are registered.
TEST(IMCommands, EachCommandFindsItsMessagesAndTheReadyOnesAreRegistered) {
    static const int32_t kCommands[] = {1001,   1002,   104001, 104101, 104102, 104103, 202001, 202003,
                                        202004, 202005, 202006, 202101, 205001, 205002, 205003, 205004,
                                        205005, 205006, 205101, 208001, 208002, 208003};
    // The trace puts the command number into each failure message. A missing row ends the test at
    // once, because the row is dereferenced right after; a missing envelope is only noted, so one
    // run can report several of them.
    for (int32_t cmd : kCommands) {
        SCOPED_TRACE(cmd);
        const ZQCIDLCommandRow* row = commandRow(cmd);
        ASSERT_TRUE(row);
        EXPECT_TRUE(schema().findMessage(envelopeOf(*row, "ReqIdl")));
        EXPECT_TRUE(schema().findMessage(envelopeOf(*row, "ResIdl")));
    }
    ZQCIDLTransformFactory::registerCommandTransforms();
    // This list checks presence only. A command that gains a registered transform later does not
    // fail here; it has to be added by hand to be covered.
    for (int32_t cmd : {1002, 104001, 104101, 104102, 202003, 202004, 202101, 208003}) {
        SCOPED_TRACE(cmd);
        EXPECT_TRUE(ZQCIDLTransformFactory::createIDLTransFormWith(cmd));
    }
}

// Each request as its sender fills it, {"cuid": ..., "data": parameters},
// against the bytes protoc writes for the message in the comment's text form.
TEST(IMCommands, RequestDictionariesBecomeTheBytesTheServiceReads) {
    // One request as it goes in and as it must come out. The numbers in the dictionary are quoted
    // texts, so each case also checks their conversion to the type that the schema declares for
    // the field.
    struct Case {
        const char* name;
        int32_t cmd;
        const char* envelope; // JSON: texts as the senders give them
        const char* bytes;    // protoc --encode of the message in `sent`
        // Used only in the failure trace. Nothing parses it or compares it with the bytes, so
        // whoever changes a case must keep the two in step.
        const char* sent;
    };
    // How to read the bytes, with the first case: 0a opens field 1 (data), 02 is its length, 08 is
    // field 1 inside it as a varint, 03 its value. The "cuid" of that case leaves nothing behind,
    // while the pull writes it as 0a 02 43 31 and has its data in field 2. The field's type
    // decides the form: the forum id "52" is the varint 34 (hex) in 208001, but the text 35 32 in
    // 208003. A zero that was given is written, as in 18 00.
    static const Case kCases[] = {
        {"going offline", 1002, R"({"cuid": "C", "data": {"unread_msg": "3"}})", "0a 02 08 03",
         "data { unread_msg: 3 }"},
        {"an official-account statistics event", 104001,
         R"({"cuid": "C", "data": {"stType": "v_mpush", "stExt": "{\"st_param\":\"77\"}"}})",
         "0a 1c 0a 07 76 5f 6d 70 75 73 68 12 11 7b 22 73 74 5f 70 61 72 61 6d 22 3a 22 37 37 22 7d",
         R"(data { stType: "v_mpush" stExt: "{\"st_param\":\"77\"}" })"},
        {"all group reminders off: empty texts stay present", 104101,
         R"({"data": {"maskRemind": "1", "gids": "", "isAdd": ""}})", "0a 06 08 01 12 00 18 00",
         R"(data { maskRemind: 1 gids: "" isAdd: 0 })"},
        {"one group's reminder off", 104101, R"({"data": {"maskRemind": "0", "gids": "3001", "isAdd": "1"}})",
         "0a 0a 08 00 12 04 33 30 30 31 18 01", R"(data { maskRemind: 0 gids: "3001" isAdd: 1 })"},
        {"the master notice switch with an empty list", 104102,
         R"({"data": {"type": "14", "isMask": "1", "list": ""}})", "0a 06 08 0e 10 01 1a 00",
         R"(data { type: 14 isMask: 1 list: "" })"},
        {"the blacklist", 104103, R"({"cuid": "C", "data": {"type": "10"}})", "0a 02 08 0a", "data { type: 10 }"},
        {"a group text message", 202001,
         R"j({"cuid": "C", "data": {"groupId": "3001", "msgType": "1", "content": "你好#(哈哈)", "duration": "0",
             "recordId": "12"}})j",
         "0a 1a 08 b9 17 10 01 1a 0f e4 bd a0 e5 a5 bd 23 28 e5 93 88 e5 93 88 29 20 00 28 0c",
         R"j(data { groupId: 3001 msgType: 1 content: "你好#(哈哈)" duration: 0 recordId: 12
})j"},
        {"a pull after a push, cursors in order, the device id kept", 202003,
         R"({"cuid": "C1", "data": {"smallWidth": "200", "smallHeight": "200", "pushTimes": "1702900000",
             "groupMids": [{"groupId": "3001", "lastMsgId": "2"}, {"groupId": "6", "lastMsgId": "1"}],
             "gettype": "1", "min_time": "0", "max_time": "0", "process_type": "1"}})",
         "0a 02 43 31 12 2b 18 c8 01 20 c8 01 2a 0a 31 37 30 32 39 30 30 30 30 30 32 05 08 b9 17 10 02 32 04 08 06 10 "
         "01 3a 01 31 42 01 30 4a 01 30 52 01 31",
         R"(cuid: "C1" data { smallWidth: 200 smallHeight: 200 pushTimes: "1702900000"
            groupMids { groupId: 3001 lastMsgId: 2 } groupMids { groupId: 6 lastMsgId: 1 } gettype: "1"
            min_time: "0" max_time: "0" process_type: "1" })"},
        {"a system message deleted", 202004, R"({"data": {"groupId": "1", "msgIds": "500"}})",
         "0a 07 08 01 12 03 35 30 30", R"(data { groupId: 1 msgIds: "500" })"},
        {"push arrivals", 202005,
         R"({"cuid": "C", "data": {"client_log": [{"et": "1702900000", "pushcnt": "2", "net": "1",
             "process_type": "1"}]}})",
         "0a 15 0a 13 0a 0a 31 37 30 32 39 30 30 30 30 30 10 02 1a 01 31 20 01",
         R"(data { client_log { et: "1702900000" pushcnt: 2 net: "1" process_type: 1 } })"},
        {"traffic counters beyond 32 bits", 202101,
         R"({"cuid": "C", "data": {"pusherCount": "3", "upFlowSize": "3000000000", "downFlowSize": "9000000000"}})",
         "0a 0e 08 03 10 80 bc c1 96 0b 18 80 b4 c4 c3 21",
         "data { pusherCount: 3 upFlowSize: 3000000000 downFlowSize: 9000000000 }"},
        {"a private message to a partner beyond 2^31", 205001,
         R"({"cuid": "C", "data": {"groupId": "6", "toUid": "9000000000", "msgType": "1", "content": "hi",
             "duration": "0", "recordId": "3", "toUserType": "0", "st_type": "message_tab"}})",
         "0a 21 08 06 10 80 b4 c4 c3 21 18 01 22 02 68 69 28 00 30 03 38 00 42 0b 6d 65 73 73 61 67 65 5f 74 61 62",
         R"(data { groupId: 6 toUid: 9000000000 msgType: 1 content: "hi" duration: 0 recordId: 3 toUserType: 0
            st_type: "message_tab" })"},
        {"an invitation of two friends", 205002,
         R"({"data": {"groupId": "6", "toUids": "11,12", "msgType": "5", "content": "{\"type\":1,\"groupId\":3001}",
             "duration": "0", "recordId": "1"}})",
         "0a 2a 08 06 12 05 31 31 2c 31 32 18 05 22 19 7b 22 74 79 70 65 22 3a 31 2c 22 67 72 6f 75 70 49 64 22 3a 33 "
         "30 30 31 7d 28 00 30 01",
         R"(data { groupId: 6 toUids: "11,12" msgType: 5 content: "{\"type\":1,\"groupId\":3001}" duration: 0
            recordId: 1 })"},
        {"a partner's profile", 205003, R"({"cuid": "C", "data": {"reqUserId": "9000000000"}})",
         "0a 06 08 80 b4 c4 c3 21", "data { reqUserId: 9000000000 }"},
        {"peer 123, the device id leaving no trace", 205004, R"({"cuid": "C", "data": {"peerUid": "123"}})",
         "0a 02 08 7b", "data { peerUid: 123 }"},
        {"a misspelled key is dropped", 205004, R"({"data": {"peerUid": "123", "peer_uid": "5"}})", "0a 02 08 7b",
         "data { peerUid: 123 }"},
        {"the online info", 205005, R"({"cuid": "C", "data": {"timestamp": "1702900000"}})", "0a 06 08 a0 e2 80 ac 06",
         "data { timestamp: 1702900000 }"},
        {"a read report without st_type", 205006,
         R"({"cuid": "C", "data": {"groupId": "6", "toUid": "77", "msgType": "22", "msgId": "7", "toUserType": "0"}})",
         "0a 0a 08 06 10 4d 18 16 20 07 28 00", "data { groupId: 6 toUid: 77 msgType: 22 msgId: 7 toUserType: 0 }"},
        {"a position, longitude first, both texts", 205101,
         R"({"cuid": "C", "data": {"toUid": "77", "lng": "116.400000", "lat": "39.900000"}})",
         "0a 19 08 4d 12 0a 31 31 36 2e 34 30 30 30 30 30 1a 09 33 39 2e 39 30 30 30 30 30",
         R"(data { toUid: 77 lng: "116.400000" lat: "39.900000" })"},
        {"an official forum's details", 208001, R"({"data": {"forumId": "52", "forumName": "摄影"}})",
         "0a 0a 08 34 12 06 e6 91 84 e5 bd b1", R"(data { forumId: 52 forumName: "摄影" })"},
        {"the first history page writes id 0", 208002,
         R"({"cuid": "C", "data": {"forumId": "52", "userId": "9000000000", "id": "0", "width": "320",
             "height": "480", "smallWidth": "80", "smallHeight": "120"}})",
         "0a 14 08 34 10 80 b4 c4 c3 21 18 00 20 c0 02 28 e0 03 30 50 38 78",
         "data { forumId: 52 userId: 9000000000 id: 0 width: 320 height: 480 smallWidth: 80 smallHeight: 120 }"},
        {"a menu button, the forum id as text", 208003,
         R"({"cuid": "C", "data": {"rid": "4", "user_id": "77", "forum_id": "52"}})", "0a 08 08 04 10 4d 1a 02 35 32",
         R"(data { rid: 4 user_id: 77 forum_id: "52" })"},
};
// A wrong encoding is recorded and the loop goes on, so one run shows every differing case. An
// envelope that cannot be read as JSON is a mistake in the table itself and ends the test at that
// case.
for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.name) + ": " + c.sent);
    auto envelope = zqtest::jsonDictionary(c.envelope);
    ASSERT_TRUE(envelope);
    // The comparison covers the whole message, so a field that is extra, missing, out of order or
    // of another wire type fails as surely as a wrong value.
    EXPECT_EQ(requestBytes(c.cmd, envelope), wiretest::bytesFromHex(c.bytes));
}
}

// The handshake's passphrase goes out as the very bytes it was given; a
// visitor's handshake holds the device id, the device and the key alone.
TEST(IMCommands, TheHandshakeCarriesTheWrappedKeyAsRawBytes) {
    // The bytes are picked to break if the key were handled as text: 00 would end a C string, and
    // ff can't occur in UTF-8. Both must appear unchanged after the tag and length, as 1a 03 00 ff
    // 10.
    const base::Data key = {0x00, 0xff, 0x10};
    // The entries are not in the order of the message's fields: pub_env is given before
    // unread_msg, yet the expected bytes end with 40 05 (field 8, unread_msg) and then 48 03
    // (field 9, pub_env). The output follows field numbers, not the dictionary. Width 140 needs
    // two varint bytes, 8c 01, because one byte holds only seven bits of value.
    auto loggedIn = zqtest::dict({
        {"cuid", "0123456789ABCDEF0123456789ABCDEF"},
        {"data", zqtest::dict({{"nxuss", "t1"},
                               {"secretKey", key},
                               {"pub_env", "3"},
                               {"unread_msg", "5"},
                               {"device", R"({"_client_type":"1"})"},
                               {"width", "140"},
                               {"height", "140"}})},
    });
    // cuid: "0123456789ABCDEF0123456789ABCDEF" data { nxuss: "t1" device: "{\"_client_type\":\"1\"}"
    // secretKey: "\000\377\020" width: 140 height: 140 unread_msg: 5 pub_env: 3 }
    EXPECT_EQ(requestBytes(1001, loggedIn),
              wiretest::bytesFromHex("0a 20 30 31 32 33 34 35 36 37 38 39 41 42 43 44 45 46 30 31 32 33 34 35 36 37 38 "
                                     "39 41 42 43 44 45 46 12 29 0a 02 74 31 12 14 7b 22 5f 63 6c 69 65 6e 74 5f 74 79 "
                                     "70 65 22 3a 22 31 22 7d 1a 03 00 ff 10 30 8c 01 38 8c 01 40 05 48 03"));
    // Keys that are not given must leave no trace, not even an empty text or a zero. The data
    // block therefore shrinks to 9 bytes: 4 for the device "{}" and 5 for the key.
    auto visitor = zqtest::dict({{"cuid", "C"}, {"data", zqtest::dict({{"secretKey", key}, {"device", "{}"}})}});
    // cuid: "C" data { device: "{}" secretKey: "\000\377\020" }
    EXPECT_EQ(requestBytes(1001, visitor), wiretest::bytesFromHex("0a 01 43 12 09 12 02 7b 7d 1a 03 00 ff 10"));
}

// Every answer of these commands as the service sends it (protoc --encode of
// the text form) reads back field for field and is written out unchanged.
TEST(IMCommands, AnswersAndThePushReadBackFieldForField) {
    // The message is given twice, as text and as bytes, so the schema's field names, numbers and
    // types are checked against data that was not produced by the code under test.
    struct Case {
        const char* type;
        const char* text;
        const char* bytes;
    };
    // Most of these envelopes keep the error in field 1 (0a) and the data in field 2 (12); the
    // push differs and starts with its time, 08. Some values are there for their size or form:
    // 9000000000 needs more than 32 bits, remindMask: 0 must survive as 80 01 00 because an
    // explicit zero counts as present, and the repeated rate is written with a tag for each value,
    // 08 01 08 02, not packed.
    static const Case kCases[] = {
        {"protobuf.UpdateClientInfo.UpdateClientInfoResIdl",
         R"(data { groupInfo { groupId: 3001 name: "摄影吧友群" portrait: "http://img.example.com/g.jpg" groupType: 3
            lastMsgId: 250 } groupInfo { groupId: 6 groupType: 6 lastMsgId: 9000000000 } maskInfo { userId: 77
            maskGids: "3001,3002" remindMask: 1 shieldStatus: 535 } heartbeatInterval: 180 configVersion { sync: "12" }
            isUserAvailable: 1 })",
         "12 68 0a 39 08 b9 17 1a 0f e6 91 84 e5 bd b1 e5 90 a7 e5 8f 8b e7 be a4 2a 1c 68 74 74 70 3a 2f 2f 69 6d 67 "
         "2e 65 78 61 6d 70 6c 65 2e 63 6f 6d 2f 67 2e 6a 70 67 a0 01 03 a8 01 fa 01 0a 0c 08 06 a0 01 06 a8 01 80 b4 "
         "c4 c3 21 1a 12 08 4d 12 09 33 30 30 31 2c 33 30 30 32 18 01 28 97 04 20 b4 01 2a 04 0a 02 31 32 30 01"},
        {"protobuf.GetMaskInfo.GetMaskInfoResIdl",
         R"(data { users { name: "zq_a" portrait: "p1" uid: 3000000000 } users { name: "zq_b" uid: 12 } })",
         "12 1c 1a 10 0a 04 7a 71 5f 61 12 02 70 31 18 80 bc c1 96 0b 1a 08 0a 04 7a 71 5f 62 18 0c"},
        {"protobuf.CommitGroupMsg.CommitGroupMsgResIdl",
         "error { errorno: 0 } data { msgId: 7 groupId: 3001 recordId: 12 }", "0a 02 08 00 12 07 08 07 10 b9 17 18 0c"},
        {"protobuf.GetGroupMsg.GetGroupMsgResIdl",
         R"(data { groupMsg { groupInfo { groupId: 3001 groupType: 3 } msgList { msgId: 5 groupId: 3001 msgType: 1
            userId: 77 content: "你好" createTime: 1702900000 recordId: 3 userInfo { userId: 77 userName: "zq_a"
            zshowIcon { icon: "i" name: "n" url: "u" } permission { isGroupManager: 1 } } } } allowEggs: 1 })",
         "12 40 0a 3c 0a 06 08 b9 17 a0 01 03 12 32 08 05 10 b9 17 18 01 20 4d 2a 06 e4 bd a0 e5 a5 bd 40 a0 e2 80 ac "
         "06 48 03 52 17 08 4d 12 04 7a 71 5f 61 6a 02 10 01 72 09 0a 01 69 12 01 6e 1a 01 75 10 01"},
        {"protobuf.UploadClientLog.UploadClientLogResIdl", R"(error { errorno: 110003 usermsg: "稍后再试" })",
         "0a 12 08 b3 db 06 12 0c e7 a8 8d e5 90 8e e5 86 8d e8 af 95"},
        {"protobuf.PushNotify.PushNotifyResIdl",
         R"(pushTime: 1702900000123 multiMsg { cmd: 202006 data { groupId: 3001 msgId: 8 type: 1 et: "1702900000"
            groupType: 3 } } multiMsg { data { groupId: 6 msgId: 9 type: 3 groupType: 6 } })",
         "08 fb ca ff e5 c7 31 12 1b 08 96 aa 0c 12 15 08 b9 17 10 08 20 01 32 0a 31 37 30 32 39 30 30 30 30 30 38 03 "
         "12 0a 12 08 08 06 10 09 20 03 38 06"},
        {"protobuf.CommitPersonalMsg.CommitPersonalMsgResIdl",
         "data { msgId: 7 groupId: 6 recordId: 3 toUid: 9000000000 toUserType: 1 }",
         "12 0e 08 07 10 06 18 03 20 80 b4 c4 c3 21 28 01"},
        {"protobuf.CommitInviteMsg.CommitInviteMsgResIdl", "data { msgId: 7 groupId: 6 recordId: 1 }",
         "12 06 08 07 10 06 18 01"},
        {"protobuf.QueryUserInfos.QueryUserInfosResIdl",
         R"(data { id: 9000000000 name: "zq_b" intro: "hi" sex: 2 hasConcerned: 1 iconInfo { name: "vip" weight: 3
            iconUrl: "http://img.example.com/v.png" } remindMask: 0 })",
         "12 3e 08 80 b4 c4 c3 21 12 04 7a 71 5f 62 32 02 68 69 38 02 40 01 7a 25 0a 03 76 69 70 10 03 1a 1c 68 74 74 "
         "70 3a 2f 2f 69 6d 67 2e 65 78 61 6d 70 6c 65 2e 63 6f 6d 2f 76 2e 70 6e 67 80 01 00"},
        {"protobuf.GetPeerInfo.GetPeerInfoResIdl", R"(data { isAllowed: 0 lbs: "1km" })", "12 07 08 00 12 03 31 6b 6d"},
        {"protobuf.GetOnlineInfo.GetOnlineInfoResIdl",
         R"(data { gift { version: 4 } game { game_last_launchtime: 1 gameLastLaunchtime: 1702900000
            gameEnter { rateList { rate: 1 rate: 2 } } hasGameCenter: 1 } })",
         "12 18 0a 02 08 04 12 12 08 01 10 a0 e2 80 ac 06 1a 06 12 04 08 01 08 02 20 01"},
        {"protobuf.CommitReceivedPmsg.CommitReceivedPmsgResIdl",
         "data { readMsgId: 7 groupId: 6 toUid: 77 toUserType: 0 }", "12 08 08 07 10 06 18 4d 20 00"},
        {"protobuf.SetLocation.SetLocationResIdl",
         R"(data { location { distance: "1.2km" time: 1702900000 isHide: 0 } })",
         "12 11 0a 0f 0a 05 31 2e 32 6b 6d 10 a0 e2 80 ac 06 18 00"},
        {"protobuf.QueryForumDetail.QueryForumDetailResIdl",
         R"(data { portrait: "http://img.example.com/f.jpg" authen: "官方" })",
         "12 26 0a 1c 68 74 74 70 3a 2f 2f 69 6d 67 2e 65 78 61 6d 70 6c 65 2e 63 6f 6d 2f 66 2e 6a 70 67 12 06 e5 ae "
         "98 e6 96 b9"},
        {"protobuf.QueryHistoryMsg.QueryHistoryMsgResIdl",
         R"(data { total: 2 res { sendTime: 1702900000 type: 1 content: "早" id: 57 } res { sendTime: 1702800000
            type: 7 content: "[]" id: 56 } })",
         "12 23 08 02 12 0f 08 a0 e2 80 ac 06 10 01 1a 03 e6 97 a9 20 39 12 0e 08 80 d5 fa ab 06 10 07 1a 02 5b 5d 20 "
         "38"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.type);
        const std::string bytes = wiretest::bytesFromHex(c.bytes);
        // Parsing the text needs each field name to exist in the schema, so a renamed or missing
        // field already stops the test here, before any bytes are read.
        auto expected = wiretest::messageFromText(schema(), c.type, c.text);
        ASSERT_TRUE(expected);
        auto read = schema().newMessage(*expected->GetDescriptor());
        // The partial parse does not fail over required fields that are absent, but it still
        // refuses malformed bytes.
        ASSERT_TRUE(read->ParsePartialFromString(bytes));
        // The two checks complement each other. A field number that the schema does not declare is
        // kept as an unknown field and would be written out again, so the byte check could pass;
        // the text form prints it by number instead of by name and gives it away.
        EXPECT_EQ(read->ShortDebugString(), expected->ShortDebugString());
        EXPECT_EQ(wiretest::bytesOf(*read), bytes);
    }
}

// The answers the program reads already: the error record always (its
// defaults when the block is absent), the pull's item, and nothing for bytes
// that do not parse.
TEST(IMCommands, ReadyAnswersGiveTheirErrorAndItemAndRefuseBrokenBytes) {
    // What one answer must yield from its transform. The error number is compared as text, since
    // the error item holds it that way.
    struct Case {
        const char* name;
        int32_t cmd;
        const char* bytes;
        const char* errorNum;
        const char* errorMsg;
        const base::ClassInfo* item; // null: no "data"
    };
    // The error number is a varint: in the first case b2 db 06 is 50 + 91 * 128 + 6 * 16384 =
    // 110002. Empty bytes are a valid message with no fields set, which is why they read as error
    // "0" with an empty text. In the traffic answer, 48 05 is field 9 with value 5, and it must
    // not make the answer unreadable.
    const Case kCases[] = {
        {"a refused reminder switch", 104101, "0a 12 08 b2 db 06 12 0c e8 ae be e7 bd ae e5 a4 b1 e8 b4 a5", "110002",
         "设置失败", nullptr},
        {"an empty answer is a success", 104101, "", "0", "", nullptr},
        {"a refused mask change", 104102, "0a 09 08 c8 ef c0 01 12 02 6e 6f", "3160008", "no", nullptr},
        {"offline acknowledged", 1002, "0a 02 08 00", "0", "", nullptr},
        {"a statistics event acknowledged", 104001, "", "0", "", nullptr},
        {"a deletion with its group", 202004, "12 02 08 01", "0", "", nullptr},
        {"a traffic answer with a field it does not declare", 202101, "0a 02 08 00 12 02 48 05", "0", "", nullptr},
        {"a menu answer with an empty block", 208003, "12 00", "0", "", nullptr},
        {"a menu answer without one", 208003, "", "0", "", nullptr},
        {"a pull", 202003,
         "12 40 0a 3c 0a 06 08 b9 17 a0 01 03 12 32 08 05 10 b9 17 18 01 20 4d 2a 06 e4 bd a0 e5 a5 bd 40 a0 e2 80 ac "
         "06 48 03 52 17 08 4d 12 04 7a 71 5f 61 6a 02 10 01 72 09 0a 01 69 12 01 6e 1a 01 75 10 01",
         "0", "", &ZQCGroupMsgIDL::staticClassInfo()},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        auto transform = ZQCIDLTransformFactory::createReplyTransformWith(c.cmd);
        ASSERT_TRUE(transform);
        const std::string bytes = wiretest::bytesFromHex(c.bytes);
        auto result = transform->getMessageWithData(zqtest::bytesOf(bytes));
        ASSERT_TRUE(result);
        auto error = result->lookup("error").objectAs<ZQCIMErrorItem>();
        ASSERT_TRUE(error);
        EXPECT_EQ(error->errorNum.value_or("(none)"), c.errorNum);
        EXPECT_EQ(error->errorMsg.value_or("(none)"), c.errorMsg);
        auto item = result->lookup("data").object();
        // A null item demands that the result holds no "data" even where the answer carries such a
        // block, as the deletion does with 12 02 08 01.
        if (c.item == nullptr) {
            EXPECT_FALSE(item);
        } else {
            ASSERT_TRUE(item);
            // Class records are compared by address, so the item must be of exactly this class.
            EXPECT_EQ(&item->classInfo(), c.item);
        }
        // The same answer cut short reads as nothing.
        if (bytes.size() > 1) {
            // Dropping the last byte leaves a block shorter than its length says: 0a 02 08 00
            // becomes 0a 02 08, two bytes promised and one there. For 12 00 only the tag remains,
            // without a length. Empty bytes have nothing to cut and are skipped by the size check.
            const std::string cut = bytes.substr(0, bytes.size() - 1);
            EXPECT_FALSE(transform->getMessageWithData(zqtest::bytesOf(cut)));
        }
    }
}

// The client keeps a pulled message's id as 100 times the server's: an id
// whose scaled form does not fit 64 bits is refused, as a field out of its
// range is, and never stored wrapped; the rest of the pull reads as usual.
TEST(IMCommands, APulledIdThatDoesNotFitTheClientsScaleIsRefused) {
    // The limit is that of a signed 64-bit number, 9223372036854775807. The first id times 100 is
    // 9223372036854776000 and the receipt's position times 100 is 9223372036854775900, so both are
    // above it, while 5 and 6 become 500 and 600.
    auto transform = ZQCIDLTransformFactory::createReplyTransformWith(202003);
    ASSERT_TRUE(transform);
    // Group 3001: message 92233720368547760 (one past the largest that
    // scales), message 5, and a read receipt (6) naming position
    // 92233720368547759.
    const std::string bytes = wiretest::bytesFromHex(
        "0a 02 08 00 12 7b 0a 79 0a 06 08 b9 17 a0 01 03 12 14 08 b0 8f 85 d7 c7 c2 eb a3 01 10 b9 17 18 01 20 4d "
        "2a 01 61 12 0c 08 05 10 b9 17 18 01 20 4d 2a 01 62 12 4b 08 06 10 b9 17 18 16 20 4d 2a 40 7b 22 65 76 65 "
        "6e 74 49 64 22 3a 32 32 30 30 31 2c 22 65 76 65 6e 74 50 61 72 61 6d 22 3a 7b 22 72 65 61 64 4d 73 67 49 "
        "64 22 3a 22 39 32 32 33 33 37 32 30 33 36 38 35 34 37 37 35 39 22 7d 7d");
    auto result = transform->getMessageWithData(zqtest::bytesOf(bytes));
    ASSERT_TRUE(result);
    auto pull = result->lookup("data").objectAs<ZQCGroupMsgIDL>();
    // The checks run from left to right and stop at the first that fails, so count() is called
    // only on a list that exists, and the element taken next is known to be there.
    ASSERT_TRUE(pull && pull->groupMsg && pull->groupMsg->count() == 1);
    auto group = (*pull->groupMsg)[0].objectAs<ZQCIMGroupItem>();
    ASSERT_TRUE(group && group->msgList);
    // An id that is unset goes in as "(none)", so a message kept in the list without its id would
    // show up in the final comparison.
    std::vector<std::string> ids;
    for (const auto& value : *group->msgList) {
        auto message = value.objectAs<ZQCIMMsgItem>();
        ASSERT_TRUE(message);
        ids.push_back(message->msgId.value_or("(none)"));
        // The receipt itself must stay in the list with its read position unset. The value after
        // << is evaluated only when the check fails, and then there is one, so the dereference
        // never meets an empty optional.
        EXPECT_FALSE(message->lastReadMsgId) << *message->lastReadMsgId;
    }
    // Exactly two entries, in the order of the pull: the message with the oversized id is left out
    // as a whole, and its neighbours are not affected.
    EXPECT_EQ(ids, (std::vector<std::string>{"500", "600"}));
}

} // namespace imcommandstest
