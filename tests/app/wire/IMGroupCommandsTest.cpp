// The IM group, group-activity and chat-room commands on the wire: each
// registers its transform and result item; request dictionaries as the
// senders give them become the bytes protoc writes; answers fill their result
// items, absent fields and deep paths included; error-only and broken answers.
#include "app/items/ItemTestSupport.h"
#include "app/items/ZQCIMErrorItem.h"
#include "app/items/ItemTestSupport.h"
#include "app/wire/ItemTreeMatch.h"
#include "app/wire/WireTestSupport.h"
#include "app/wire/ZQCIDLCommandTable.h"
#include "app/wire/ZQCIDLTransformFactory.h"

#include "support/TestValues.h"

#include <gtest/gtest.h>

#include <string>

namespace imgroupcommandstest {

// Drives the command table and the transform factory from tables of cases, in both directions
// across the wire. A request starts as a JSON envelope, goes through the transform its command
// number selects and ends as bytes compared with fixed hex. An answer starts as protobuf text or
// raw hex and ends as a result whose "error" and "data" entries are inspected. The tests share no
// objects, only the factory's registrations, which the first two make before they ask for a
// transform. The table below also decides how an answer is tested: commands with an item have
// their data read, the others only their error.
struct Command {
    // The key for both lookups: the row in the command table and the transform in the factory.
    int32_t cmd;
    // Compared letter for letter with the table's text, so spellings such as
    // "ZQCZQCDelGroupUsersTrans" and "ZQCUpdataChatRoomTopicTrans" have to stay exactly as they
    // are.
    const char* transform;
    const char* item; // null: the transform reads only the error
};

// Numbers are not contiguous, so a new command needs its own row here. The nine rows with a null
// item are the commands whose success and refusal answers ErrorOnlyAnswersAndBrokenBodies reads;
// the sixteen others appear in AnswersFillTheirResultItems.
constexpr Command kCommands[] = {
    {103002, "ZQCIDLQueryGroupsByFidTrans", "ZQCGroupListIDL"},
    {103003, "ZQCIDLQueryGroupsByUidTrans", "ZQCGroupListIDL"},
    {103004, "ZQCIDLQueryGroupDetailTrans", "ZQCIMGroupDetailIDL"},
    {103005, "ZQCIDLQueryGroupUserListTrans", "ZQCIMGroupUserListIDL"},
    {103006, "ZQCIDLQueryGroupGradeTrans", "ZQCIMGroupGradeIDL"},
    {103007, "ZQCIDLSearchGroupTrans", "ZQCSearchGroupIDL"},
    {103009, "ZQCNearbyGroupTrans", "ZQCNearbyGroupListIDL"},
    {103010, "ZQCQueryGroupLocationTrans", "ZQCQueryGroupPlaceItem"},
    {103011, "ZQCQueryGroupCountTrans", "ZQCQueryGroupCountItemIDL"},
    {103012, "ZQCQueryHotGroupTrans", "ZQCHotGroupListIDL"},
    {103013, "ZQCIDLQueryPrizeTrans", "ZQCIMQueryPrizeIDL"},
    {103015, "ZQCIDLQueryGActivitiesTrans", "ZQCGroupActiVitiesDetailItem"},
    {103101, "ZQCCreateGroupTrans", "ZQCIMGroupCreateIDL"},
    {103102, "ZQCUpdateGroupTrans", nullptr},
    {103103, "ZQCReportGroupTrans", nullptr},
    {103104, "ZQCDelGroupTrans", nullptr},
    {103110, "ZQCApplyJoinGroupTrans", nullptr},
    {103111, "ZQCAddGroupUsersTrans", nullptr},
    {103112, "ZQCZQCDelGroupUsersTrans", nullptr},
    {103120, "ZQCIDLCreateGActivitiesTrans", "ZQCAddGActivitiesIDL"},
    {103121, "ZQCIDLDeleteGActivitiesTrans", nullptr},
    {106001, "ZQCQueryChatRoomTrans", "ZQCQueryChatRoomInfoIDL"},
    {106101, "ZQCEnterChatRoomTrans", "ZQCEnterChatRoomIDL"},
    {106102, "ZQCQuitChatRoomTrans", nullptr},
    {106103, "ZQCUpdataChatRoomTopicTrans", nullptr},
};

// Every command's row names its transform and item, and with the messages
// and the item in the program its transform is registered; 103008 and
// 103014 carry no command.
TEST(IMGroupCommands, EachCommandRegistersItsTransformAndItem) {
    // Has to come before the factory is asked for anything: otherwise the null expected for 103008
    // and 103014 would prove nothing. The request test makes the same call, so it must be
    // repeatable within one process.
    ZQCIDLTransformFactory::registerCommandTransforms();
    for (const Command& c : kCommands) {
        // The assertions below are the same lines for each command; the trace puts the number into
        // the failure message.
        SCOPED_TRACE(c.cmd);
        const ZQCIDLCommandRow* row = nullptr;
        // A linear search without a break: if two rows carried the same number, the last would be
        // the one checked. The pointer is used after the loop, so the table has to outlive it.
        for (const ZQCIDLCommandRow& candidate : ZQCIDLCommandTable())
            if (candidate.cmd == c.cmd)
                row = &candidate;
        // ASSERT rather than EXPECT, because the next lines dereference the row. It ends the whole
        // test, so commands after a missing one are not checked in that run.
        ASSERT_TRUE(row);
        // STREQ compares the characters; EXPECT_EQ on two const char* would compare addresses.
        EXPECT_STREQ(row->transform, c.transform);
        // Null on either side becomes "(none)", so a command without an item matches only a row
        // without one. For 103102 both sides read "(none)"; a class name in its row would fail
        // here. The std::string also makes this a comparison of text, not of pointers.
        EXPECT_EQ(std::string(row->itemClass ? row->itemClass : "(none)"), c.item ? c.item : "(none)");
        // The row holds only names; this shows that the factory can really build something for the
        // number.
        EXPECT_TRUE(ZQCIDLTransformFactory::createIDLTransFormWith(c.cmd));
    }
    // The gaps in the numbering are checked for requests and replies separately, since the factory
    // has a creation method for each.
    for (int32_t cmd : {103008, 103014}) {
        // This loop sets no trace, so the number is streamed into the message instead.
        EXPECT_FALSE(ZQCIDLTransformFactory::createIDLTransFormWith(cmd)) << cmd;
        EXPECT_FALSE(ZQCIDLTransformFactory::createReplyTransformWith(cmd)) << cmd;
    }
}

// Each request as its sender fills it, {"cuid": ..., "data": parameters},
// against the bytes protoc --encode writes for the text form beside it.
TEST(IMGroupCommands, RequestDictionariesBecomeTheBytesProtocWrites) {
    struct Case {
        // Joined with `sent` in the failure trace, so it says what is special about the row.
        const char* name;
        // Selects the transform, and with it the message type the dictionary is written as.
        int32_t cmd;
        // Numbers mostly come as text, but a plain number gives the same bytes: 103006 with "7"
        // and 103013 with 7 both write 08 07. Where a "cuid" is given, it does not show up in the
        // expected bytes.
        const char* envelope; // JSON: texts as the senders give them
        // Reading a row: in 0a 04 08 81 cc 3a, 0a is field 1 with a length (1 * 8 + 2), 04 the
        // length, 08 field 1 as a varint, and 81 cc 3a is 1 + 76 * 128 + 58 * 16384 = 960001.
        const char* bytes;    // protoc --encode of `sent`
        // Shown in the trace only and never parsed here, so a change to a row's bytes needs the
        // same change to this text by hand.
        const char* sent;
    };
    // Fields go out by number, whatever the order of the JSON keys: the second 103002 row lists
    // width first, yet its bytes begin with forumId. A given "0" is written (18 00 for offset),
    // while a key left out writes nothing. Text too large for an int32 stops at the maximum:
    // 99999999999 becomes ff ff ff ff 07, which is 2147483647. A negative int32 is sign-extended
    // to 64 bits, hence the ten bytes for -1. The outer tag follows the schema: 0a is number 1, 12
    // number 2 and 22 number 4.
    static const Case kCases[] = {
        {"forum groups, first page: offset 0 is written", 103002,
         R"({"cuid": "C", "data": {"forumId": "123", "type": "1", "offset": "0", "rn": "50", "height": "140", "width": "140"}})",
         "0a 0e 08 7b 10 01 18 00 20 32 28 8c 01 30 8c 01",
         R"(data { forumId: 123 type: 1 offset: 0 rn: 50 height: 140 width: 140 })"},
        {"forum groups, the hot list's page 1", 103002,
         R"({"data": {"width": "140", "height": "140", "rn": "20", "offset": "50", "type": "2", "forumId": "123"}})",
         "0a 0e 08 7b 10 02 18 32 20 14 28 8c 01 30 8c 01",
         R"(data { forumId: 123 type: 2 offset: 50 rn: 20 height: 140 width: 140 })"},
        {"own groups: width before height", 103003, R"({"cuid": "C", "data": {"height": "140", "width": "140"}})",
         "0a 06 08 8c 01 10 8c 01", R"(data { width: 140 height: 140 })"},
        {"another user's groups, a 64-bit id", 103003,
         R"({"data": {"height": "140", "width": "140", "friendId": "4294967296", "isGuest": "1"}})",
         "0a 0e 08 8c 01 10 8c 01 18 80 80 80 80 10 20 01",
         R"(data { width: 140 height: 140 friendId: 4294967296 isGuest: 1 })"},
        {"a group's detail", 103004,
         R"({"data": {"groupId": "810001", "smallHeight": "100", "smallWidth": "100", "bigHeight": "640", "bigWidth": "640", "from": "frs"}})",
         "0a 13 08 91 b8 31 10 64 18 64 20 80 05 28 80 05 32 03 66 72 73",
         R"(data { groupId: 810001 smallHeight: 100 smallWidth: 100 bigHeight: 640 bigWidth: 640 from: "frs" })"},
        {"a first member page by joining time", 103005,
         R"({"cuid": "C", "data": {"orderType": "2", "rn": "100", "offset": "0", "groupId": "810001"}})",
         "0a 0a 08 91 b8 31 10 00 18 64 20 02", R"(data { groupId: 810001 offset: 0 rn: 100 orderType: 2 })"},
        {"the grade table: data at number 4", 103006, R"({"data": {"groupId": "7"}})", "22 02 08 07",
         R"(data { groupId: 7 })"},
        {"a search beyond int32 goes out as its largest", 103007, R"({"data": {"groupId": "99999999999"}})",
         "0a 06 08 ff ff ff ff 07", R"(data { groupId: 2147483647 })"},
        {"nearby groups, the first page", 103009,
         R"({"data": {"lat": "39.990000", "lng": "116.470000", "offset": "0", "rn": "30", "width": "140", "height": "140"}})",
         "0a 1c 09 1f 85 eb 51 b8 fe 43 40 11 ae 47 e1 7a 14 1e 5d 40 18 00 20 1e 30 8c 01 38 8c 01",
         R"(data { lat: 39.99 lng: 116.47 offset: 0 rn: 30 width: 140 height: 140 })"},
        {"a group's place: longitude at 2, latitude at 3", 103010,
         R"({"data": {"lat": "39.990000", "lng": "116.470000", "groupId": "810001"}})",
         "0a 16 08 91 b8 31 11 ae 47 e1 7a 14 1e 5d 40 19 1f 85 eb 51 b8 fe 43 40",
         R"(data { groupId: 810001 lng: 116.47 lat: 39.99 })"},
        {"the counts: longitude at 1", 103011, R"({"data": {"lat": "39.990000", "lng": "116.470000"}})",
         "0a 12 09 ae 47 e1 7a 14 1e 5d 40 11 1f 85 eb 51 b8 fe 43 40", R"(data { lng: 116.47 lat: 39.99 })"},
        {"hot groups", 103012, R"({"data": {"offset": "20", "rn": "20", "height": "140", "width": "140"}})",
         "0a 0a 08 14 10 14 18 8c 01 20 8c 01", R"(data { offset: 20 rn: 20 height: 140 width: 140 })"},
        {"the prize: data at 2, no error", 103013, R"({"data": {"groupId": 7}})", "12 02 08 07",
         R"(data { groupId: 7 })"},
        {"an activity", 103015, R"({"data": {"activityId": "5001", "from": "1"}})", "0a 05 08 89 27 10 01",
         R"(data { activityId: 5001 from: 1 })"},
        {"a new group: flag 0 is written", 103101,
         R"({"data": {"name": "ab", "groupType": "2", "flag": "0", "page_from_dim": "mygp"}})",
         "0a 0e 12 02 61 62 48 02 50 00 5a 04 6d 79 67 70",
         R"(data { name: "ab" groupType: 2 flag: 0 page_from_dim: "mygp" })"},
        {"a new group with its place", 103101,
         R"({"data": {"forumId": "2000000017", "name": "夜拍", "intro": "i", "portrait": "p1", "position": "望京", "business": "望京", "lng": "116.470000", "lat": "39.990000", "groupType": "3", "flag": "1"}})",
         "0a 3b 08 91 a8 d6 b9 07 12 06 e5 a4 9c e6 8b 8d 1a 01 69 22 02 70 31 2a 06 e6 9c 9b e4 ba ac 32 06 e6 9c 9b "
         "e4 ba ac 39 ae 47 e1 7a 14 1e 5d 40 41 1f 85 eb 51 b8 fe 43 40 48 03 50 01",
         R"(data { forumId: 2000000017 name: "夜拍" intro: "i" portrait: "p1" position: "望京" business: "望京" lng: 116.47 lat: 39.99 groupType: 3 flag: 1 })"},
        {"an update's flag", 103102, R"({"data": {"groupId": "7", "flag": "2"}})", "0a 04 08 07 68 02",
         R"(data { groupId: 7 flag: 2 })"},
        {"an update's photo wall", 103102, R"({"data": {"groupId": "7", "album": "11,12"}})",
         "0a 09 08 07 5a 05 31 31 2c 31 32", R"(data { groupId: 7 album: "11,12" })"},
        {"a report of type 0", 103103, R"({"data": {"groupId": "7", "reportType": "0"}})", "0a 04 08 07 10 00",
         R"(data { groupId: 7 reportType: 0 })"},
        {"a dissolved group: data at 2", 103104, R"({"data": {"groupId": "7"}})", "12 02 08 07",
         R"(data { groupId: 7 })"},
        {"an application with its inviter", 103110,
         R"({"data": {"groupId": "810002", "userMsg": "你好", "inviteUserId": "9000000000", "joinType": "1"}})",
         "0a 14 08 92 b8 31 12 06 e4 bd a0 e5 a5 bd 18 80 b4 c4 c3 21 20 01",
         R"(data { groupId: 810002 userMsg: "你好" inviteUserId: 9000000000 joinType: 1 })"},
        {"an accepted application", 103111,
         R"({"data": {"groupId": "810001", "userIds": "40200", "sysMsgId": "12", "sysGroupId": "9", "decision": "1", "joinType": "0"}})",
         "0a 13 08 91 b8 31 12 05 34 30 32 30 30 18 0c 20 09 28 01 38 00",
         R"(data { groupId: 810001 userIds: "40200" sysMsgId: 12 sysGroupId: 9 decision: 1 joinType: 0 })"},
        {"two members removed", 103112, R"({"data": {"groupId": "810001", "userIds": "40002,40003"}})",
         "0a 11 08 91 b8 31 12 0b 34 30 30 30 32 2c 34 30 30 30 33",
         R"(data { groupId: 810001 userIds: "40002,40003" })"},
        {"a new activity, its time 64-bit", 103120,
         R"({"data": {"groupId": "810001", "gActivityTitle": "晨拍", "gActivityContent": "", "gActivityArea": "南门", "gActivityTime": "4102444800", "commitType": "0"}})",
         "0a 1e 08 91 b8 31 1a 06 e6 99 a8 e6 8b 8d 22 00 2a 06 e5 8d 97 e9 97 a8 30 80 ae 99 a4 0f 38 00",
         R"(data { groupId: 810001 gActivityTitle: "晨拍" gActivityContent: "" gActivityArea: "南门" gActivityTime: 4102444800 commitType: 0 })"},
        {"a deleted activity", 103121, R"({"data": {"groupId": "810001", "activityId": "5002"}})",
         "0a 07 08 91 b8 31 10 8a 27", R"(data { groupId: 810001 activityId: 5002 })"},
        {"a room's state", 106001, R"({"data": {"groupId": "960001"}})", "0a 04 08 81 cc 3a",
         R"(data { groupId: 960001 })"},
        {"entering a room after none: -1 takes ten bytes", 106101, R"({"cuid": "C", "data": {"lastGroupId": "-1"}})",
         "0a 0b 08 ff ff ff ff ff ff ff ff ff 01", R"(data { lastGroupId: -1 })"},
        {"leaving with a freeze", 106102, R"({"data": {"groupId": "960001", "needFreeze": "1"}})",
         "0a 06 08 81 cc 3a 10 01", R"(data { groupId: 960001 needFreeze: 1 })"},
        {"a room's topic", 106103, R"({"data": {"groupId": "960001", "title": "器材", "content": ""}})",
         "0a 0e 08 81 cc 3a 12 06 e5 99 a8 e6 9d 90 1a 00", R"(data { groupId: 960001 title: "器材" content: "" })"},

    };
    // Repeated here so that the test also holds when a filter runs it without the first one.
    ZQCIDLTransformFactory::registerCommandTransforms();
    for (const Case& c : kCases) {
        // Adds the text form, so a failing hex comparison can be read against the fields it stands
        // for.
        SCOPED_TRACE(std::string(c.name) + ": " + c.sent);
        auto envelope = zqtest::jsonDictionary(c.envelope);
        // A row whose JSON gives no dictionary stops the test here, before it could be mistaken
        // for a fault in the transform.
        ASSERT_TRUE(envelope);
        auto transform = ZQCIDLTransformFactory::createIDLTransFormWith(c.cmd);
        ASSERT_TRUE(transform);
        // The transform gets the whole envelope and finds "data" in it itself, as it does with a
        // sender's dictionary.
        auto bytes = transform->getProtoBufDataWithDic(envelope);
        // Needed before the dereference below; a transform that refuses the dictionary ends the
        // test.
        ASSERT_TRUE(bytes);
        // Compares the exact bytes and does not parse them back, because a parser accepts fields
        // in any order and would hide a changed order. Both sides must keep their length, as
        // several rows contain 00 bytes.
        EXPECT_EQ(zqtest::text(*bytes), wiretest::bytesFromHex(c.bytes));
    }
}

// Answers in protobuf's text form read by their command's transform: every
// item's class, its numbers as decimal text (positions with six decimals),
// absent scalars as "0" or "", absent records and unknown paths unset.
TEST(IMGroupCommands, AnswersFillTheirResultItems) {
    struct Case {
        const char* name;
        // Besides choosing the transform, it leads to the package from which the answer's message
        // type is built.
        int32_t cmd;
        const char* text;     // the response envelope
        const char* expected; // the item tree; null for an absent property
    };
    // Three kinds of absence have to stay apart. For 103005 an empty data gives memberNum "0",
    // userList [] and permission null. For 106001 a missing status or leftTime stays null although
    // both are numbers, while leftTime sent as 0 reads "0" and a missing maxUserNum still reads
    // "0". A row names only the properties it is about: the second 103005 row leaves out the
    // "@class" the first one checks.
    static const Case kCases[] = {
        {"a forum's groups: its answer has no count field", 103002,
         R"(data { groups { groupId: 810001 forumId: 2000000017 name: "风光" authorId: 9000000000 grade: 2 }
                   groupPerm { isForumManager: 1 createOfficialTip: "t" } })",
         R"({"@class": "ZQCGroupListIDL", "groupNum": null,
             "groupList": [{"@class": "ZQCIMGroupListItem", "groupID": "810001", "forumID": "2000000017",
                            "groupName": "风光", "groupOwnerID": "9000000000", "groupGrade": "2", "groupInfo": ""}],
             "groupPerm": {"isForumOwner": "1", "createOfficalGroupTip": "t", "canCreateNormalGroup": "0"}})"},
        {"a user's groups: the lower-case counts", 103003,
         R"(data { groups { groupId: 1 } commonGroups { groupId: 2 } groupnum: 3 commongroupnum: 1 })",
         R"({"groupNum": "3", "commonGroupNum": "1", "groupList": [{"groupID": "1"}],
             "commonGroupList": [{"groupID": "2"}], "groupPerm": null})"},
        {"a detail with photos, members and an activity", 103004,
         R"(data { group { groupId: 7 lat: 39.99 lng: 116.47 authorId: 4294967296 flag: 2 }
                   photo { smallurl: "s" bigurl: "b" picId: "p" } photo { picId: "q" }
                   member { userId: 40001 permission { isGroupManager: 1 } zshowIcon { icon: "i" name: "n" } }
                   isJoin: 1 canJoinGroupNum: 10 activity { activityId: 5001 activityTitle: "晨拍" } })",
         R"({"@class": "ZQCIMGroupDetailIDL", "isJoin": "1", "canJoinGroupNum": "10", "joinGroupNum": "0",
             "group": {"@class": "ZQCIMGroupDetail", "groupId": "7", "lat": "39.990000", "lng": "116.470000",
                       "authorId": "4294967296", "flag": "2", "name": ""},
             "photo": [{"smallurl": "s", "bigurl": "b", "picId": "p"}, {"smallurl": "", "picId": "q"}],
             "member": [{"userId": "40001", "permission": {"isGroupManager": "1", "isGroupOwner": "0"},
                         "zshowIcon": [{"icon": "i", "name": "n"}]}],
             "groupActivities": {"activityId": "5001", "activityTitle": "晨拍", "isEnd": "0"}})"},
        {"a detail without an activity or photos", 103004, R"(data { group { groupId: 7 } })",
         R"({"groupActivities": null, "photo": [], "isJoin": "0"})"},
        {"a member page", 103005,
         R"(data { memberNum: 160 userList { userId: 30001 loginTime: 1419000000 permission { isGroupOwner: 1 }
                   zshowIcon { icon: "i" } } permission { isGroupOwner: 1 } })",
         R"({"@class": "ZQCIMGroupUserListIDL", "memberNum": "160",
             "userList": [{"@class": "ZQCIMGroupUserListItem", "userId": "30001", "loginTime": "1419000000",
                           "lastReplyTime": "0", "permission": {"isGroupOwner": "1"}}],
             "permission": {"isGroupOwner": "1", "isGroupManager": "0"}})"},
        {"a member page without count or members", 103005, R"(data { })",
         R"({"memberNum": "0", "userList": [], "permission": null})"},
        {"a grade table", 103006,
         R"(data { groupInfo { groupId: 7 activeDay: 40 } gradeInfos { grade: 1 intro: "一级" maxMemberNum: 300 }
                   memberPerm { isAuthor: 1 } })",
         R"({"@class": "ZQCIMGroupGradeIDL", "groupInfo": {"groupId": "7", "activeDay": "40", "grade": "0"},
             "gradeInfos": [{"grade": "1", "intro": "一级", "maxMemberNum": "300", "thresholdDay": "0"}]})"},
        {"a found group", 103007, R"(data { group { groupId: 2147483647 name: "夜景" memberNum: 30 } })",
         R"({"@class": "ZQCSearchGroupIDL", "group": {"groupID": "2147483647", "groupName": "夜景", "memberNum": "30"}})"},
        {"nearby groups by business area", 103009,
         R"(data { groups { business: "望京" groups { groupId: 810001 lat: 39.99 lng: 116.47 distance: 120
                                                        lastMsgId: 9000000000 isNewlyCreate: 1 } }
                   groups { business: "国贸" } geo: 1 offset: 0 hasMore: 1 })",
         R"({"@class": "ZQCNearbyGroupListIDL", "offset": "0", "hasMore": "1", "geo": "1",
             "groups": [{"@class": "ZQCBusinessItem", "business": "望京",
                         "groups": [{"@class": "ZQCNearbyGroupItem", "groupId": "810001", "lat": "39.990000",
                                     "lng": "116.470000", "distance": "120", "lastMsgId": "9000000000",
                                     "isNewlyCreate": "1", "isRecentlyReply": "0", "forumShowName": "",
                                     "qrcode": null}]},
                        {"business": "国贸", "groups": []}]})"},
        {"a group's place", 103010, R"(data { position: "望京街" business: "望京" business: "国贸" })",
         R"({"@class": "ZQCQueryGroupPlaceItem", "position": "望京街", "business": ["望京", "国贸"]})"},
        {"the groups entry's counts", 103011,
         R"(data { userGroupCount: 2 localGroupCount: 500 banner { link: "https://www.example.com/b" picUrl: "p" } })",
         R"({"@class": "ZQCQueryGroupCountItemIDL", "userGroupCount": "2", "localGroupCount": "500",
             "banner": {"@class": "ZQCQueryGroupEntryBanner", "link": "https://www.example.com/b", "picUrl": "p"}})"},
        {"hot groups, no more flag", 103012, R"(data { groups { groupId: 3 forumShowName: "摄影" } })",
         R"({"@class": "ZQCHotGroupListIDL", "hasMore": "0",
             "groupItemsArray": [{"groupId": "3", "forumShowName": "摄影", "qrcode": null}]})"},
        {"a prize", 103013,
         R"(data { msgInOneDay: 1 prize { name: "背带" type: 1 link: "https://www.example.com/p" prizeId: 31
                   opTime: 1419000000 } })",
         R"({"@class": "ZQCIMQueryPrizeIDL", "msgInOneDay": "1", "noSendMsgTip": "",
             "prize": {"name": "背带", "type": "1", "link": "https://www.example.com/p", "prizeId": "31",
                       "opTime": "1419000000", "subType": "0"}})"},
        {"an activity, its creator 64-bit", 103015,
         R"(data { activityId: 5001 groupId: 810001 userId: 9000000000 gActivityTitle: "晨拍"
                   gActivityTime: 4102444800 })",
         R"({"@class": "ZQCGroupActiVitiesDetailItem", "activityId": "5001", "userId": "9000000000",
             "gActivityTime": "4102444800", "gActivityArea": "", "isEnd": "0"})"},
        {"a created group", 103101, R"(data { group { groupId: 820001 name: "ab" groupType: 2 } })",
         R"({"@class": "ZQCIMGroupCreateIDL", "group": {"groupId": "820001", "name": "ab", "groupType": "2"}})"},
        {"a created activity: its id 64-bit, three rules find nothing", 103120,
         R"(data { groupId: 810001 activityId: 9000000000 gActivityTitle: "晨拍" gActivityTime: 1419300000 })",
         R"({"@class": "ZQCAddGActivitiesIDL", "activityId": "9000000000", "gActivityTitle": "晨拍",
             "gActivityTime": "1419300000", "gActivityArea": "", "groupID": null, "gActivityContent": null,
             "commitType": null})"},
        {"a room with its time and state", 106001,
         R"(data { userNum: 2 userList { userId: 40010 } maxUserNum: 8 status: 1 leftTime: 0 lastMsgId: 7 })",
         R"({"@class": "ZQCQueryChatRoomInfoIDL", "userNum": "2", "maxUserNum": "8", "status": "1",
             "leftTime": "0", "lastMsgId": "7", "title": "", "userList": [{"userId": "40010"}]})"},
        {"a room that says neither: both stay unset", 106001, R"(data { userNum: 2 })",
         R"({"userNum": "2", "status": null, "leftTime": null, "maxUserNum": "0"})"},
        {"an entered room", 106101,
         R"(data { groupId: 960001 userNum: 3 userList { userId: 40010 } durationTime: 1800
                   topicList { title: "器材" content: "c" } lastMsgId: 9000000000 })",
         R"({"@class": "ZQCEnterChatRoomIDL", "groupID": "960001", "userNum": "3", "durationTime": "1800",
             "silenceTime": "0", "lastID": "9000000000", "userList": [{"userId": "40010"}],
             "topicList": [{"@class": "ZQCChatroomTopicItem", "title": "器材", "content": "c"}]})"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Stays empty if no row has the number; the type then becomes ".ResIdl", which names no
        // message.
        std::string word;
        for (const ZQCIDLCommandRow& row : ZQCIDLCommandTable())
            if (row.cmd == c.cmd)
                word = row.package;
        // The response message repeats the package's last part: "protobuf.SearchGroup" gives
        // "protobuf.SearchGroup.SearchGroupResIdl". For a package without a dot, rfind returns
        // npos, and npos + 1 wraps to 0, so the whole word is taken.
        const std::string type = word + "." + word.substr(word.rfind('.') + 1) + "ResIdl";
        auto result = wiretest::replyFromText(c.cmd, type, c.text);
        ASSERT_TRUE(result);
        // No row sends an error, yet an error item is expected all the same: callers can read the
        // outcome from it without first asking whether the answer had one.
        auto error = result->lookup("error").objectAs<ZQCIMErrorItem>();
        ASSERT_TRUE(error);
        // The fallback "(none)" tells an unset number from the text "0", which is what a success
        // has to hold.
        EXPECT_EQ(error->errorNum.value_or("(none)"), "0");
        // The item is turned into a plain tree first, so one JSON value can check nested items,
        // lists and class names together.
        wiretest::expectHolds(zqtest::plainTree(result->get("data")), zqtest::json(c.expected), "data");
    }
}

