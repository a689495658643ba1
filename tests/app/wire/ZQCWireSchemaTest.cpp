/*
 * Checks the wire schema at two levels: its descriptors must carry the expected names, numbers and
 * types, and records made from them must keep their content when serialized. The first test reads
 * descriptors only. The other two create messages through the same shared schema, one filling them
 * from protobuf text and the other from hand-written bytes, then serialize them and compare the
 * outcome.
 */
#include "app/wire/WireTestSupport.h"

#include "app/wire/ZQCWireSchema.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <gtest/gtest.h>

namespace {

using google::protobuf::FieldDescriptor;

const ZQCWireSchema& wireSchema() {
    return ZQCWireSchema::shared();
}

// EXPECT is used because the ASSERT macros of gtest return without a value and so don't compile in
// a function that returns one.
std::unique_ptr<google::protobuf::Message> wireRecord(const char* type, const std::string& text) {
    auto message = wiretest::messageFromText(wireSchema(), type, text);
    EXPECT_TRUE(message) << type << ": " << text;
    return message;
}

TEST(ZQCWireSchema, FieldsCarryTheServicesNamesNumbersAndTypes) {
    struct Case {
        const char* message;
        const char* field;
        int number;
        FieldDescriptor::Type type;
        bool repeated;
    };
    // Names are matched exactly, case included, and belong to their own record: during_time is a
    // string in Abstract but an int32 in Voice, and common has number 39, 25 or 1 depending on the
    // request.
    const Case kCases[] = {
        {"zqclient.Error", "errorno", 1, FieldDescriptor::TYPE_INT32, false},
        {"zqclient.Error", "usermsg", 3, FieldDescriptor::TYPE_STRING, false},
        {"zqclient.CommonReq", "_client_type", 1, FieldDescriptor::TYPE_INT32, false},
        {"zqclient.CommonReq", "_timestamp", 8, FieldDescriptor::TYPE_INT64, false},
        {"zqclient.CommonReq", "NXUSS", 10, FieldDescriptor::TYPE_STRING, false},
        {"zqclient.CommonReq", "sign", 23, FieldDescriptor::TYPE_STRING, false},
        {"zqclient.CommonReq", "brand_type", 27, FieldDescriptor::TYPE_STRING, false},
        {"zqclient.Page", "has_prev", 7, FieldDescriptor::TYPE_INT32, false},
        {"zqclient.Anti", "days_tofree", 9, FieldDescriptor::TYPE_INT32, false},
        {"zqclient.Icon", "sprite_info", 8, FieldDescriptor::TYPE_STRING, true},
        {"zqclient.Media", "e_type", 14, FieldDescriptor::TYPE_UINT32, false},
        {"zqclient.Abstract", "during_time", 6, FieldDescriptor::TYPE_STRING, false},
        {"zqclient.Voice", "during_time", 2, FieldDescriptor::TYPE_INT32, false},
        {"zqclient.Zan", "liker_id", 5, FieldDescriptor::TYPE_INT64, true},
        {"zqclient.Level", "end_time", 4, FieldDescriptor::TYPE_INT32, false},
        {"zqclient.Props", "end_time", 7, FieldDescriptor::TYPE_STRING, false},
        {"zqclient.NewUser", "is_coreuser", 32, FieldDescriptor::TYPE_STRING, false},
        {"zqclient.GameAttr", "user_id", 1, FieldDescriptor::TYPE_STRING, false},
        {"zqclient.User", "id", 2, FieldDescriptor::TYPE_INT64, false},
        {"zqclient.User", "likeForum", 47, FieldDescriptor::TYPE_MESSAGE, true},
        {"zqclient.User", "friend_num", 56, FieldDescriptor::TYPE_INT64, false},
        {"zqclient.LikeForumInfo", "forum_id", 2, FieldDescriptor::TYPE_UINT64, false},
        {"zqclient.MyGroupInfo", "group_id", 1, FieldDescriptor::TYPE_UINT64, false},
        {"zqclient.FrsPage.DataReq", "common", 39, FieldDescriptor::TYPE_MESSAGE, false},
        {"zqclient.PbPage.DataReq", "common", 25, FieldDescriptor::TYPE_MESSAGE, false},
        {"zqclient.GetUserInfo.DataReq", "common", 1, FieldDescriptor::TYPE_MESSAGE, false},
        {"zqclient.FrsPage.DataRes", "thread_id_list", 8, FieldDescriptor::TYPE_INT64, true},
        {"zqclient.PbPage.PbPageResIdl", "data", 2, FieldDescriptor::TYPE_MESSAGE, false},
        {"protobuf.GroupPermission", "canCreatePersonalNum", 10, FieldDescriptor::TYPE_INT32, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.message) + "." + c.field);
        const auto* type = wireSchema().findMessage(c.message);
        // ASSERT, since the pointer is used on the next line; a missing record or field therefore
        // ends the whole table, while a wrong number or type lets the remaining cases run.
        ASSERT_TRUE(type);
        const auto* field = type->FindFieldByName(c.field);
        ASSERT_TRUE(field);
        EXPECT_EQ(field->number(), c.number);
        // This is the declared type, which is finer than the wire type: int32, int64, uint32 and
        // uint64 all travel as varints, so small values would give the same bytes under a wrong
        // declaration.
        EXPECT_EQ(field->type(), c.type);
        EXPECT_EQ(field->is_repeated(), c.repeated);
        EXPECT_FALSE(field->is_required());
        EXPECT_FALSE(field->has_default_value());
    }
    // The shared file holds its 83 records in the service's order.
    const auto* client = wireSchema().findMessage("zqclient.Error")->file();
    // Only top-level records count here, not nested ones such as FrsPage.DataReq. The count is
    // asserted first so that the indexes below, which start at 0 and end at 82, are valid.
    ASSERT_EQ(client->message_type_count(), 83);
    EXPECT_EQ(client->message_type(6)->name(), "Icon");
    EXPECT_EQ(client->message_type(35)->name(), "User");
    EXPECT_EQ(client->message_type(37)->name(), "MediaNum");
    EXPECT_EQ(client->message_type(82)->name(), "BetInfo");
}

