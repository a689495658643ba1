/*
 * Holds the objects that the transform tests fill from decoded messages. WireScalarsItem maps one
 * message field to several properties of different types, so a single message exercises several
 * conversions, while WireInnerItem serves as its nested object and as a list element. Both pair a
 * table of mapping rules with a BASE_OBJECT property list. registerTestItems() has to run before a
 * test relies on finding either class by name.
 */
#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"
#include "app/items/ZQCValueClassNames.h"

#include "platform/base/ClassInfo.h"

#include <memory>
#include <optional>
#include <string>

// Result items of the transform tests, mapped onto the test messages.
namespace wiretest {

class WireInnerItem : public ZQCBaseItem {
public:
    std::optional<std::string> name;
    std::optional<base::Number> num;
    // Counts the calls of handleDataAfterParse(), so a test can tell whether and how often the
    // hook ran. No mapping rule names it and BASE_OBJECT does not list it, so message data does
    // not reach it.
    int parses = 0;

    void handleDataAfterParse() override { ++parses; }

    BASE_MAPPING_RULES({
        {"name", "name"},
        {"num", "num"},
    })
    BASE_OBJECT(WireInnerItem, ZQCBaseItem, name, num)
};

class WireScalarsItem : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> i32Text;
    std::optional<base::Number> i32Number;
    std::optional<std::string> u32Text;
    std::optional<std::string> i64Text;
    std::optional<base::Number> i64Number;
    std::optional<std::string> u64Text;
    std::optional<base::Number> u64Number;
    std::optional<std::string> realText;
    std::optional<std::string> real32Text;
    std::optional<std::string> flagText;
    std::optional<base::Number> flagNumber;
    std::optional<std::string> text;
    std::optional<base::Number> textNumber;
    std::optional<base::Data> raw;
    std::optional<std::string> rawText;
    std::shared_ptr<WireInnerItem> inner;
    std::shared_ptr<base::Dictionary> innerDictionary;
    // Its rule uses the path "inner/name", where the slash steps into the nested record, so the
    // text is available without going through the inner object. childName goes one level deeper
    // the same way, and firstInnerName takes a path through the repeated rinner.
    std::optional<std::string> innerName;
    std::optional<std::string> childName;
    std::optional<std::string> firstInnerName;
    std::shared_ptr<base::Array> ri32;
    std::shared_ptr<base::Array> ri32Numbers;
    // This list and the four after it all read the field rinner. Their rules differ only in the
    // element class: class info, none, the dictionary name, a name registerTestItems() does not
    // add, and "ErrorInfo".
    std::shared_ptr<base::Array> rinnerItems;
    std::shared_ptr<base::Array> rinnerDictionaries;
    std::shared_ptr<base::Array> rinnerImmutable;
    std::shared_ptr<base::Array> rinnerUnregistered;
    std::shared_ptr<base::Array> rinnerNotAnItem;
    std::shared_ptr<base::Array> rtext;
    std::shared_ptr<base::Array> rraw;
    std::shared_ptr<base::Array> ru64;
    std::shared_ptr<base::Array> ri64;
    std::shared_ptr<base::Array> rflag;
    std::shared_ptr<base::Array> rreal;
    // Fields no other rule reads: a reply given up moves their texts.
    std::optional<std::string> note;
    std::shared_ptr<base::Array> rnoteItems;
    std::optional<std::string> missing;
    int32_t scalar = 0; // scalars are never filled
    // Set by setOtherConfig(), so a test can see that the hook ran.
    bool configured = false;

    // Rules for this item alone, as the forum page's transform adds them.
    void setOtherConfig() override {
        configured = true;
        // The table's own rule for ri32 names no element class. With this addition it asks for the
        // same class as ri32Numbers, which reads the same field but gets its class from the table.
        addMappingRuleArrayProperty("ri32", ZQCValueClassNames::kNumber);
    }

    BASE_MAPPING_RULES({
        {"i32Text", "i32"},
        {"i32Number", "i32"},
        {"u32Text", "u32"},
        {"i64Text", "i64"},
        {"i64Number", "i64"},
        {"u64Text", "u64"},
        {"u64Number", "u64"},
        {"realText", "real"},
        {"real32Text", "real32"},
        {"flagText", "flag"},
        {"flagNumber", "flag"},
        {"text", "text"},
        {"textNumber", "text"},
        {"raw", "raw"},
        {"rawText", "raw"},
        {"inner", "inner"},
        {"innerDictionary", "inner"},
        {"innerName", "inner/name"},
        {"childName", "inner/child/name"},
        {"firstInnerName", "rinner/name"},
        {"ri32", "ri32"},
        {"ri32Numbers", "ri32", ZQCValueClassNames::kNumber},
        {"rinnerItems", "rinner", &WireInnerItem::staticClassInfo},
        {"rinnerDictionaries", "rinner"},
        {"rinnerImmutable", "rinner", ZQCValueClassNames::kDictionary},
        {"rinnerUnregistered", "rinner", "WireNeverRegisteredItem"},
        {"rinnerNotAnItem", "rinner", "ErrorInfo"},
        {"rtext", "rtext"},
        {"rraw", "rraw"},
        {"ru64", "ru64"},
        {"ri64", "ri64"},
        {"rflag", "rflag"},
        {"rreal", "rreal"},
        {"note", "note"},
        {"rnoteItems", "rnote", &WireInnerItem::staticClassInfo},
        {"missing", "nope/name"},
        {"scalar", "i32"},
    })
    BASE_OBJECT(WireScalarsItem, ZQCIMBaseMessageItem, i32Text, i32Number, u32Text, i64Text, i64Number, u64Text,
                u64Number, realText, real32Text, flagText, flagNumber, text, textNumber, raw, rawText, inner,
                innerDictionary, innerName, childName, firstInnerName, ri32, ri32Numbers, rinnerItems,
                rinnerDictionaries, rinnerImmutable, rinnerUnregistered, rinnerNotAnItem, rtext, rraw, ru64, ri64,
                rflag, rreal, note, rnoteItems, missing, scalar)
};

// Element classes are found by name, so the test items are registered.
inline void registerTestItems() {
    base::ClassRegistry::add<WireInnerItem, WireScalarsItem>();
}

} // namespace wiretest
