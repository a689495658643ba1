/*
 * Maps protobuf replies onto item objects and checks what each property receives. Messages are
 * mostly written in text form, run through ZQCIDLReplyMapping and checked by reading the item:
 * parseSubData fills an item from one message, parseData takes a whole envelope and returns a
 * dictionary with "error" and "data", and getDicWithMessage gives the dictionary form. What a
 * property receives depends on its own class as well as on the field's type, so one field may feed
 * several properties. Item classes used as array elements have to be registered first, which the
 * fixture does.
 */
#include "app/items/ItemTestSupport.h"
#include "app/wire/WireTestItems.h"
#include "app/wire/WireTestSupport.h"

#include "app/items/ZQCIMErrorItem.h"
#include "app/wire/ZQCIDLReplyMapping.h"
#include "app/wire/ZQCIDLReplyPlan.h"

#include "platform/base/Archive.h"

#include <gtest/gtest.h>

#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/dynamic_message.h>

namespace {

using wiretest::WireInnerItem;
using wiretest::WireScalarsItem;

class ZQCIDLReplyMappingTest : public testing::Test {
protected:
    void SetUp() override { wiretest::registerTestItems(); }

    // The item filled from a Scalars message written in text form.
    std::shared_ptr<WireScalarsItem> filled(const std::string& text) {
        auto message = wiretest::testFromText("Scalars", text);
        // EXPECT rather than ASSERT, because an ASSERT's bare return doesn't compile in a function
        // that returns a value. After a bad text the null check below skips the mapping, and the
        // caller gets an untouched item.
        EXPECT_TRUE(message) << text;
        auto item = std::make_shared<WireScalarsItem>();
        if (message)
            ZQCIDLReplyMapping::parseSubData(*message, *item);
        return item;
    }
};

using wiretest::replyTexts;

TEST_F(ZQCIDLReplyMappingTest, ScalarsBecomeTextOrNumbersByThePropertysClass) {
    auto item = filled(R"(i32: -5 u32: 4294967295 i64: 9000000000 u64: 18446744073709551615 real: 3.5
                          real32: 0.25 flag: true text: "天气" raw: "\001\000")");
    EXPECT_EQ(item->i32Text, "-5");
    EXPECT_EQ(item->i32Number, base::Number(-5));
    EXPECT_EQ(item->u32Text, "4294967295");
    EXPECT_EQ(item->i64Text, "9000000000");
    EXPECT_EQ(item->i64Number->int64Value(), 9000000000LL);
    EXPECT_EQ(item->u64Text, "18446744073709551615");
    // This value is 2^64 - 1 and doesn't fit an int64, so the number has to keep its unsigned
    // form.
    EXPECT_EQ(item->u64Number->uint64Value(), 18446744073709551615ULL);
    // Both float widths are written with six decimals, as printf's %f does, so 3.5 becomes
    // "3.500000".
    EXPECT_EQ(item->realText, "3.500000");
    EXPECT_EQ(item->real32Text, "0.250000");
    EXPECT_EQ(item->flagText, "1");
    EXPECT_EQ(item->flagNumber, base::Number(true));
    EXPECT_EQ(item->text, "天气");
    // The text has no leading digits, so it reads as the number 0 rather than leaving the property
    // unset.
    EXPECT_EQ(item->textNumber, base::Number(0));
    EXPECT_EQ(item->raw, (base::Data{1, 0}));
    EXPECT_FALSE(item->rawText) << "bytes reach only a data property";
    EXPECT_EQ(item->scalar, 0);
}

TEST_F(ZQCIDLReplyMappingTest, AbsentFieldsWriteTheirDefaultsButAbsentMessagesLeaveItemsAlone) {
    auto item = std::make_shared<WireScalarsItem>();
    auto kept = std::make_shared<WireInnerItem>();
    item->inner = kept;
    item->innerName = "kept";
    auto message = wiretest::newTestMessage("Scalars");
    ZQCIDLReplyMapping::parseSubData(*message, *item);
    EXPECT_EQ(item->i32Text, "0");
    EXPECT_EQ(item->i32Number, base::Number(0));
    EXPECT_EQ(item->flagText, "0");
    // An absent text is written as the empty string, so the property has a value; text that isn't
    // valid UTF-8 leaves it unset instead.
    EXPECT_EQ(item->text, "");
    EXPECT_EQ(item->inner, kept);
    EXPECT_EQ(item->innerName, "kept") << "a path through an absent message ends there";
    EXPECT_FALSE(item->missing);
    // Repeated fields always give an array, empty when there are no elements.
    ASSERT_TRUE(item->ri32);
    EXPECT_EQ(item->ri32->count(), 0u);
    ASSERT_TRUE(item->rinnerItems);
    EXPECT_EQ(item->rinnerItems->count(), 0u);
    // The dictionary form of an absent message is empty.
    ASSERT_TRUE(item->innerDictionary);
    EXPECT_EQ(item->innerDictionary->count(), 0u);
}

TEST_F(ZQCIDLReplyMappingTest, MessagesAndRepeatedFieldsFollowTheElementClass) {
    auto item = filled(R"(inner { name: "a" num: 1 child { name: "c" } }
                          rinner { name: "x" num: 2 } rinner { name: "y" }
                          ri32: 7 ri32: -8 rtext: "p" rtext: "q" rraw: "\377" ru64: 18446744073709551615
                          ri64: -9000000000 rflag: true rflag: false rreal: 0.5)");
    ASSERT_TRUE(item->inner);
    EXPECT_EQ(item->inner->name, "a");
    EXPECT_EQ(item->inner->parses, 1) << "the after-parse hook runs for nested items";
    EXPECT_EQ(item->innerName, "a");
    EXPECT_EQ(item->childName, "c");
    EXPECT_EQ(item->firstInnerName, "x") << "a repeated field inside a path stands for its first element";
    // Comparing the shared pointers would compare addresses; wrapped in base::Value, the
    // dictionaries are compared by content. The number 1 appears as "1", and fields that aren't
    // set, such as the child's num, have no key.
    EXPECT_EQ(base::Value(item->innerDictionary),
              base::Value(base::Dictionary::create(
                  {{"name", "a"}, {"num", "1"}, {"child", base::Dictionary::create({{"name", "c"}})}})));

    ASSERT_EQ(item->rinnerItems->count(), 2u);
    EXPECT_EQ((*item->rinnerItems)[0].objectAs<WireInnerItem>()->name, "x");
    EXPECT_EQ((*item->rinnerItems)[1].objectAs<WireInnerItem>()->name, "y");
    ASSERT_EQ(item->rinnerDictionaries->count(), 2u);
    EXPECT_EQ((*item->rinnerDictionaries)[0], base::Value(base::Dictionary::create({{"name", "x"}, {"num", "2"}})));
    EXPECT_EQ(item->rinnerImmutable->count(), 0u) << "the immutable dictionary class takes no element";
    // Elements are made only of registered item classes.
    EXPECT_EQ(item->rinnerUnregistered->count(), 0u);
    EXPECT_EQ(item->rinnerNotAnItem->count(), 0u);

    EXPECT_EQ(replyTexts(item->ri32), (std::vector<std::string>{"7", "-8"}));
    ASSERT_EQ(item->ri32Numbers->count(), 2u);
    EXPECT_EQ((*item->ri32Numbers)[1].number(), base::Number(-8));
    EXPECT_EQ(replyTexts(item->rtext), (std::vector<std::string>{"p", "q"}));
    ASSERT_EQ(item->rraw->count(), 1u);
    EXPECT_EQ(*(*item->rraw)[0].data(), base::Data{0xff});
    EXPECT_EQ(replyTexts(item->ru64), (std::vector<std::string>{"18446744073709551615"}));
    EXPECT_EQ(replyTexts(item->ri64), (std::vector<std::string>{"-9000000000"}));
    EXPECT_EQ(replyTexts(item->rflag), (std::vector<std::string>{"1", "0"}));
    EXPECT_EQ(replyTexts(item->rreal), (std::vector<std::string>{"0.500000"}));
}

// A schema's items follow their class's plan, read once; a message of a
// pool no schema holds, and an item with rules of its own, take the walk
// rule by rule. Both ways fill the same item.
TEST_F(ZQCIDLReplyMappingTest, ThePlannedWalkFillsWhatTheRuleByRuleWalkFills) {
    const std::string text = R"(i32: -5 u32: 7 i64: -9000000000 u64: 18446744073709551615 real: 2.5 real32: 0.5
                                flag: true text: "名字" raw: "\001\002" inner { name: "a" num: 1 child { name: "c" } }
                                rinner { name: "x" num: 2 } rinner { name: "y" } ri32: 7 ri32: -8 rtext: "p"
                                rraw: "\377" ru64: 3 ri64: 4 rflag: true rreal: 1.5 note: "记下的一段较长的文字"
                                rnote { name: "a name longer than a short string" })";
    auto planned = wiretest::testFromText("Scalars", text);
    ASSERT_TRUE(planned);

