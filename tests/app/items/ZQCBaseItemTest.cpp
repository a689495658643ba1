/*
 * Exercises how ZQCBaseItem turns a JSON reply into typed fields, and how such items are archived
 * and copied to dictionaries. Each mapping rule pairs a property with a key path and, for a list,
 * may name the element class. A fill by initWithData or setData looks up each rule's place,
 * converts the value to the field's kind and then calls handleDataAfterParse. A subclass's path
 * replaces its superclass's, and rules added to a single item win over both. A value that cannot
 * be converted leaves the field as it was. Trees passed by move may also lose their texts to the
 * item.
 */
#include "app/items/ErrorInfo.h"
#include "app/items/ItemTestSupport.h"
#include "app/items/ZQCBaseItem.h"
#include "app/utils/ZQCCoder.h"

#include "platform/base/Archive.h"
#include "platform/base/ClassInfo.h"
#include "support/TestValues.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace {

// Serves both as a single nested record and as the element class of lists. Its keys t and n differ
// from those of the items around it, so a filled field shows that its own rules were used.
class TestNestedItem : public ZQCBaseItem {
public:
    std::optional<std::string> text;
    std::optional<base::Number> number;

    BASE_MAPPING_RULES({{"text", "t"}, {"number", "n"}})
    BASE_OBJECT(TestNestedItem, ZQCBaseItem, text, number)
};

// Has a field for each kind of conversion, and two lists whose element class cannot be used: one
// is not registered, the other is not an item.
class TestItem : public ZQCBaseItem {
public:
    void handleDataAfterParse() override { ++afterParseCalls; }

    std::optional<std::string> text;
    std::optional<base::Number> number;
    std::shared_ptr<TestNestedItem> nested;
    std::shared_ptr<base::Array> items;
    std::shared_ptr<base::Array> raw;
    // A plain integer is not filled from a reply: count 5 still leaves 0 here, unlike the optional
    // number above.
    int32_t count = 0;
    std::shared_ptr<base::Dictionary> dict;
    std::shared_ptr<base::Array> missingClass;
    std::shared_ptr<base::Array> foreignClass;
    // Not listed in BASE_OBJECT, so this counter does not appear when ZQCCoder copies the item to
    // a dictionary.
    int afterParseCalls = 0;

    // A slash in a path steps into a nested dictionary. The element class is given either as class
    // info or as a name, and a name is checked only during a fill, so declaring TestNoSuchItem
    // does no harm until a reply holds that list. Without an element class, as for raw, the list
    // is kept as it came.
    BASE_MAPPING_RULES({
        {"text", "reply/text"},
        {"number", "number"},
        {"nested", "nested"},
        {"items", "items", &TestNestedItem::staticClassInfo},
        {"raw", "raw"},
        {"count", "count"},
        {"dict", "dict"},
        {"missingClass", "missingClass", "TestNoSuchItem"},
        {"foreignClass", "foreignClass", &ErrorInfo::staticClassInfo},
    })
    BASE_OBJECT(TestItem, ZQCBaseItem, text, number, nested, items, raw, count, dict, missingClass, foreignClass)
};

// Declares a single rule of its own, so its other fields can be filled only if the rules of
// TestItem are still applied.
class TestDerivedItem : public TestItem {
public:
    std::optional<std::string> extra;

    BASE_MAPPING_RULES({{"extra", "extra"}})
    BASE_OBJECT(TestDerivedItem, TestItem, extra)
};

// Re-maps two of its superclass's properties; the element class of `items`
// still comes from the superclass.
class TestRemappedItem : public TestItem {
public:
    BASE_MAPPING_RULES({{"text", "title"}, {"items", "list"}})
    BASE_OBJECT(TestRemappedItem, TestItem)
};

// Declares no rules of its own: maps exactly as its superclass.
class TestPlainSubItem : public TestItem {
public:
    BASE_OBJECT(TestPlainSubItem, TestItem)
};

