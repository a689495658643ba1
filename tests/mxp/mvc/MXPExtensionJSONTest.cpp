#include "mxp/mvc/MXPExtensionJSON.h"

#include <gtest/gtest.h>

#include <string>

TEST(MXPExtensionJSONTest, ReadsJsonTextAndNothingElse) {
    struct Case {
        const char* name;
        std::string text;
        bool readable;
    };
    const Case kCases[] = {
        {"object", R"({"a":[1,"x"],"b":null})", true},
        {"empty text", "", false},
        {"blank text", " \n", false},
        {"not JSON", "{a:1}", false},
        {"trailing text", R"({"a":[1,"x"],"b":null} x)", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto value = MXPExtension::JSONValue(c.text);
        EXPECT_EQ(MXPExtension::JSONValue(base::Data(c.text.begin(), c.text.end())), value);
        EXPECT_EQ(value.hasValue(), c.readable);
        if (!c.readable)
            continue;
        auto dict = value.dictionary();
        ASSERT_TRUE(dict);
        EXPECT_TRUE(dict->isMutable());
        EXPECT_TRUE(dict->lookup("a").array()->isMutable());
        EXPECT_TRUE(dict->get("b").isNull());
    }
}

TEST(MXPExtensionJSONTest, WritesIndentedCollectionsOnly) {
    auto dict = base::Dictionary::create({{"a", 1}, {"b", base::Array::create({"x"})}});
    auto text = MXPExtension::JSONRepresentation(dict);
    ASSERT_TRUE(text);
    EXPECT_NE(text->find('\n'), std::string::npos);
    EXPECT_EQ(MXPExtension::JSONValue(*text), base::Value(dict));

    EXPECT_EQ(MXPExtension::JSONRepresentation(base::Array::create({1, 2})).has_value(), true);
    EXPECT_FALSE(MXPExtension::JSONRepresentation(base::Value::null()));
    EXPECT_FALSE(MXPExtension::JSONRepresentation(base::Value()));
    EXPECT_FALSE(MXPExtension::JSONRepresentation("text"));
    EXPECT_FALSE(MXPExtension::JSONRepresentation(base::Array::create({base::Data{1}})));
}