    // A second pool built from the same descriptor bytes gives a Scalars type of the same shape
    // but with its own descriptors, which no schema holds. That is what sends its message down the
    // rule-by-rule walk.
    google::protobuf::FileDescriptorSet files;
    const auto bytes = zqWireTestDescriptorSet();
    ASSERT_TRUE(files.ParseFromArray(bytes.data(), static_cast<int>(bytes.size())));
    google::protobuf::DescriptorPool pool;
    for (const auto& file : files.file())
        ASSERT_TRUE(pool.BuildFile(file));
    // The factory uses the pool and the message uses the factory's type, so the declaration order
    // matters: destruction runs backwards, message first and pool last.
    google::protobuf::DynamicMessageFactory factory(&pool);
    std::unique_ptr<google::protobuf::Message> bare(
        factory.GetPrototype(pool.FindMessageTypeByName("zqwiretest.Scalars"))->New());
    // The two messages have different descriptors, so the content crosses over as serialised bytes
    // rather than by CopyFrom.
    ASSERT_TRUE(bare->ParseFromString(planned->SerializeAsString()));

    auto byPlan = std::make_shared<WireScalarsItem>();
    ZQCIDLReplyMapping::parseSubData(*planned, *byPlan);
    auto byRules = std::make_shared<WireScalarsItem>();
    ZQCIDLReplyMapping::parseSubData(*bare, *byRules);
    EXPECT_EQ(zqtest::plainTree(base::Value(byPlan)), zqtest::plainTree(base::Value(byRules)));
    EXPECT_EQ(byPlan->innerName, "a");