// Reads one place through two rules (a dictionary and a text inside it)
// beside places read once, for the fills that take texts from the tree.
class TestTakingItem : public ZQCBaseItem {
public:
    std::optional<std::string> title;
    std::optional<std::string> replyText;
    std::shared_ptr<base::Dictionary> reply;
    std::shared_ptr<TestNestedItem> nested;
    std::shared_ptr<base::Array> items;

    // The double slash in reply//text reaches the same text as a single one. Since the rule for
    // reply keeps the whole dictionary, that text has to be copied: moving it out would leave the
    // item's own reply with an empty text.
    BASE_MAPPING_RULES({
        {"title", "title"},
        {"replyText", "reply//text"},
        {"reply", "reply"},
        {"nested", "nested"},
        {"items", "items", &TestNestedItem::staticClassInfo},
    })
    BASE_OBJECT(TestTakingItem, ZQCBaseItem, title, replyText, reply, nested, items)
};

// Reads a text and a list through two rules each, in turn, as a user's
// icons are read into two arrays of items.
class TestTwiceReadItem : public ZQCBaseItem {
public:
    std::optional<std::string> title;
    std::shared_ptr<base::Array> items;
    std::optional<std::string> titleAgain;
    std::shared_ptr<base::Array> itemsAgain;

    // The order of the rules matters: title and items are read first and must copy, while
    // titleAgain and itemsAgain are the last readers and may take the texts.
    BASE_MAPPING_RULES({
        {"title", "title"},
        {"items", "items", &TestNestedItem::staticClassInfo},
        {"titleAgain", "title"},
        {"itemsAgain", "items", &TestNestedItem::staticClassInfo},
    })
    BASE_OBJECT(TestTwiceReadItem, ZQCBaseItem, title, items, titleAgain, itemsAgain)
};

class ZQCBaseItemTest : public testing::Test {
protected:
    ZQCBaseItemTest() {
        // Registration lets a class be found by its name. The constructor runs for each test, so
        // the same classes are added again within one process. TestNoSuchItem is not among them,
        // which the missingClass rule relies on. TestTakingItem and TestTwiceReadItem are not
        // either, as their tests neither archive them nor look them up by name.
        base::ClassRegistry::add<TestNestedItem, TestItem, TestDerivedItem, TestRemappedItem, TestPlainSubItem,
                                 ErrorInfo>();
    }

    zqtest::WarningRecorder warnings_;
};

