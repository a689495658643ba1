/*
 * Checks which properties ZQCClassHelper reports for an item class and under which class names.
 * The two helper items form a small hierarchy: the base declares only plain scalars, the subclass
 * one property of each object-like kind. The test reads their property tables and flattens them
 * with namesOf() for comparison.
 */
#include "app/wire/WireTestItems.h"

#include "app/wire/ZQCClassHelper.h"

#include <gtest/gtest.h>

namespace {

class HelperScalarsOnly : public ZQCBaseItem {
public:
    int32_t count = 0;
    bool flag = false;
    double ratio = 0;
    BASE_OBJECT(HelperScalarsOnly, ZQCBaseItem, count, flag, ratio)
};

// The three inherited scalars must stay out of this class's table, as must the generic value,
// which leaves seven of its eight own properties.
class HelperEveryKind : public HelperScalarsOnly {
public:
    std::optional<std::string> text;
    std::optional<base::Number> number;
    std::optional<base::Data> data;
    std::optional<base::Date> date;
    std::shared_ptr<base::Array> list;
    std::shared_ptr<base::Dictionary> map;
    std::shared_ptr<wiretest::WireInnerItem> inner;
    base::Value anything;
    BASE_OBJECT(HelperEveryKind, HelperScalarsOnly, text, number, data, date, list, map, inner, anything)
};

// Copies the table into a sorted map, so the comparison does not depend on the table's own order
// or type.
std::map<std::string, std::string> namesOf(const ZQCClassHelper::PropertyTable& table) {
    std::map<std::string, std::string> names;
    for (const auto& [name, property] : table)
        names[name] = property.className;
    return names;
}

TEST(ZQCClassHelper, ListsTheClassesOwnPropertiesOfNamedClasses) {
    auto& helper = ZQCClassHelper::sharedInstance();
    EXPECT_FALSE(helper.propertyList(nullptr));

    auto scalars = helper.propertyList(&HelperScalarsOnly::staticClassInfo());
    ASSERT_TRUE(scalars);
    EXPECT_TRUE(scalars->empty());
    // Comparing the returned handles, not their contents, is what shows that the second call
    // reuses the first table.
    EXPECT_EQ(helper.propertyList(&HelperScalarsOnly::staticClassInfo()), scalars) << "built once, then cached";

    // Only what the subclass declares; the generic value is not listed.
    auto every = helper.propertyList(&HelperEveryKind::staticClassInfo());
    // An item property is listed under its bare class name, so wiretest::WireInnerItem appears
    // without its namespace. Lists and dictionaries appear under the mutable class names.
    EXPECT_EQ(namesOf(*every), (std::map<std::string, std::string>{{"data", "NSData"},
                                                                   {"date", "NSDate"},
                                                                   {"inner", "WireInnerItem"},
                                                                   {"list", "NSMutableArray"},
                                                                   {"map", "NSMutableDictionary"},
                                                                   {"number", "NSNumber"},
                                                                   {"text", "NSString"}}));
}

} // namespace