    // A rule added to one item wins over its class's plan.
    auto ownRule = std::make_shared<WireScalarsItem>();
    // The class's own rule gives innerName the value "a", the name of the inner message; the added
    // path goes one level deeper and gives "c". Following the class's plan here would therefore
    // show up as "a".
    ownRule->addMappingRuleProperty("innerName", "inner/child/name");
    ZQCIDLReplyMapping::parseSubData(*planned, *ownRule);
    EXPECT_EQ(ownRule->innerName, "c");
    EXPECT_EQ(ownRule->childName, "c");
}

// Plans are remembered per thread too: none may outlive its schema's pool.
TEST_F(ZQCIDLReplyMappingTest, AForgottenSchemasPlansAreNeverFoundAgain) {
    // The test has a schema of its own, so forgetting its plans leaves those of the shared test
    // schema alone.
    ZQCWireSchema schema(zqWireTestDescriptorSet());
    const auto* type = schema.findMessage("zqwiretest.Scalars");
    ASSERT_TRUE(type);
    const auto& cls = WireScalarsItem::staticClassInfo();
    const ZQCIDLReplyPlan* plan = ZQCIDLReplyPlan::find(cls, *type);
    ASSERT_TRUE(plan);
    EXPECT_EQ(ZQCIDLReplyPlan::find(cls, *type), plan);
    // The schema itself is still alive, so type stays valid for the last lookup; plan, however,
    // must not be used after this call.
    ZQCIDLReplyPlan::forgetPlansFor(*type->file()->pool());
    EXPECT_EQ(ZQCIDLReplyPlan::find(cls, *type), nullptr);
}

TEST_F(ZQCIDLReplyMappingTest, TextThatIsNotUtf8ReachesNoProperty) {
    auto item = filled(R"(text: "\377\376" rtext: "ok" rtext: "\377")");
    EXPECT_FALSE(item->text);
    // The bad element is dropped and takes no place in the array, so positions can shift against
    // those in the message.
    EXPECT_EQ(replyTexts(item->rtext), (std::vector<std::string>{"ok"}));
}