TEST_F(ZQCBaseItemTest, ConvertsOrSkipsEachFieldByItsDeclaredKind) {
    struct Case {
        const char* name;
        const char* reply;
        const char* property;
        const char* expected; // JSON of the field after the fill; null: left unset
        const char* warning;  // the one warning expected, or null
    };
    // Null is a mismatch for text and number but gives a fresh item for an item field, as does a
    // non-empty text; an empty text or array leaves the item unset without a warning. Numbers are
    // read from leading digits: "12abc" gives 12, " -7" gives -7 and "abc" gives 0. One bad
    // element discards the whole list. A missing key or a path through a non-dictionary is silent,
    // while a value of the wrong kind at the end of the path warns.
    static const Case kCases[] = {
        {"null for text", R"({"reply": {"text": null}})", "text", nullptr,
         "json at reply/text is dismatch field text type"},
        {"null for number", R"({"number": null})", "number", nullptr, "json at number is dismatch field number type"},
        {"null for item gives a fresh item", R"({"nested": null})", "nested", R"({"@class": "TestNestedItem"})",
         nullptr},
        {"nested item filled by its own rules", R"({"nested": {"t": "x", "n": "5"}})", "nested",
         R"({"@class": "TestNestedItem", "text": "x", "number": 5})", nullptr},
        {"text without a dictionary gives a fresh item", R"({"nested": "x"})", "nested",
         R"({"@class": "TestNestedItem"})", nullptr},
        {"leading digits for number", R"({"number": "12abc"})", "number", "12", nullptr},
        {"no digits for number", R"({"number": "abc"})", "number", "0", nullptr},
        {"signed text for number", R"({"number": " -7"})", "number", "-7", nullptr},
        {"number for text", R"({"reply": {"text": 3}})", "text", R"("3")", nullptr},
        {"fraction for text", R"({"reply": {"text": 2.5}})", "text", R"("2.5")", nullptr},
        {"true for text", R"({"reply": {"text": true}})", "text", R"("1")", nullptr},
        {"dictionary for text", R"({"reply": {"text": {}}})", "text", nullptr,
         "json at reply/text is dismatch field text type"},
        {"path through a non-dictionary", R"({"reply": "text"})", "text", nullptr, nullptr},
        {"missing key", R"({})", "text", nullptr, nullptr},
        {"empty text for item", R"({"nested": ""})", "nested", nullptr, nullptr},
        {"empty array for item", R"({"nested": []})", "nested", nullptr, nullptr},
        {"non-dictionary element", R"({"items": [{}, 5]})", "items", nullptr,
         "json at items class dict in Array is dict type field items type"},
        {"dictionary elements become items", R"({"items": [{"t": "a"}, {}]})", "items",
         R"([{"@class": "TestNestedItem", "text": "a"}, {"@class": "TestNestedItem"}])", nullptr},
        {"empty array with element rule", R"({"items": []})", "items", "[]", nullptr},
        {"elements of one class map by their own keys, whatever the element before held",
         R"({"items": [{"t": "a", "n": "1"}, {"t": "b", "n": "2"}, {"n": "3", "t": "c"}, {"t": "d"},
                       {"x": "e", "n": "5"}, {"t": "f", "n": "6"}, {}]})",
         "items",
         R"([{"@class": "TestNestedItem", "text": "a", "number": 1},
             {"@class": "TestNestedItem", "text": "b", "number": 2},
             {"@class": "TestNestedItem", "text": "c", "number": 3}, {"@class": "TestNestedItem", "text": "d"},
             {"@class": "TestNestedItem", "number": 5}, {"@class": "TestNestedItem", "text": "f", "number": 6},
             {"@class": "TestNestedItem"}])",
         nullptr},
        {"array without element rule kept as is", R"({"raw": [1, "a", {"b": null}]})", "raw",
         R"([1, "a", {"b": null}])", nullptr},
        {"integer is never filled", R"({"count": 5})", "count", "0", nullptr},
        {"dictionary kept", R"({"dict": {"a": [1]}})", "dict", R"({"a": [1]})", nullptr},
        {"array for dictionary", R"({"dict": [1]})", "dict", nullptr, "json at dict is dismatch field dict type"},
        {"element class not registered", R"({"missingClass": [{}]})", "missingClass", nullptr,
         "json at missingClass class TestNoSuchItem is not exist field missingClass type"},
        {"element class not an item", R"({"foreignClass": [{}]})", "foreignClass", nullptr,
         "json at foreignClass class ErrorInfo is not subclass of ZQCBaseItem field foreignClass type"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // A recorder for each case, because the fixture's would add up the messages of the whole
        // table.
        zqtest::WarningRecorder warnings;
        auto item = ZQCBaseItem::initWithData<TestItem>(zqtest::json(c.reply));
        // Reads the field by the name in the table. plainTree turns nested items into dictionaries
        // with an @class entry, so they can be compared with parsed JSON.
        base::Value actual = zqtest::plainTree(base::valueForKey(*item, c.property));
        EXPECT_EQ(actual, c.expected ? zqtest::json(c.expected) : base::Value()) << actual.description();
        if (c.warning) {
            EXPECT_EQ(warnings.messages(), std::vector<std::string>{c.warning});
        } else {
            EXPECT_TRUE(warnings.messages().empty());
        }
        // The hook runs once even when the only value in the reply was refused.
        EXPECT_EQ(item->afterParseCalls, 1);
    }
}

