/*
 * Runs whole requests and replies through ZQCIDLBaseTransform, from dictionary to bytes and from
 * bytes to a result dictionary, then checks the command table and the factory that answers for its
 * rows. A transform is set up by a Row, which holds the request and reply types, the item class
 * and the variant; the fixture builds such rows from the test schema. Replies are mostly written
 * as text, serialised and decoded again, so the wire bytes are covered too. The factory test calls
 * registerCommandTransforms before it asks for transforms.
 */
#include "app/wire/WireTestItems.h"
#include "app/wire/WireTestSupport.h"

#include "app/items/ItemTestSupport.h"
#include "app/items/ZQCIMErrorItem.h"
#include "app/items/ZQCPBListItem.h"
#include "app/wire/ZQCIDLBaseTransform.h"
#include "app/wire/ZQCIDLCommandTable.h"
#include "app/wire/ZQCIDLReplyMapping.h"
#include "app/wire/ZQCIDLTransformFactory.h"

#include "support/TestValues.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using Variant = ZQCIDLBaseTransform::Variant;
using wiretest::WireInnerItem;
using wiretest::WireScalarsItem;
using zqtest::dict;

// The span only points into the string, so the string must outlive it. A temporary passed inside
// the same call is fine, as it lives until the full expression ends.
std::span<const uint8_t> byteSpan(const std::string& bytes) {
    return {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
}

class ZQCIDLTransformTest : public testing::Test {
protected:
    void SetUp() override { wiretest::registerTestItems(); }

    ZQCIDLBaseTransform transform(Variant variant, const char* reply = "TestResIdl",
                                  const base::ClassInfo* item = &WireScalarsItem::staticClassInfo()) {
        ZQCIDLBaseTransform::Row row;
        row.request = &wiretest::testType("TestReqIdl");
        row.reply = &wiretest::testType(reply);
        row.itemClass = item;
        row.variant = variant;
        row.name = "ZQCTestTrans";
        return ZQCIDLBaseTransform(wiretest::testSchema(), row);
    }

    // Serialises the text-form message and decodes it with t, so type has to be the reply type
    // that t was made with.
    std::shared_ptr<base::Dictionary> decode(ZQCIDLBaseTransform t, const char* type, const std::string& text) {
        auto message = wiretest::testFromText(type, text);
        EXPECT_TRUE(message);
        return t.getMessageWithData(byteSpan(wiretest::bytesOf(*message)));
    }
};

TEST_F(ZQCIDLTransformTest, RequestDictionaryBecomesTheCommandsMessage) {
    auto bytes = transform(Variant::Standard)
                     .getProtoBufDataWithDic(dict({{"cuid", "c"}, {"data", dict({{"text", "kw"}, {"i64", "12"}})}}));
    ASSERT_TRUE(bytes);
    auto sent = wiretest::parseTest("TestReqIdl", *bytes);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->ShortDebugString(), R"(data { i64: 12 text: "kw" } cuid: "c")");

    // No dictionary is an empty message, except for the guarded rows.
    auto empty = transform(Variant::Standard).getProtoBufDataWithDic(nullptr);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
    // A guarded row answers a null dictionary with a null result, yet an empty dictionary passes,
    // so the guard is on the pointer and not on the content.
    EXPECT_FALSE(transform(Variant::Guarded).getProtoBufDataWithDic(nullptr));
    EXPECT_TRUE(transform(Variant::Guarded).getProtoBufDataWithDic(dict({})));
}

