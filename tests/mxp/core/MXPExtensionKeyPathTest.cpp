#include "mxp/core/MXPExtensionKeyPath.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using base::Array;
using base::Dictionary;
using base::Value;

namespace {

// A reply as the forum API sends it.
std::shared_ptr<Dictionary> reply() {
    auto error = Dictionary::create({{"errno", 0}, {"usermsg", "ok"}});
    return Dictionary::create({
        {"error", error},
        {"list", Array::create({1, 2})},
        {"frozen", Array::create({1}, false)},
        {"fixed", Dictionary::create({{"a", 1}}, false)},
        {"none", Value::null()},
        {"whole", 12.9},
        {"negative", -3.7},
        {"flag", true},
        {"half", 0.5},
        {"two", 2},
        {"yes", "yes"},
        {"True", "True"},
        {"one", "1"},
        {"no", "no"},
        {"zero", "0"},
        {"twoText", "2"},
        {"numberText", "12abc"},
        {"letters", "abc"},
        {"empty", ""},
    });
}

TEST(MXPExtensionKeyPath, ObjectAtPathWalksDictionaryKeysOnly) {
    auto dict = reply();
    struct Case {
        const char* name;
        const char* path;
        Value expected;
    };
    const Case kCases[] = {
        {"plain path", "error/errno", 0},
        {"doubled separator", "error//errno", 0},
        {"leading separator", "/error/errno", 0},
        {"trailing separator on a value", "error/errno/", Value()},
        {"trailing separator on a dictionary", "error/", dict->get("error")},
        {"step through an array", "list/0", Value()},
        {"one component naming an array", "list", dict->get("list")},
        {"missing key", "error/missing", Value()},
        {"missing first step", "missing/errno", Value()},
        {"step through a number", "whole/x", Value()},
        {"null marker unchanged", "none", Value::null()},
        {"empty path", "", Value()},
        {"only separators", "//", Value()},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Value found = MXPExtension::objectAtPath(dict, c.path);
        EXPECT_EQ(found.kind(), c.expected.kind());
        EXPECT_EQ(found, c.expected);
    }
    // Collections come back as the very objects of the tree.
    const base::Value error = MXPExtension::objectAtPath(dict, "error/");
    EXPECT_EQ(error.dictionary(), dict->lookup("error").dictionary());
    EXPECT_TRUE(MXPExtension::objectAtPath(nullptr, "error").isNothing());
}

TEST(MXPExtensionKeyPath, OtherwiseOnlyForNothing) {
    auto dict = reply();
    EXPECT_EQ(MXPExtension::objectAtPath(dict, "missing", "d"), Value("d"));
    EXPECT_TRUE(MXPExtension::objectAtPath(dict, "none", "d").isNull());
    EXPECT_EQ(MXPExtension::stringAtPath(dict, "none", "d"), "d");
    EXPECT_EQ(MXPExtension::stringAtPath(dict, "error/usermsg", "d"), "ok");
    EXPECT_EQ(MXPExtension::numberAtPath(dict, "missing", base::Number(7)), base::Number(7));
}

TEST(MXPExtensionKeyPath, StringAtPathWritesNumbersAsWholeNumbers) {
    auto dict = reply();
    struct Case {
        const char* path;
        std::optional<std::string> expected;
    };
    const Case kCases[] = {
        {"error/errno", "0"},   {"whole", "12"},         {"negative", "-3"},
        {"flag", "1"},          {"yes", "yes"},          {"none", std::nullopt},
        {"list", std::nullopt}, {"error", std::nullopt}, {"missing", std::nullopt},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(MXPExtension::stringAtPath(dict, c.path), c.expected);
    }
}

TEST(MXPExtensionKeyPath, BoolAtPathConversions) {
    auto dict = reply();
    struct Case {
        const char* path;
        bool expected; // with the default true
    };
    const Case kCases[] = {
        {"none", false},  {"yes", true},      {"True", true}, {"one", true},   {"no", false},
        {"zero", false},  {"twoText", false}, {"two", true},  {"half", false}, {"flag", true},
        {"empty", false}, {"missing", true},  {"list", true}, {"error", true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(MXPExtension::boolAtPath(dict, c.path, true), c.expected);
    }
    EXPECT_FALSE(MXPExtension::boolAtPath(dict, "missing"));
}

TEST(MXPExtensionKeyPath, NumberAtPathParsesTextFromTheStart) {
    auto dict = reply();
    struct Case {
        const char* path;
        std::optional<double> expected;
    };
    const Case kCases[] = {
        {"numberText", 12},     {"letters", 0},         {"whole", 12.9},           {"two", 2},
        {"none", std::nullopt}, {"list", std::nullopt}, {"missing", std::nullopt},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.path);
        auto number = MXPExtension::numberAtPath(dict, c.path);
        ASSERT_EQ(number.has_value(), c.expected.has_value());
        if (number) {
            EXPECT_DOUBLE_EQ(number->doubleValue(), *c.expected);
        }
    }
}

TEST(MXPExtensionKeyPath, CollectionReadersCheckKindAndMutability) {
    auto dict = reply();
    auto fallbackArray = Array::create();
    auto fallbackDict = Dictionary::create();

    EXPECT_EQ(MXPExtension::arrayAtPath(dict, "list"), dict->lookup("list").array());
    EXPECT_EQ(MXPExtension::arrayAtPath(dict, "frozen"), dict->lookup("frozen").array());
    EXPECT_EQ(MXPExtension::mutableArrayAtPath(dict, "list"), dict->lookup("list").array());
    EXPECT_EQ(MXPExtension::mutableArrayAtPath(dict, "frozen"), nullptr);
    EXPECT_EQ(MXPExtension::mutableArrayAtPath(dict, "frozen", fallbackArray), fallbackArray);
    EXPECT_EQ(MXPExtension::arrayAtPath(dict, "error", fallbackArray), fallbackArray);

    EXPECT_EQ(MXPExtension::dictAtPath(dict, "fixed"), dict->lookup("fixed").dictionary());
    EXPECT_EQ(MXPExtension::mutableDictAtPath(dict, "fixed"), nullptr);
    EXPECT_EQ(MXPExtension::mutableDictAtPath(dict, "error"), dict->lookup("error").dictionary());
    EXPECT_EQ(MXPExtension::dictAtPath(dict, "list", fallbackDict), fallbackDict);
    EXPECT_EQ(MXPExtension::dictAtPath(dict, "none"), nullptr);
}

} // namespace