TEST_F(ZQCBaseItemTest, OnlyDictionariesAreParsed) {
    struct Case {
        const char* name;
        base::Value data;
        bool parsed;
    };
    // Data that is not a dictionary still gives an item, but one with nothing filled and the hook
    // not called.
    const Case kCases[] = {
        {"dictionary", zqtest::json(R"({"number": 1})"), true},
        {"array", zqtest::json(R"([{"number": 1}])"), false},
        {"text", base::Value("x"), false},
        {"null marker", base::Value::null(), false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        auto item = ZQCBaseItem::initWithData<TestItem>(c.data);
        EXPECT_EQ(item->afterParseCalls, c.parsed ? 1 : 0);
        EXPECT_EQ(item->number.has_value(), c.parsed);
        EXPECT_EQ(item->cellHeight, -1);
        // Comes last because for a dictionary it parses the same data again, after the counter has
        // been checked.
        EXPECT_EQ(item->parseData(c.data), c.parsed);
    }
    auto item = std::make_shared<TestItem>();
    item->setData(base::Value());
    EXPECT_EQ(item->afterParseCalls, 0);
}

// The null text cannot be converted, so the earlier "a" stays, while number goes from 1 to 2. The
// hook runs after each fill, hence 2 calls.
TEST_F(ZQCBaseItemTest, RefillOverwritesOnlyFieldsThatReceiveAValue) {
    auto item = ZQCBaseItem::initWithData<TestItem>(zqtest::json(R"({"number": 1, "reply": {"text": "a"}})"));
    item->setData(zqtest::json(R"({"number": 2, "reply": {"text": null}})"));
    EXPECT_EQ(item->number, base::Number(2));
    EXPECT_EQ(item->text, "a");
    EXPECT_EQ(item->afterParseCalls, 2);
}

TEST_F(ZQCBaseItemTest, SubclassFillsTheWholeClassChainWithTheRulesOfEveryClass) {
    auto item = ZQCBaseItem::initWithData<TestDerivedItem>(
        zqtest::json(R"({"extra": "e", "number": "4", "items": [{"n": 1}]})"));
    EXPECT_EQ(item->extra, "e");
    EXPECT_EQ(item->number, base::Number(4));
    ASSERT_TRUE(item->items);
    ASSERT_EQ(item->items->count(), 1u);
    EXPECT_EQ((*item->items)[0].objectAs<TestNestedItem>()->number, base::Number(1));
    // The path is found through the subclass although the rule was declared in TestItem.
    EXPECT_EQ(item->getPahtForDataMapWithKey("text"), "reply/text");
    EXPECT_EQ(item->getPahtForDataMapWithKey("extra"), "extra");
}

TEST_F(ZQCBaseItemTest, SubclassRuleReplacesTheKeyPathOfItsSuperclassAndKeepsTheElementClass) {
    // Holds a value at the old and the new place of both properties, so a wrong path gives a wrong
    // value and not just an unset field: "r" in place of "t", or "i" in place of "l".
    const char* reply = R"({"title": "t", "reply": {"text": "r"}, "list": [{"t": "l"}], "items": [{"t": "i"}]})";
    auto remapped = ZQCBaseItem::initWithData<TestRemappedItem>(zqtest::json(reply));
    EXPECT_EQ(remapped->text, "t");
    EXPECT_EQ(zqtest::plainTree(base::Value(remapped->items)),
              zqtest::json(R"([{"@class": "TestNestedItem", "text": "l"}])"));
    EXPECT_EQ(remapped->getPahtForDataMapWithKey("items"), "list");
    // TestRemappedItem gives items a path only, so this name can come only from the superclass's
    // rule.
    EXPECT_EQ(remapped->mappingRuleWithKey("items"), "TestNestedItem");

    auto plain = ZQCBaseItem::initWithData<TestPlainSubItem>(zqtest::json(reply));
    EXPECT_EQ(plain->text, "r");
    EXPECT_EQ(zqtest::plainTree(base::Value(plain->items)),
              zqtest::json(R"([{"@class": "TestNestedItem", "text": "i"}])"));
}

TEST_F(ZQCBaseItemTest, RulesAreReadAndReplacedByPropertyName) {
    TestItem item;
    EXPECT_EQ(item.getPahtForDataMapWithKey("nothing"), std::nullopt);
    EXPECT_EQ(item.getPahtForDataMapWithKey("text"), "reply/text");
    EXPECT_EQ(item.mappingRuleWithKey("items"), "TestNestedItem");
    // The name comes back as it was declared, with no check that such a class exists.
    EXPECT_EQ(item.mappingRuleWithKey("missingClass"), "TestNoSuchItem");
    // This property has a path but no element class, and the two are looked up separately.
    EXPECT_EQ(item.mappingRuleWithKey("text"), std::nullopt);
    // The new path replaces the old one and does not add to it: the text at reply/text is still in
    // the reply but is no longer read.
    item.addMappingRuleProperty("text", "other");
    item.parseData(zqtest::json(R"({"other": "o", "reply": {"text": "r"}})"));
    EXPECT_EQ(item.text, "o");
    EXPECT_EQ(item.getPahtForDataMapWithKey("text"), "other");
}

TEST_F(ZQCBaseItemTest, RulesAddedToAnItemWinOverItsClassForThatItemOnly) {
    const char* reply = R"({"raw": [{"t": "a"}], "items": [{"t": "i"}], "title": "t", "reply": {"text": "r"}})";
    auto item = std::make_shared<TestItem>();
    // The class has no element class for raw. Adding one here keeps the path, so the list at raw
    // now becomes items.
    item->addMappingRuleArrayProperty("raw", TestNestedItem::staticClassInfo());
    // Replaces a working element class with an unregistered name, so items stays unset and one
    // warning follows.
    item->addMappingRuleArrayProperty("items", "TestNoSuchItem");
    item->addMappingRuleProperty("text", "title");
    item->parseData(zqtest::json(reply));
    EXPECT_EQ(zqtest::plainTree(base::Value(item->raw)),
              zqtest::json(R"([{"@class": "TestNestedItem", "text": "a"}])"));
    EXPECT_EQ(item->items, nullptr);
    EXPECT_EQ(item->text, "t");
    EXPECT_EQ(warnings_.messages(),
              std::vector<std::string>{"json at items class TestNoSuchItem is not exist field items type"});

    // A second item of the same class sees none of the added rules: raw keeps its dictionaries,
    // items are mapped and text comes from reply/text. The warning count stays at 1.
    auto other = ZQCBaseItem::initWithData<TestItem>(zqtest::json(reply));
    EXPECT_EQ(zqtest::plainTree(base::Value(other->raw)), zqtest::json(R"([{"t": "a"}])"));
    EXPECT_EQ(zqtest::plainTree(base::Value(other->items)),
              zqtest::json(R"([{"@class": "TestNestedItem", "text": "i"}])"));
    EXPECT_EQ(other->text, "r");
    EXPECT_EQ(warnings_.messages().size(), 1u);
}

TEST_F(ZQCBaseItemTest, ArchiveKeepsOwnPropertiesAndCellHeightAtSinglePrecisionAndTheClassKeepsTheRules) {
    auto item = ZQCBaseItem::initWithData<TestItem>(
        zqtest::json(R"({"reply": {"text": "t"}, "number": 9, "nested": {"t": "n"}, "items": [{"t": "a"}]})"));
    // 0.1 has no exact binary form, and its nearest float and double differ, so a trip through
    // single precision becomes visible.
    item->cellHeight = 0.1;
    auto bytes = base::Archive::encode(base::Value(item));
    ASSERT_TRUE(bytes.ok());
    auto restored = zqtest::decodedAs<TestItem>(bytes.value());
    ASSERT_TRUE(restored);

    // The trees are equal although cellHeight changed, so this comparison does not cover
    // cellHeight, which is checked separately below.
    EXPECT_EQ(zqtest::plainTree(base::Value(restored)), zqtest::plainTree(base::Value(item)));
    EXPECT_EQ(restored->cellHeight, static_cast<double>(0.1f));
    EXPECT_NE(restored->cellHeight, 0.1);
    // The rules belong to the class and not to the archived bytes, so a decoded item can be
    // queried and filled like a new one.
    EXPECT_EQ(restored->mappingRuleWithKey("items"), "TestNestedItem");
    restored->parseData(zqtest::json(R"({"number": 1})"));
    EXPECT_EQ(restored->number, base::Number(1));
}

TEST_F(ZQCBaseItemTest, DictionaryCodingCopiesOwnPropertiesByName) {
    TestItem item;
    item.text = "t";
    item.count = 3;
    auto dict = ZQCCoder::encodeToDict(item);
    // Unset fields are left out, and so is the inherited cellHeight.
    EXPECT_EQ(base::Value(dict), zqtest::json(R"({"text": "t", "count": 3})"));

    TestItem copy;
    // Copying from a dictionary does not convert: text for a number field is refused with a
    // warning, where a fill from JSON would read digits from it. The other fields are still
    // copied.
    dict->set("number", base::Value("not a number"));
    ZQCCoder::decodeFromDict(dict, copy);
    EXPECT_EQ(copy.text, "t");
    EXPECT_EQ(copy.count, 3);
    EXPECT_EQ(copy.number, std::nullopt);
    EXPECT_EQ(warnings_.messages(), std::vector<std::string>{"proprty is not KVC compliant: number"});
}

// A tree handed over fills the item as a kept one does; texts are moved out
// of it only where nothing else sees them: not from a place another rule of
// the class reads around, not from a part the caller still holds, not for an
// item with rules of its own.
TEST_F(ZQCBaseItemTest, AHandedOverTreeFillsAsAKeptOneAndGivesUpOnlyTextsNothingElseSees) {
    constexpr const char* kReply = R"({
        "title": "a title longer than any short text",
        "reply": {"text": "a reply text longer than any short text"},
        "nested": {"t": "a nested text longer than any short text", "n": "4"},
        "items": [{"t": "the first element's text, not short"}, {"t": "the second element's text, not short"}]})";
    // The cast to a const reference makes this a fill from a kept tree, which cannot give up its
    // texts; without it the temporary would count as handed over.
    const base::Value expected = zqtest::plainTree(base::Value(ZQCBaseItem::initWithData<TestTakingItem>(
        static_cast<const base::Value&>(zqtest::json(kReply)))));
    // Guards the comparison below: two fills that had both lost their texts would otherwise agree
    // with each other.
    ASSERT_EQ(expected.dictionaryView()->lookup("title"), base::Value("a title longer than any short text"));

    struct Case {
        const char* name;
        bool callerHoldsNested;
        bool itemHasOwnRules;
        // What the tree holds afterwards.
        const char* title;
        const char* nestedText;
        const char* firstElementText;
    };
    // Sharing is judged part by part: when the caller holds the nested dictionary, its text stays
    // while the title and the list elements are still emptied. An item with rules of its own takes
    // nothing at all.
    static const Case kCases[] = {
        {"all handed over", false, false, "", "", ""},
        {"the caller still holds the nested dictionary", true, false, "", "a nested text longer than any short text",
         ""},
        {"the item has rules of its own", false, true, "a title longer than any short text",
         "a nested text longer than any short text", "the first element's text, not short"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        base::Value tree = zqtest::json(kReply);
        // Setting data takes the tree's texts, not the tree: it stays the
        // caller's, to look into afterwards.
        const base::Dictionary& root = *tree.dictionaryView();
        // dictionary() gives a shared owner, while dictionaryView() only looks in. Just the owner
        // makes the nested part count as held, and it lives until the case ends.
        std::shared_ptr<base::Dictionary> heldNested =
            c.callerHoldsNested ? tree.dictionaryView()->lookup("nested").dictionary() : nullptr;
        auto item = std::make_shared<TestTakingItem>();
        // The added rule equals the one of the class, so the filled values cannot differ; its mere
        // presence stops the moving.
        if (c.itemHasOwnRules)
            item->addMappingRuleProperty("title", "title");
        item->setData(std::move(tree));
        EXPECT_EQ(zqtest::plainTree(base::Value(item)), expected);

        // An empty text marks one that was moved out; its key remains in the tree.
        EXPECT_EQ(root.lookup("title"), base::Value(c.title));
        EXPECT_EQ(root.lookup("nested").dictionaryView()->lookup("t"), base::Value(c.nestedText));
        EXPECT_EQ(root.lookup("items").arrayView()->items()[0].dictionaryView()->lookup("t"),
                  base::Value(c.firstElementText));
        // Read through two rules, and shared with the item's dictionary.
        EXPECT_EQ(item->reply->lookup("text"), base::Value("a reply text longer than any short text"));
        EXPECT_EQ(item->replyText, "a reply text longer than any short text");
    }
}