TEST_F(ZQCIDLTransformTest, VariantsShapeTheResult) {
    const std::string reply = R"(error { errorno: 0 } data { i32: 4 ri32: 1 })";
    auto standard = decode(transform(Variant::Standard), "TestResIdl", reply);
    ASSERT_TRUE(standard);
    auto item = standard->lookup("data").objectAs<WireScalarsItem>();
    ASSERT_TRUE(item);
    EXPECT_FALSE(item->configured);
    EXPECT_EQ(item->i32Text, "4");
    // By the class's own rules a repeated int32 gives texts; the extra rule below turns the same
    // elements into numbers, which is how the two cases are told apart.
    EXPECT_TRUE((*item->ri32)[0].isString());

    auto noItem = decode(transform(Variant::NoItem), "TestResIdl", reply);
    ASSERT_TRUE(noItem);
    EXPECT_EQ(noItem->count(), 1u);
    EXPECT_TRUE(noItem->lookup("error").objectAs<ZQCIMErrorItem>());

    // The extra rule enters the number class for this item alone.
    auto extra = decode(transform(Variant::ExtraRule), "TestResIdl", reply);
    auto configured = extra->lookup("data").objectAs<WireScalarsItem>();
    ASSERT_TRUE(configured);
    EXPECT_TRUE(configured->configured);
    EXPECT_TRUE((*configured->ri32)[0].isNumber());

    // Both numberings of the envelope decode alike.
    auto flipped = decode(transform(Variant::Standard, "FlippedResIdl"), "FlippedResIdl", reply);
    ASSERT_TRUE(flipped);
    EXPECT_EQ(flipped->lookup("data").objectAs<WireScalarsItem>()->i32Text, "4");
}

TEST_F(ZQCIDLTransformTest, EmptyReplyGivesDefaultsForEveryRow) {
    for (Variant variant : {Variant::Standard, Variant::Guarded}) {
        // Zero bytes are a valid protobuf message with no field set, so this is a successful reply
        // of defaults and not a failure.
        auto result = transform(variant).getMessageWithData({});
        ASSERT_TRUE(result);
        EXPECT_EQ(result->lookup("error").objectAs<ZQCIMErrorItem>()->errorNum, "0");
        auto item = result->lookup("data").objectAs<WireScalarsItem>();
        ASSERT_TRUE(item);
        EXPECT_EQ(item->i32Text, "0");
    }
}

TEST_F(ZQCIDLTransformTest, DamagedRepliesFailClearlyAndUnknownFieldsAreSetAside) {
    auto t = transform(Variant::Standard);
    const std::string good = R"(data { i32: 9 text: "t" })";
    // The reply is one top-level field, data, so each shorter piece ends inside it. The cut starts
    // at 1 because zero bytes would decode as an empty message.
    const std::string bytes = wiretest::bytesOf(*wiretest::testFromText("TestResIdl", good));
    // Cut anywhere inside a field: nothing.
    for (size_t cut = 1; cut < bytes.size(); ++cut)
        EXPECT_FALSE(t.getMessageWithData(byteSpan(bytes.substr(0, cut)))) << cut;
    // 0x12 is field 2 with a length, here 5, but only one byte follows. In 0x0f on the next line
    // the low three bits are 7, a wire type protobuf doesn't define.
    EXPECT_FALSE(t.getMessageWithData(byteSpan(std::string("\x12\x05\x08", 3)))) << "a length beyond the bytes";
    EXPECT_FALSE(t.getMessageWithData(byteSpan(std::string("\x0f", 1)))) << "an unknown wire type";

    // Field 99 of data, and i32 (field 1) sent as length-delimited: neither
    // is applied, the rest is.
    const std::string unknown = std::string("\x12\x0c", 2) + std::string("\x9a\x06\x01x", 4) +
                                std::string("\x0a\x01y", 3) + std::string("\x42\x01t", 3) + std::string("\x12\x00", 2);
    // The second byte, 0x0c, gives data a length of 12: the 4 + 3 + 3 + 2 bytes of the four pieces
    // after it. If a piece changes size, this length must change too, or the pieces no longer line
    // up with the data message.
    auto result = t.getMessageWithData(byteSpan(unknown));
    ASSERT_TRUE(result);
    auto item = result->lookup("data").objectAs<WireScalarsItem>();
    // The text comes after both set-aside fields, so finding it shows that decoding went on past
    // them; i32 keeps its default instead of a misread value.
    EXPECT_EQ(item->text, "t");
    EXPECT_EQ(item->i32Text, "0");
}

