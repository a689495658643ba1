/*
 * Checks how ClassInfo finds the mapping rules that tie a property to a key path and, for arrays,
 * to an element class. The test classes form a chain, RuleNode, RuleRemapped and RuleInheritor, in
 * which rules are declared, overridden and merely inherited. Path and element class are looked up
 * separately, so a subclass can change one and keep the other. An element class given by name is
 * resolved through the registry and has to be registered before that.
 */
#include "platform/base/ClassInfo.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

using base::ClassInfo;
using base::MappingRule;

namespace {

// RuleNode refers to this class through its staticClassInfo function, so the tests resolve it
// without registering it.
struct RuleLeaf : base::Object {
    std::optional<std::string> name;
    BASE_OBJECT(RuleLeaf, base::Object, name)
};

// Looked up by name only, so registered by the test that needs it.
struct RuleLateLeaf : base::Object {
    BASE_OBJECT(RuleLateLeaf, base::Object)
};

struct RuleNode : base::Object {
    std::optional<std::string> title;
    std::shared_ptr<base::Array> leaves;
    std::shared_ptr<base::Array> others;
    // Has a rule, but as a plain int it is left out of mappedProperties().
    int count = 0;
    // Declared as a property but given no rule, so look-ups by this name must find none.
    std::optional<std::string> unmapped;

    // A rule may stop at the path or add an element class, either as a class-info function or as a
    // name.
    BASE_MAPPING_RULES({
        {"title", "info/title"},
        {"leaves", "leaves", &RuleLeaf::staticClassInfo},
        {"others", "others", "RuleLateLeaf"},
        {"count", "count"},
    })
    BASE_OBJECT(RuleNode, base::Object, title, leaves, others, count, unmapped)
};

// Re-maps two paths of its superclass, and names one property twice.
struct RuleRemapped : RuleNode {
    // Two rules name this property, and the later one, "second", is the one that applies. The new
    // rule for "leaves" gives no element class, so that part still comes from RuleNode.
    std::optional<std::string> extra;

    BASE_MAPPING_RULES({
        {"title", "name"},
        {"leaves", "children"},
        {"extra", "first"},
        {"extra", "second"},
    })
    BASE_OBJECT(RuleRemapped, RuleNode, extra)
};

// Declares no rules of its own.
struct RuleInheritor : RuleRemapped {
    BASE_OBJECT(RuleInheritor, RuleRemapped)
};

// A class defined outside its body takes its rules the same way.
struct RuleAuthor : base::Object {
    std::shared_ptr<base::Array> posts;
    BASE_MAPPING_RULES({{"posts", "posts", "RuleAuthor"}})
    BASE_OBJECT_DECLARE()
};
// The property list belongs here, because the declaration inside the class body carries none.
BASE_OBJECT_DEFINE(RuleAuthor, base::Object, posts)

std::vector<std::string> propertiesOf(std::span<const MappingRule> rules) {
    // Keeps table order and repeats, so a property with two rules appears twice.
    std::vector<std::string> names;
    for (const MappingRule& rule : rules)
        names.push_back(rule.property);
    return names;
}

// An empty optional means that no rule was found. The view does not own its text, so the rule has
// to outlive it.
std::optional<std::string_view> pathOf(const MappingRule* rule) {
    return rule ? std::optional<std::string_view>(rule->keyPath) : std::nullopt;
}

// Gives an empty name both for no rule at all and for a rule without an element class.
std::string_view elementOf(const MappingRule* rule) {
    return rule ? rule->elementName() : std::string_view();
}

} // namespace

TEST(MappingRules, EachClassOwnsOnlyTheTableItDeclares) {
    EXPECT_EQ(propertiesOf(RuleNode::staticClassInfo().ownMappingRules()),
              (std::vector<std::string>{"title", "leaves", "others", "count"}));
    // The table keeps both rules for "extra"; choosing between them is left to the look-up.
    EXPECT_EQ(propertiesOf(RuleRemapped::staticClassInfo().ownMappingRules()),
              (std::vector<std::string>{"title", "leaves", "extra", "extra"}));
    EXPECT_EQ(propertiesOf(RuleAuthor::staticClassInfo().ownMappingRules()), std::vector<std::string>{"posts"});
    EXPECT_TRUE(RuleInheritor::staticClassInfo().ownMappingRules().empty());
    EXPECT_TRUE(RuleLeaf::staticClassInfo().ownMappingRules().empty());
    EXPECT_TRUE(base::Object::staticClassInfo().ownMappingRules().empty());
}