// Of two rules reading one place, the first copies and the last takes:
// both fills see every text, and the tree gives up only what the last
// reader took from the parts it alone holds.
TEST_F(ZQCBaseItemTest, ThePlaceTwoRulesReadGivesItsTextsToTheLastOfThem) {
    constexpr const char* kReply = R"({
        "title": "a title longer than any short text",
        "items": [{"t": "the first element's text, not short"}, {"t": "the second element's text, not short"}]})";
    const base::Value expected = zqtest::plainTree(base::Value(ZQCBaseItem::initWithData<TestTwiceReadItem>(
        static_cast<const base::Value&>(zqtest::json(kReply)))));

    struct Case {
        const char* name;
        bool callerHoldsItems;
        // What the tree holds afterwards.
        const char* firstElementText;
    };
    // Holding the list keeps its element texts in the tree, yet both item lists are filled in full
    // either way.
    static const Case kCases[] = {
        {"all handed over", false, ""},
        {"the caller still holds the list", true, "the first element's text, not short"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        base::Value tree = zqtest::json(kReply);
        const base::Dictionary& root = *tree.dictionaryView();
        std::shared_ptr<base::Array> heldItems = c.callerHoldsItems ? root.lookup("items").array() : nullptr;
        auto item = std::make_shared<TestTwiceReadItem>();
        item->setData(std::move(tree));
        EXPECT_EQ(zqtest::plainTree(base::Value(item)), expected);
        EXPECT_EQ(item->title, "a title longer than any short text");
        EXPECT_EQ(item->titleAgain, "a title longer than any short text");
        ASSERT_TRUE(item->items && item->itemsAgain);
        ASSERT_EQ(item->items->count(), 2u);
        ASSERT_EQ(item->itemsAgain->count(), 2u);
        // Both lists must be complete: had the first reader taken the texts, the second list would
        // hold empty ones.
        for (const auto* list : {item->items.get(), item->itemsAgain.get()}) {
            EXPECT_EQ((*list)[0].objectAs<TestNestedItem>()->text, "the first element's text, not short");
            EXPECT_EQ((*list)[1].objectAs<TestNestedItem>()->text, "the second element's text, not short");
        }

        // The title is emptied in both cases, as holding the list does not protect a text outside
        // it.
        EXPECT_EQ(root.lookup("title"), base::Value(""));
        EXPECT_EQ(root.lookup("items").arrayView()->items()[0].dictionaryView()->lookup("t"),
                  base::Value(c.firstElementText));
    }
}

TEST_F(ZQCBaseItemTest, RenderCacheKeepsLayoutValuesByKey) {
    TestItem item;
    // The cache holds values of several types, and std::get throws if the stored type is another
    // one. The checks below therefore also prove that a float stays a float and a 64-bit count
    // stays one.
    item.addRenderCache("frame", ui::Rect(1, 2, 3, 4));
    item.addRenderCache("scale", 0.1f);
    item.addRenderCache("lines", int64_t{2});
    EXPECT_EQ(std::get<ui::Rect>(item.renderCache().at("frame")), ui::Rect(1, 2, 3, 4));
    EXPECT_EQ(std::get<float>(item.renderCache().at("scale")), 0.1f);
    EXPECT_EQ(std::get<int64_t>(item.renderCache().at("lines")), 2);
}

} // namespace