// Answers read for their error alone, wherever their envelope puts it, and
// bodies that do not parse: cut short, or with a zero tag inside.
TEST(IMGroupCommands, ErrorOnlyAnswersAndBrokenBodies) {
    struct Case {
        const char* name;
        int32_t cmd;
        // Raw hex rather than text form, because a broken body has no text form to write.
        const char* bytes;
        const char* errorNum; // null: the body does not parse
        // Looked at only when errorNum is set, so the broken rows leave it null.
        const char* errorMsg;
    };
    // The refused rows carry f4 8d 88 01, which is 116 + 13 * 128 + 8 * 16384 + 1 * 2097152 =
    // 2230004, and then 12 02 6e 6f for "no". Report answers keep their error at number 4 (tag
    // 22), so an error at number 1 (0a) is an unknown field there and the result is "0". The
    // broken rows fail in different places: a length of 4 with nothing after it, a tag of 0 in a
    // nested or in the outer message, and a last byte ff that announces another.
    static const Case kCases[] = {
        {"a report's error at number 4", 103103, "22 09 08 f4 8d 88 01 12 02 6e 6f", "2230004", "no"},
        {"a report's present 0 is a success", 103103, "22 02 08 00", "0", ""},
        {"a report's error at number 1 is not its error", 103103, "0a 02 08 05", "0", ""},
        {"a room left", 106102, "", "0", ""},
        {"a room's topic refused", 106103, "0a 09 08 f4 8d 88 01 12 02 6e 6f", "2230004", "no"},
        {"an update's answer data is not read", 103102, "12 04 0a 02 08 07", "0", ""},
        {"a dissolved group", 103104, "0a 02 08 00 12 02 08 07", "0", ""},
        {"a removal refused", 103112, "0a 09 08 f4 8d 88 01 12 02 6e 6f", "2230004", "no"},
        {"an application", 103110, "12 04 08 92 b8 31", "0", ""},
        {"an acceptance", 103111, "12 04 08 91 b8 31", "0", ""},
        {"a deleted activity", 103121, "12 02 20 01", "0", ""},
        {"a member page cut short", 103005, "12 05 08 a0 01 12 04", nullptr, nullptr},
        {"a zero tag inside a member page", 103005, "12 04 08 a0 01 00 12 00", nullptr, nullptr},
        {"a zero tag inside a report's answer", 103103, "22 02 08 00 00 01", nullptr, nullptr},
        {"a room's answer cut inside a varint", 106001, "12 02 08 ff", nullptr, nullptr},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Replies have their own creation method, so this is not the call the request test covers.
        auto transform = ZQCIDLTransformFactory::createReplyTransformWith(c.cmd);
        ASSERT_TRUE(transform);
        auto result = transform->getMessageWithData(zqtest::bytesOf(wiretest::bytesFromHex(c.bytes)));
        // A broken body must give no result at all, not a partial one: the cut member page holds a
        // complete memberNum of 160 (a0 01) before the break.
        if (c.errorNum == nullptr) {
            EXPECT_FALSE(result);
            // Skips the assertions on a result, the first of which would end the test for the
            // remaining rows.
            continue;
        }
        ASSERT_TRUE(result);
        auto error = result->lookup("error").objectAs<ZQCIMErrorItem>();
        ASSERT_TRUE(error);
        // A number sent as 0 and one not sent both have to read "0", so success looks the same
        // either way.
        EXPECT_EQ(error->errorNum.value_or("(none)"), c.errorNum);
        // As above, "(none)" would show a message that was left unset, which a success must not
        // have.
        EXPECT_EQ(error->errorMsg.value_or("(none)"), c.errorMsg);
        // Holds even when the body carries data: 103102 sends 12 04 0a 02 08 07, a group with id
        // 7, and still no data item may appear.
        EXPECT_FALSE(result->lookup("data").object());
    }
}

} // namespace imgroupcommandstest