TEST(MappingRules, MostDerivedRuleAppliesAndTheElementClassIsInheritedOnItsOwn) {
    struct Case {
        const ClassInfo& cls;
        const char* property;
        std::optional<std::string_view> path;
        std::string_view element; // empty: no element class
    };
    // For "leaves" on RuleRemapped the path "children" comes from its own rule. The element
    // look-up passes over that rule, which names no class, and finds RuleLeaf one level up. Rules
    // do not travel the other way: RuleNode knows nothing of "extra".
    const Case kCases[] = {
        {RuleNode::staticClassInfo(), "title", "info/title", ""},
        {RuleNode::staticClassInfo(), "leaves", "leaves", "RuleLeaf"},
        {RuleNode::staticClassInfo(), "count", "count", ""},
        {RuleNode::staticClassInfo(), "unmapped", std::nullopt, ""},
        {RuleNode::staticClassInfo(), "extra", std::nullopt, ""},
        {RuleRemapped::staticClassInfo(), "title", "name", ""},
        {RuleRemapped::staticClassInfo(), "leaves", "children", "RuleLeaf"},
        {RuleRemapped::staticClassInfo(), "extra", "second", ""},
        {RuleInheritor::staticClassInfo(), "leaves", "children", "RuleLeaf"},
        {RuleInheritor::staticClassInfo(), "others", "others", "RuleLateLeaf"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.cls.name() + "." + c.property);
        EXPECT_EQ(pathOf(c.cls.findMappingRule(c.property)), c.path);
        EXPECT_EQ(elementOf(c.cls.findElementRule(c.property)), c.element);
    }
}

TEST(MappingRules, MappedPropertiesAreTheClassTypedOnesOfTheChainOwnFirst) {
    struct Expected {
        const char* property;
        std::optional<std::string_view> path;
        std::string_view element;
    };
    // Properties of the more derived class come first, then those of its superclass in declared
    // order. "unmapped" is listed although it has no path.
    const Expected kExpected[] = {
        {"extra", "second", ""},
        {"title", "name", ""},
        {"leaves", "children", "RuleLeaf"},
        {"others", "others", "RuleLateLeaf"},
        {"unmapped", std::nullopt, ""},
    };
    const auto& mapped = RuleInheritor::staticClassInfo().mappedProperties();
    // Must stop the test on a mismatch, since the loop indexes kExpected by the size of mapped.
    ASSERT_EQ(mapped.size(), std::size(kExpected));
    for (size_t i = 0; i < mapped.size(); ++i) {
        const Expected& e = kExpected[i];
        SCOPED_TRACE(e.property);
        EXPECT_EQ(mapped[i].property->name, e.property);
        EXPECT_EQ(pathOf(mapped[i].path), e.path);
        EXPECT_EQ(elementOf(mapped[i].element), e.element);
    }
    EXPECT_EQ(&RuleInheritor::staticClassInfo().mappedProperties(), &mapped); // built once
}

TEST(MappingRules, ElementClassGivenByNameIsFoundInTheRegistry) {
    const MappingRule* byClass = RuleNode::staticClassInfo().findElementRule("leaves");
    ASSERT_NE(byClass, nullptr);
    EXPECT_EQ(byClass->resolveElementClass(), &RuleLeaf::staticClassInfo());

    // Registration has to come before resolveElementClass() below, which has only the name to go
    // by.
    base::ClassRegistry::add<RuleLateLeaf>();
    const MappingRule* byName = RuleNode::staticClassInfo().findElementRule("others");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->resolveElementClass(), &RuleLateLeaf::staticClassInfo());

    // hasElementClass() tells only that a class was named. An unknown name still resolves to null,
    // so callers have to check the resolved pointer as well.
    const MappingRule unknown("others", "others", "RuleNoSuchClass");
    EXPECT_TRUE(unknown.hasElementClass());
    EXPECT_EQ(unknown.resolveElementClass(), nullptr);
    const MappingRule plain("title", "title");
    EXPECT_FALSE(plain.hasElementClass());
    EXPECT_EQ(plain.resolveElementClass(), nullptr);
}