// For the liker_id check at the end, the tag byte 0x28 is 5 * 8 + 0, field 5 as a varint. A packed
// list would instead be one tag 0x2a, a length of 2, then both ids.
TEST(ZQCWireSchema, UserRecordsKeepTheirValuesAndOrderThroughBytes) {
    EXPECT_EQ(wiretest::bytesOf(*wireRecord("zqclient.User", "")), "");
    // A negative int32 is a ten-byte varint (behind the two-byte tag of 32).
    EXPECT_EQ(wiretest::bytesOf(*wireRecord("zqclient.User", "sex: -1")).size(), 12u);
    // The numbers sit beyond narrower types: 3000000000 and 4000000000 don't fit an int32,
    // 18446744073709551615 is the largest uint64, and 9223372036854775808 is one more than an
    // int64 can hold. The icons are deliberately out of alphabetical order, so sorting them would
    // show.
    const std::string text = R"(id: 3000000000 sex: -1 iconinfo { name: "b" } iconinfo { name: "a" }
        likeForum { forum_id: 18446744073709551615 } groupList { group_id: 9223372036854775808 } friend_num: 4000000000)";
    auto user = wireRecord("zqclient.User", text);
    auto again = wireSchema().newMessage(*user->GetDescriptor());
    ASSERT_TRUE(again->ParseFromString(wiretest::bytesOf(*user)));
    EXPECT_EQ(again->ShortDebugString(), user->ShortDebugString());
    EXPECT_NE(again->ShortDebugString().find(R"(iconinfo { name: "b" } iconinfo { name: "a" })"), std::string::npos);
    // liker_id is unpacked: one tag (field 5, varint) per id.
    EXPECT_EQ(wiretest::bytesOf(*wireRecord("zqclient.Zan", "liker_id: 1 liker_id: 2")),
              std::string("\x28\x01\x28\x02", 4));
}

TEST(ZQCWireSchema, UnknownFieldsAndWrongWireTypesAreKeptAsTheyCame) {
    // end_time of Props is a string (field 7), of Level an int32 (field 4):
    // each sent with the other's wire type, plus an unknown field 99.
    struct Case {
        const char* type;
        std::string bytes;
    };
    // A tag is the field number * 8 plus the wire type. 0x38 is field 7 as a varint, where Props
    // has a string; 0x22 is field 4 with a length, where Level has an int32. The bytes 0x98 0x06
    // decode to 24 + 6 * 128 = 792, which is 99 * 8.
    const Case kCases[] = {
        {"zqclient.Props", std::string("\x38\x05\x08\x01", 4)},
        {"zqclient.Level", std::string("\x22\x02hi\x98\x06\x07", 7)},
        {"zqclient.NewUser", std::string("\x0a\x01x", 3)},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.type);
        auto message = wireSchema().newMessage(*wireSchema().findMessage(c.type));
        ASSERT_TRUE(message->ParseFromString(c.bytes));
        std::vector<const FieldDescriptor*> set;
        // ListFields returns only known fields that are set. A value with the wrong wire type goes
        // to the unknown fields instead, so end_time must not appear.
        message->GetReflection()->ListFields(*message, &set);
        for (const auto* field : set)
            EXPECT_NE(field->name(), "end_time");
        // Sizes are compared instead of bytes because known fields are written ahead of unknown
        // ones, which can change the order without losing anything.
        EXPECT_EQ(wiretest::bytesOf(*message).size(), c.bytes.size());
    }
}

} // namespace
