/*
 * Turns items into plain dictionaries and arrays, so that tests can compare a whole fill with JSON
 * text in one step. For each case expectFills has filledTree find the class, create the item and
 * fill it, plainTree flatten it, and json parse the expected text. The warning recorder works
 * apart from this chain, through the log handler.
 */
#include "app/items/ItemTestSupport.h"

#include "app/items/ZQCBaseItem.h"
#include "app/utils/ZQCCoder.h"
#include "platform/base/ClassInfo.h"
#include "platform/base/Json.h"

#include <gtest/gtest.h>

namespace zqtest {

// The walk does not remember what it has visited, so the input must hold no cycle, and an item
// reachable by two paths is written out twice.
base::Value plainTree(const base::Value& value) {
    if (auto object = value.object()) {
        auto dict = base::Dictionary::create();
        dict->set("@class", base::Value(object->classInfo().name()));
        auto properties = ZQCCoder::encodeToDict(*object);
        for (const auto& key : properties->keys())
            dict->set(key, plainTree(properties->get(key)));
        return base::Value(dict);
    }
    if (auto array = value.array()) {
        auto plain = base::Array::create();
        for (size_t i = 0; i < array->count(); ++i)
            plain->add(plainTree((*array)[i]));
        return base::Value(plain);
    }
    if (auto dict = value.dictionary()) {
        auto plain = base::Dictionary::create();
        for (const auto& key : dict->keys())
            plain->set(key, plainTree(dict->get(key)));
        return base::Value(plain);
    }
    return value;
}

base::Value filledTree(std::string_view className, std::string_view reply) {
    // Failures use EXPECT with an explicit return, because gtest's ASSERT macros return void and
    // do not compile in a function that returns a value.
    const base::ClassInfo* cls = base::ClassRegistry::find(className);
    EXPECT_TRUE(cls) << className;
    if (!cls)
        return {};
    auto item = std::dynamic_pointer_cast<ZQCBaseItem>(cls->create());
    EXPECT_TRUE(item) << className;
    if (!item)
        return {};
    EXPECT_TRUE(item->parseData(json(reply)));
    return plainTree(base::Value(item));
}

void expectFills(std::span<const FillCase> cases, const std::function<std::string(std::string)>& expand) {
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string expected = expand ? expand(c.expected) : c.expected;
        base::Value actual = filledTree(c.itemClass, c.reply);
        EXPECT_EQ(actual, json(expected)) << actual.description();
    }
}

base::Value json(std::string_view text) {
    base::Value value = base::Json::parse(text);
    EXPECT_TRUE(value.hasValue()) << "not JSON: " << text;
    return value;
}

WarningRecorder::WarningRecorder() {
    // The handler holds this, so the destructor has to remove it. No earlier handler is put back
    // then, so two recorders must not overlap.
    MXPSetLogHandlerForTesting([this](const MXPLogRecord& record) { messages_.push_back(record.message); });
}

WarningRecorder::~WarningRecorder() {
    MXPSetLogHandlerForTesting(nullptr);
}

} // namespace zqtest
