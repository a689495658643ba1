/*
 * Guards the mapping rules that item classes declare against mistakes that still compile.
 * ruleProblemsOf walks one class's own rules and returns a line for each fault it finds. The first
 * test runs it over itemClasses() and expects no lines; the second runs it on a class with
 * deliberate faults, which proves that the checker reports them. A new check therefore needs a
 * faulty rule and its expected line in the second test.
 */
#include "app/items/ErrorInfo.h"
#include "app/items/ZQCBaseItem.h"
#include "app/items/ZQCItemRegistry.h"

#include "platform/base/ClassInfo.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

// What is wrong with the mapping rules a class declares, one line each.
std::vector<std::string> ruleProblemsOf(const base::ClassInfo& cls) {
    std::vector<std::string> problems;
    std::set<std::string_view> named;
    for (const base::MappingRule& rule : cls.ownMappingRules()) {
        auto report = [&](const std::string& what) {
            problems.push_back(cls.name() + "." + rule.property + ": " + what);
        };
        if (!named.insert(rule.property).second)
            report("named by two rules");
        const base::PropertyInfo* property = cls.findProperty(rule.property);
        if (property == nullptr) {
            report("not a property of the class chain");
            // The checks below dereference property, so a rule without one ends here. A repeated
            // rule goes on instead, so one rule can yield several lines.
            continue;
        }
        if (!base::isClassTyped(property->kind))
            report("a property that mapping never fills");
        if (!rule.hasElementClass())
            continue;
        std::string element(rule.elementName());
        if (property->kind != base::PropertyKind::Array)
            report("element class " + element + " for a property that is not an array");
        const base::ClassInfo* registered = base::ClassRegistry::find(element);
        // A rule can give its element class as a name or as a function, and either must lead to
        // the very class registered under that name. The null test also protects the next branch,
        // which dereferences registered.
        if (registered == nullptr || registered != rule.resolveElementClass())
            report("element class " + element + " is not registered");
        else if (!registered->isSubclassOf(ZQCBaseItem::staticClassInfo()) || registered->isAbstract())
            report("element class " + element + " is not an item class");
    }
    return problems;
}

TEST(ZQCItemRegistry, EveryRuleNamesADeclaredPropertyAndARegisteredItemClass) {
    std::vector<std::string> problems;
    size_t rules = 0;
    for (const base::ClassInfo* cls : itemClasses()) {
        rules += cls->ownMappingRules().size();
        auto found = ruleProblemsOf(*cls);
        problems.insert(problems.end(), found.begin(), found.end());
    }
    // Comparing the lists rather than their sizes makes a failure print the offending rules.
    EXPECT_EQ(problems, std::vector<std::string>{});
    EXPECT_GT(rules, 0u); // the walk saw the tables
}

class TestUnregisteredItem : public ZQCBaseItem {
public:
    BASE_OBJECT(TestUnregisteredItem, ZQCBaseItem)
};

// One fault per rule after the first.
class TestMisruledItem : public ZQCBaseItem {
public:
    std::optional<std::string> text;
    int32_t count = 0;
    std::shared_ptr<base::Array> unnamed;
    std::shared_ptr<base::Array> unregistered;
    std::shared_ptr<base::Array> foreign;

    BASE_MAPPING_RULES({
        {"text", "text"},
        {"missing", "missing"},
        {"count", "count"},
        {"text", "title", &ZQCBaseItem::staticClassInfo},
        {"unnamed", "a", "TestNoSuchItem"},
        {"unregistered", "b", &TestUnregisteredItem::staticClassInfo},
        {"foreign", "c", &ErrorInfo::staticClassInfo},
    })
    BASE_OBJECT(TestMisruledItem, ZQCBaseItem, text, count, unnamed, unregistered, foreign)
};

TEST(ZQCItemRegistry, RuleCheckNamesEveryKindOfFault) {
    // Lines follow the order of the rules and, within a rule, the order of the checks, so the
    // fourth rule gives two lines in a row. ZQCBaseItem draws no other fault there, so it has to
    // be registered, not abstract, and count as a subclass of itself.
    const std::vector<std::string> expected = {
        "TestMisruledItem.missing: not a property of the class chain",
        "TestMisruledItem.count: a property that mapping never fills",
        "TestMisruledItem.text: named by two rules",
        "TestMisruledItem.text: element class ZQCBaseItem for a property that is not an array",
        "TestMisruledItem.unnamed: element class TestNoSuchItem is not registered",
        "TestMisruledItem.unregistered: element class TestUnregisteredItem is not registered",
        "TestMisruledItem.foreign: element class ErrorInfo is not an item class",
    };
    EXPECT_EQ(ruleProblemsOf(TestMisruledItem::staticClassInfo()), expected);
}

} // namespace