TEST_F(ZQCIDLReplyMappingTest, ResultHoldsTheErrorItemAndTheFilledItem) {
    struct Case {
        const char* name;
        const char* type;
        const char* text;
        const char* errorNum;
        const char* errorMsg;
    };
    // The text for the user comes from usermsg, not errmsg: the refusal case has both and expects
    // the former. An absent error block reads as number "0", the same as success, and a non-zero
    // number doesn't keep the data from being filled.
    const Case kCases[] = {
        {"success", "TestResIdl", R"(error { errorno: 0 usermsg: "" } data { i32: 3 })", "0", ""},
        {"no error block", "TestResIdl", "data { i32: 3 }", "0", ""},
        {"refusal", "TestResIdl", R"(error { errorno: 5 errmsg: "internal" usermsg: "请重试" } data { i32: 3 })", "5",
         "请重试"},
        {"data first, error second", "FlippedResIdl", R"(error { errorno: 7 usermsg: "m" } data { i32: 3 })", "7", "m"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto message = wiretest::testFromText(c.type, c.text);
        ASSERT_TRUE(message);
        auto item = std::make_shared<WireScalarsItem>();
        auto result = ZQCIDLReplyMapping::parseData(*message, item);
        ASSERT_TRUE(result);
        auto error = result->lookup("error").objectAs<ZQCIMErrorItem>();
        ASSERT_TRUE(error);
        EXPECT_EQ(error->errorNum, c.errorNum);
        EXPECT_EQ(error->errorMsg, c.errorMsg);
        // This compares pointers: parseData fills the caller's item and puts that very object in
        // the result.
        EXPECT_EQ(result->lookup("data").objectAs<WireScalarsItem>(), item);
        EXPECT_EQ(item->i32Text, "3");
    }
    // Without an item the result holds the error alone; a message without
    // "data" cannot fill one.
    auto errorOnly = wiretest::testFromText("ErrorOnlyResIdl", "error { errorno: 1 }");
    auto result = ZQCIDLReplyMapping::parseData(*errorOnly, nullptr);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->count(), 1u);
    // Once an item is passed in, the error alone isn't enough: the whole result is null, so a
    // caller can't count on reading "error" from it.
    EXPECT_FALSE(ZQCIDLReplyMapping::parseData(*errorOnly, std::make_shared<WireScalarsItem>()));
}

TEST_F(ZQCIDLReplyMappingTest, DictionaryFormKeepsSetSingularFieldsAsText) {
    auto message = wiretest::testFromText(
        "Scalars", R"(i32: 0 u64: 18446744073709551615 real: 1 flag: false text: "t" raw: "b" ri32: 1 inner { })");
    // Presence decides, not the value: i32 and flag are kept though they hold 0 and false, and the
    // empty inner block gives an empty dictionary. The repeated ri32 is left out, and raw stays
    // data instead of becoming text.
    auto form = ZQCIDLReplyMapping::getDicWithMessage(*message);
    EXPECT_EQ(base::Value(form), base::Value(base::Dictionary::create({{"i32", "0"},
                                                                       {"u64", "18446744073709551615"},
                                                                       {"real", "1.000000"},
                                                                       {"flag", "0"},
                                                                       {"text", "t"},
                                                                       {"raw", base::Value(base::Data{'b'})},
                                                                       {"inner", base::Dictionary::create()}})));
}

// A user item that asks for the record's secrets by name.
class SecretSeekingItem : public ZQCBaseItem {
public:
    std::optional<std::string> ticket;
    std::optional<std::string> password;
    std::optional<std::string> name;
    std::shared_ptr<base::Dictionary> whole;

    // Each pair is a property and the path it is read from, starting below the reply's data
    // message.
    BASE_MAPPING_RULES({
        {"ticket", "user/NXUSS"},
        {"password", "user/passwd"},
        {"name", "user/name"},
        {"whole", "user"},
    })
    BASE_OBJECT(SecretSeekingItem, ZQCBaseItem, ticket, password, name, whole)
};

TEST_F(ZQCIDLReplyMappingTest, TheUserRecordsTicketAndPasswordAreNeverCopied) {
    auto reply = wiretest::messageFromText(ZQCWireSchema::shared(), "zqclient.GetUserInfo.GetUserInfoResIdl",
                                           R"(data { user { id: 7 name: "u" NXUSS: "TICKET-1" passwd: "PW-1" } })");
    ASSERT_TRUE(reply);
    auto item = std::make_shared<SecretSeekingItem>();
    ASSERT_TRUE(ZQCIDLReplyMapping::parseData(*reply, item));
    // The name arrives by the same kind of path, which shows that the mapping works, so the two
    // empty properties below are withheld values and not the result of a broken rule.
    EXPECT_EQ(item->name, "u");
    EXPECT_FALSE(item->ticket);
    EXPECT_FALSE(item->password);
    ASSERT_TRUE(item->whole);
    EXPECT_EQ(item->whole->get("id").stringOr(), "7");
    EXPECT_FALSE(item->whole->get("NXUSS").hasValue());
    EXPECT_FALSE(item->whole->get("passwd").hasValue());

    // Nor do they reach an archive or a description of the item.
    base::ClassRegistry::add<SecretSeekingItem>();
    auto archived = base::Archive::encode(base::Value(item));
    ASSERT_TRUE(archived.ok());
    const std::string bytes(archived.value().begin(), archived.value().end());
    const std::string description = base::Value(item->whole).description();
    for (const char* secret : {"TICKET-1", "PW-1"}) {
        // The search goes through the raw bytes, so a secret stored as plain text would be found
        // under whatever key it had.
        EXPECT_EQ(bytes.find(secret), std::string::npos);
        EXPECT_EQ(description.find(secret), std::string::npos);
    }
}

} // namespace