// The transform gives its reply up: a text one rule alone reads is moved out
// of the message into the item, one that other rules read too (the same
// field, or a message other rules read into) is copied for each of them.
// Either way the items equal those filled from a message the caller keeps,
// the item's own rules included.
TEST_F(ZQCIDLTransformTest, AReplyGivenUpFillsWhatAKeptMessageFills) {
    // Many of the texts are longer than the 15 bytes that common std::string implementations keep
    // inside the object, so a move hands over a heap buffer. A text moved out too early would then
    // be missing from another rule's property.
    const std::string reply = R"(data {
        text: "12345678901234567890 天气" note: "记下的一段较长的文字，不止十五个字节"
        inner { name: "an inner name longer than fifteen" child { name: "a child name longer than fifteen" } }
        rinner { name: "the first element's name, long" } rinner { name: "y" }
        rtext: "a repeated text longer than fifteen" rtext: "\377 not UTF-8, and long enough" rtext: "cut\000 here"
        rnote { name: "a name no other rule reads, long" } rnote { name: "cut\000 after the zero byte" } })";
    for (const Variant variant : {Variant::Standard, Variant::ExtraRule}) {
        SCOPED_TRACE(static_cast<int>(variant));
        auto given = decode(transform(variant), "TestResIdl", reply);
        ASSERT_TRUE(given);
        auto kept = wiretest::testFromText("TestResIdl", reply);
        ASSERT_TRUE(kept);
        auto keptItem = std::make_shared<WireScalarsItem>();
        // An ExtraRule transform configures its item itself; the one filled by hand has to get the
        // same rules here, or the comparison would not be like with like.
        if (variant == Variant::ExtraRule)
            keptItem->setOtherConfig();
        auto expected = ZQCIDLReplyMapping::parseData(*kept, keptItem);
        ASSERT_TRUE(expected);
        EXPECT_EQ(zqtest::plainTree(given->get("data")), zqtest::plainTree(expected->get("data")));

        auto item = given->lookup("data").objectAs<WireScalarsItem>();
        ASSERT_TRUE(item);
        EXPECT_EQ(item->note, "记下的一段较长的文字，不止十五个字节");
        EXPECT_EQ(item->text, "12345678901234567890 天气");
        ASSERT_TRUE(item->inner);
        EXPECT_EQ(item->inner->name, "an inner name longer than fifteen");
        EXPECT_EQ(item->innerName, "an inner name longer than fifteen");
        EXPECT_EQ(item->childName, "a child name longer than fifteen");
        EXPECT_EQ(item->firstInnerName, "the first element's name, long");
        ASSERT_EQ(item->rinnerItems->count(), 2u);
        EXPECT_EQ((*item->rinnerItems)[0].objectAs<WireInnerItem>()->name, "the first element's name, long");
        // Three elements go in and two come out: the one that isn't UTF-8 is dropped, and the last
        // stops at its zero byte, so "cut\000 here" gives "cut".
        EXPECT_EQ(wiretest::replyTexts(item->rtext),
                  (std::vector<std::string>{"a repeated text longer than fifteen", "cut"}));
        ASSERT_EQ(item->rnoteItems->count(), 2u);
        EXPECT_EQ((*item->rnoteItems)[0].objectAs<WireInnerItem>()->name, "a name no other rule reads, long");
        EXPECT_EQ((*item->rnoteItems)[1].objectAs<WireInnerItem>()->name, "cut");
    }
}

