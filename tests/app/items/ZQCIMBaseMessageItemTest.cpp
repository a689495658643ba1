/*
 * Checks how an item built on ZQCIMBaseMessageItem is filled from a reply, turned into a
 * dictionary and archived. A small subclass supplies a mapped name, a nested item, an array and a
 * number, and the tests follow these together with the base class's header values and log id. The
 * way an item is created matters, because it decides whether parsing stores the log id.
 */
#include "app/items/ItemTestSupport.h"
#include "app/items/ZQCIMBaseMessageItem.h"

#include "platform/base/Archive.h"
#include "platform/base/ClassInfo.h"
#include "support/TestValues.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

class TestCommandItem : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> name;
    std::shared_ptr<TestCommandItem> child;
    std::shared_ptr<base::Array> list;
    int32_t flag = 0;

    // Only name is mapped from a reply. The other three are declared as properties alone, which is
    // enough for getProertyDic to list them.
    BASE_MAPPING_RULES({{"name", "name"}})
    BASE_OBJECT(TestCommandItem, ZQCIMBaseMessageItem, name, child, list, flag)
};

class ZQCIMBaseMessageItemTest : public testing::Test {
protected:
    ZQCIMBaseMessageItemTest() { base::ClassRegistry::add<TestCommandItem>(); }
};

TEST_F(ZQCIMBaseMessageItemTest, OnlyItemsMadeForAMessageMapTheLogId) {
    base::Value reply = zqtest::json(R"({"name": "n", "logid": "L1"})");
    auto plain = std::make_shared<TestCommandItem>();
    plain->parseData(reply);
    EXPECT_EQ(plain->logId, std::nullopt);

    auto forMessage = ZQCIMBaseMessageItem::initWithMessageData<TestCommandItem>();
    forMessage->parseData(reply);
    EXPECT_EQ(forMessage->logId, "L1");
    EXPECT_EQ(forMessage->name, "n");
}

TEST_F(ZQCIMBaseMessageItemTest, PropertyDictionaryTurnsNestedCommandItemsIntoDictionaries) {
    auto leaf = std::make_shared<TestCommandItem>();
    leaf->name = "leaf";
    auto item = std::make_shared<TestCommandItem>();
    item->child = leaf;
    item->list = base::Array::create({base::Value(leaf), base::Value("text"), base::Value(leaf)});
    item->flag = 7;
    item->messageType = 303012;

    // messageType is left out although it is set, and so are unset values such as the outer name,
    // while a flag of 0 stays. The shared leaf is written out in full at each of its three places.
    EXPECT_EQ(base::Value(item->getProertyDic()), zqtest::json(R"({
        "child": {"name": "leaf", "flag": 0},
        "list": [{"name": "leaf", "flag": 0}, "text", {"name": "leaf", "flag": 0}],
        "flag": 7
    })"));
}

TEST_F(ZQCIMBaseMessageItemTest, ArchiveKeepsThePacketHeaderButNotTheLogId) {
    auto item = ZQCIMBaseMessageItem::initWithMessageData<TestCommandItem>();
    // Parsing sets the log id here, so its absence after decoding shows that the archive drops it.
    item->parseData(zqtest::json(R"({"name": "n", "logid": "L1"})"));
    item->sequence = 12;
    item->messageType = 202006;
    // This value needs more than 32 bits, so a narrower archived field would lose it.
    item->pushTime = int64_t{1} << 40;

    auto bytes = base::Archive::encode(base::Value(item));
    ASSERT_TRUE(bytes.ok());
    auto restored = zqtest::decodedAs<TestCommandItem>(bytes.value());
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->name, "n");
    EXPECT_EQ(restored->sequence, 12);
    EXPECT_EQ(restored->messageType, 202006);
    EXPECT_EQ(restored->pushTime, int64_t{1} << 40);
    EXPECT_EQ(restored->logId, std::nullopt);
}

} // namespace