TEST_F(ZQCIDLTransformTest, PushNoticeGivesOneItemPerMessageInOrder) {
    ZQCIDLBaseTransform::Row row;
    row.request = &wiretest::testType("TestReqIdl");
    row.reply = &wiretest::testType("PushResIdl");
    row.itemClass = &WireInnerItem::staticClassInfo();
    row.variant = Variant::Push;
    ZQCIDLBaseTransform push(wiretest::testSchema(), row);

    auto empty = push.getMessageWithData({});
    ASSERT_TRUE(empty);
    // With no bytes, pushTime and multiMsg are still present, as 0 and an empty array; this push
    // result has neither "error" nor "data".
    EXPECT_EQ(empty->get("pushTime"), base::Value(0));
    ASSERT_TRUE(empty->lookup("multiMsg").array());
    EXPECT_EQ(empty->lookup("multiMsg").array()->count(), 0u);
    EXPECT_FALSE(empty->get("error").hasValue());
    EXPECT_FALSE(empty->get("data").hasValue());

    auto message = wiretest::testFromText(
        "PushResIdl", R"(pushTime: 1481200120398 multiMsg { cmd: 77 data { name: "a" num: 1 } } multiMsg { cmd: 78 }
                         multiMsg { data { name: "c, a name past a short string's room" } })");
    auto result = push.getMessageWithData(byteSpan(wiretest::bytesOf(*message)));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->get("pushTime"), base::Value(1481200120398LL));
    auto notices = result->lookup("multiMsg").array();
    // The second element has cmd 78 but no data and still yields an item, so positions match the
    // message's elements.
    ASSERT_EQ(notices->count(), 3u);
    EXPECT_EQ((*notices)[0].objectAs<WireInnerItem>()->name, "a");
    EXPECT_EQ((*notices)[1].objectAs<WireInnerItem>()->name, "") << "an element without data keeps the defaults";
    EXPECT_EQ((*notices)[2].objectAs<WireInnerItem>()->name, "c, a name past a short string's room");
    // Field 2 announces 9 bytes and none follow, so the push form fails as a whole and gives no
    // partial list.
    EXPECT_FALSE(push.getMessageWithData(byteSpan(std::string("\x12\x09", 2))));
}

TEST(ZQCIDLCommandTable, EveryCommandHasOneRowAndEveryTransformOneCommand) {
    std::set<int32_t> commands;
    std::set<std::string> transforms;
    for (const auto& row : ZQCIDLCommandTable()) {
        EXPECT_TRUE(commands.insert(row.cmd).second) << row.cmd;
        EXPECT_TRUE(transforms.insert(row.transform).second) << row.transform;
    }
    // With no duplicates this is also the table's row count, so adding or removing a row means
    // changing the number.
    EXPECT_EQ(commands.size(), 109u);
}

TEST(ZQCIDLTransformFactory, AnswersTheRowsWhoseMessagesAndItemsThereAre) {
    // The returned commands are those left without a transform; for them the factory must answer
    // null, and for the other rows a transform that carries the row's name and variant.
    const auto pending = ZQCIDLTransformFactory::registerCommandTransforms();
    const std::set<int32_t> left(pending.begin(), pending.end());
    for (const auto& row : ZQCIDLCommandTable()) {
        SCOPED_TRACE(row.cmd);
        auto made =
            std::dynamic_pointer_cast<ZQCIDLBaseTransform>(ZQCIDLTransformFactory::createIDLTransFormWith(row.cmd));
        if (left.contains(row.cmd)) {
            EXPECT_FALSE(made);
            continue;
        }
        ASSERT_TRUE(made);
        EXPECT_STREQ(made->row().name, row.transform);
        EXPECT_EQ(made->row().variant, row.variant);
    }
    for (int32_t none : {0, -1, 1003, 303034})
        EXPECT_FALSE(ZQCIDLTransformFactory::createIDLTransFormWith(none)) << none;
    // The schema under proto/ gives these their messages, and the items
    // their result classes.
    for (int32_t ready : {301001, 301002, 302001, 303005, 303011, 303012, 303021, 303024})
        EXPECT_FALSE(left.contains(ready)) << ready;
    auto pbPage = ZQCIDLTransformFactory::createIDLTransFormWith(302001);
    // An empty reply is enough to see the row's item class, because the item is made even when no
    // field is set.
    auto result = pbPage->getMessageWithData({});
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->lookup("data").objectAs<ZQCPBListItem>());
}

} // namespace
