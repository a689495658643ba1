/*
 * Pins down how Json turns text into Value trees and back, and what each direction refuses.
 * parse() answers refused text with the "nothing" Value, which has to stay distinct from a JSON
 * null, and write() answers a value it cannot express with an empty optional. syntaxError() gives
 * the place and reason for refused text. Larger sets of cases are tables run under SCOPED_TRACE,
 * so a failure names its row. Several tests go both ways, since written text must parse back to an
 * equal value, and the last one checks that no state carries over between parses.
 */
#include "platform/base/Json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <future>
#include <limits>
#include <string>
#include <vector>

using base::Array;
using base::Dictionary;
using base::Json;
using base::Value;

namespace {

// Depth counts the innermost, empty array too: 3 gives "[[[]]]". It must not be negative, because
// the cast to size_t would turn it into a huge length.
std::string nestedArrays(int depth) {
    return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']');
}

} // namespace

TEST(Json, NothingAndNullMarkerStayApart) {
    EXPECT_TRUE(Json::parse("null").isNull());
    EXPECT_TRUE(Json::parse("").isNothing());
    EXPECT_EQ(Json::write(Value::null()), "null");
    EXPECT_EQ(Json::write(Value()), std::nullopt);

    // Inside containers a null is kept as an element or entry of its own and is not dropped, so
    // both nulls appear again when the array is written.
    Value array = Json::parse("[null, {\"k\": null}]");
    ASSERT_TRUE(array.isArray());
    EXPECT_TRUE((*array.array())[0].isNull());
    Value inner = (*array.array())[1].dictionary()->get("k");
    EXPECT_TRUE(inner.isNull());
    EXPECT_EQ(Json::write(array), "[null,{\"k\":null}]");
}

TEST(Json, ReadsNumberKinds) {
    struct Case {
        const char* text;
        Value::Kind kind;
        Value expected;
    };
    // A fraction or an exponent makes a Double even when the value is whole, as in 1.0 and 1e2.
    // Other numbers are Int as long as they fit in 64 signed bits: 9223372036854775807 still does,
    // and one more turns into a Double. "-0" is an Int and so loses its sign.
    const Case kCases[] = {
        {"1", Value::Kind::Int, 1},
        {"-7", Value::Kind::Int, -7},
        {"1.0", Value::Kind::Double, 1.0},
        {"1e2", Value::Kind::Double, 100.0},
        {"0.1", Value::Kind::Double, 0.1},
        {"-0", Value::Kind::Int, 0},
        {"-0.0", Value::Kind::Double, -0.0},
        {"4294967296", Value::Kind::Int, 4294967296LL},
        {"9223372036854775807", Value::Kind::Int, std::numeric_limits<int64_t>::max()},
        {"-9223372036854775808", Value::Kind::Int, std::numeric_limits<int64_t>::min()},
        {"9223372036854775808", Value::Kind::Double, 9223372036854775808.0},
        {"18446744073709551615", Value::Kind::Double, 18446744073709551615.0},
        {"true", Value::Kind::Bool, true},
        {"false", Value::Kind::Bool, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        Value value = Json::parse(c.text);
        // The kind is checked apart from the value, so the test does not rest on how == treats Int
        // 1 and Double 1.0.
        EXPECT_EQ(value.kind(), c.kind);
        EXPECT_EQ(value, c.expected);
    }
    // -0.0 == 0.0 holds in floating point, so the comparison in the table cannot show the sign.
    EXPECT_TRUE(std::signbit(Json::parse("-0.0").doubleValue()));
}

TEST(Json, ReadsLongNumbersAtTheEdgesOfTheDoubleRange) {
    const std::string digits(60, '6');
    // Sixty digits before the point make about 6.7e59, so with e308 the number is near 6.7e367,
    // far above the largest double of about 1.8e308. Such text is refused and does not become
    // infinity.
    EXPECT_TRUE(Json::parse("[" + digits + ".5e308]").isNothing()); // too large
    EXPECT_TRUE(Json::parse("1e309").isNothing());
    // The opposite edge is accepted: about 6.7e-361 lies below the smallest double and rounds to
    // zero, keeping its sign as the next line shows.
    EXPECT_EQ(Json::parse("[" + digits + "e-420]"), Value(Array::create({0.0})));
    EXPECT_TRUE(std::signbit(Json::parse("-" + digits + "e-420").doubleValue()));
    // The largest finite double and the smallest one above zero must come back exactly, not as
    // overflow or zero.
    EXPECT_EQ(Json::parse("1.7976931348623157e308"), Value(std::numeric_limits<double>::max()));
    EXPECT_EQ(Json::parse("4.9406564584124654e-324"), Value(std::numeric_limits<double>::denorm_min()));
    // This value is well within range but has more digits than a double can hold, so the result is
    // compared with the rounding of std::stod.
    EXPECT_EQ(Json::parse("0." + digits + "e-290").doubleValue(), std::stod("0." + digits + "e-290"));
}

TEST(Json, WritesNumbersInTheirKind) {
    struct Case {
        Value value;
        const char* text;
    };
    // A Double keeps a fraction or an exponent in its text. Written as "1", the value 1.0 would
    // read back as an Int.
    const Case kCases[] = {
        {1, "1"},       {std::numeric_limits<int64_t>::min(), "-9223372036854775808"},
        {1.0, "1.0"},   {0.1, "0.1"},
        {-0.0, "-0.0"}, {1e300, "1e300"},
        {true, "true"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Json::write(c.value), c.text);
        // Every written number reads back as the same kind and value.
        Value back = Json::parse(c.text);
        EXPECT_EQ(back.kind(), c.value.kind());
        EXPECT_EQ(back, c.value);
    }
}

TEST(Json, DecodesEscapesToUtf8AndWritesCharactersAsThemselves) {
    Value value = Json::parse(R"("\u00e9\u4e2d\ud83d\ude00\/\n\u0000x")");
    ASSERT_TRUE(value.isString());
    // The length is needed because the text contains a zero byte, at which a plain C string would
    // end. It adds up as 2 + 3 + 4 bytes for the first three characters, then one each for the
    // slash, newline, zero and x: 13.
    EXPECT_EQ(*value.string(), std::string("é中😀/\n\0x", 13));

    // Only quotes, backslashes and control characters are escaped here; the slash and the
    // non-ASCII characters go out as they are.
    EXPECT_EQ(Json::write(Value("é中😀 / \"q\" \\ \t\x01")), "\"é中😀 / \\\"q\\\" \\\\ \\t\\u0001\"");
    EXPECT_EQ(Json::parse("\"中文\""), Value("中文"));
}

TEST(Json, RejectsMalformedText) {
    struct Case {
        const char* name;
        std::string text;
    };
    // The row with the zero byte passes its length of 4, so the parser sees the x. Stopping at the
    // zero would leave the valid text "{}". The bytes ED A0 80 would encode U+D800, a surrogate,
    // which UTF-8 forbids.
    const Case kCases[] = {
        {"empty", ""},
        {"white space", "  \n\t"},
        {"open object", "{"},
        {"trailing comma", "[1,]"},
        {"cut literal", "tru"},
        {"single quotes", "{'a':1}"},
        {"comment", "[1] // note"},
        {"NaN literal", "[NaN]"},
        {"trailing garbage", "{} x"},
        {"two roots", "1 2"},
        {"text after a zero byte", std::string("{}\0x", 4)},
        {"lone high surrogate", R"("\ud800")"},
        {"lone low surrogate", R"("\udc00")"},
        {"lone surrogate in key", R"({"\udc00":1})"},
        {"high surrogate then letter", R"("\ud800\u0041")"},
        {"invalid UTF-8 byte", "\"\xff\""},
        {"encoded surrogate bytes", "\"\xed\xa0\x80\""},
        {"raw control character", "\"a\x01\""},
        {"too deep", nestedArrays(Json::kMaxDepth + 1)},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(Json::parse(c.text).isNothing());
    }
    // The limit is inclusive: kMaxDepth levels parse, and one more is refused above.
    EXPECT_TRUE(Json::parse(nestedArrays(Json::kMaxDepth)).isArray());
}

TEST(Json, SyntaxErrorSaysWhereAndWhy) {
    struct Case {
        const char* name;
        std::string text;
        const char* error; // the start of the message
    };
    // Lines and columns start at 1, and columns count characters, not bytes. In the row with the
    // two Chinese characters the broken literal is noticed at the closing brace, the 11th
    // character; counted in bytes it would be the 15th. Rows that end in "column " leave the
    // number open.
    const Case kCases[] = {
        {"empty", "", "line 1, column 1: the text is empty"},
        {"missing comma", "{\n    \"a\": 1\n    \"b\": 2\n}", "line 3, column 5: missing a comma or '}'"},
        {"trailing comma", "[1,]", "line 1, column 4: invalid value"},
        {"columns count characters", "{\"名字\": tru}", "line 1, column 11: invalid value"},
        {"not UTF-8", "[\"a\",\n \"\xc3\xa4\xff\"]", "line 2, column 4: bytes that are not UTF-8"},
        {"lone surrogate", R"(["\udc00"])", "line 1, column "},
        {"number too large", "[1e999]", "line 1, column "},
        {"two roots", "{} x", "line 1, column 4: the document root must not be followed by other values"},
        {"zero byte", std::string("{}\0x", 4), "line 1, column 3: a zero byte"},
        {"too deep", nestedArrays(Json::kMaxDepth + 1), "line 1, column "},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto error = Json::syntaxError(c.text);
        ASSERT_TRUE(error);
        // rfind with position 0 can match only at the very start, which makes this a prefix test.
        EXPECT_EQ(error->rfind(c.error, 0), 0u) << *error;
    }
    // The three rows with an open column also say nothing about the reason, so it is checked here.
    EXPECT_NE(Json::syntaxError(R"(["\udc00"])")->find("surrogate"), std::string::npos);
    EXPECT_NE(Json::syntaxError("[1e999]")->find("double"), std::string::npos) << *Json::syntaxError("[1e999]");
    EXPECT_NE(Json::syntaxError(nestedArrays(Json::kMaxDepth + 1))->find("too deep"), std::string::npos);
    // The message names no part of the text, which may be a secret.
    EXPECT_EQ(Json::syntaxError(R"({"key": "s3cret)")->find("s3cret"), std::string::npos);
    // Valid text gives an empty optional.
    EXPECT_FALSE(Json::syntaxError(R"({"a": [1, 2]})"));
}

TEST(Json, RoundTripKeepsOrderAndMutableContainers) {
    // The keys are deliberately not in alphabetical order, so a container that sorted them would
    // change the written text.
    const std::string text = R"({"z":1,"a":[true,false,null,"s",{"n":-2.5,"e":{},"l":[]}],"m":{"b":"中","a":"\""}})";
    Value value = Json::parse(text);
    ASSERT_TRUE(value.isDictionary());
    // Containers come out mutable at the root and also further down, as the nested array shows.
    EXPECT_TRUE(value.dictionary()->isMutable());
    EXPECT_TRUE(value.dictionary()->lookup("a").array()->isMutable());
    EXPECT_EQ(value.dictionary()->keys(), (std::vector<std::string>{"z", "a", "m"}));
    EXPECT_EQ(Json::write(value), text);
    // Pretty output may differ from the compact form in white space only, so it parses to an equal
    // value.
    EXPECT_EQ(Json::parse(*Json::write(value, true)), value);
}

TEST(Json, DuplicateKeyKeepsFirstPositionAndLastValue) {
    // The second "a" overwrites the value in the slot the first one made, so 3 is written ahead of
    // "b".
    Value value = Json::parse(R"({"a":1,"b":2,"a":3})");
    EXPECT_EQ(Json::write(value), R"({"a":3,"b":2})");
}

TEST(Json, PrettyOutputIndentsByFourSpaces) {
    // An empty container stays on one line as "{}", and no newline follows the closing brace.
    auto value = Dictionary::create({{"a", Array::create({1, "x"})}, {"b", Dictionary::create()}, {"c", 2.5}});
    EXPECT_EQ(Json::write(value, true), "{\n"
                                        "    \"a\": [\n"
                                        "        1,\n"
                                        "        \"x\"\n"
                                        "    ],\n"
                                        "    \"b\": {},\n"
                                        "    \"c\": 2.5\n"
                                        "}");
}

TEST(Json, WriteRefusesWhatJsonCannotCarry) {
    auto selfHolding = Array::create();
    // The array now holds a shared pointer to itself, so a writer that simply followed its
    // elements would never finish.
    selfHolding->add(selfHolding);
    struct Case {
        const char* name;
        Value value;
    };
    // One element that cannot be written makes the whole result empty, even beside good ones as in
    // the array with 1, so callers never get partial text.
    const Case kCases[] = {
        {"nothing", Value()},
        {"data", Array::create(std::vector<Value>{base::Data{1, 2}})},
        {"date", Dictionary::create({{"d", base::Date()}})},
        {"NaN", Array::create(std::vector<Value>{std::nan("")})},
        {"infinity", Dictionary::create({{"x", std::numeric_limits<double>::infinity()}})},
        {"nothing in an array", Array::create({1, Value()})},
        {"string not UTF-8", Array::create(std::vector<Value>{std::string("\xc3")})},
        {"key not UTF-8", Dictionary::create({{std::string("\xff"), 1}})},
        {"contains itself", selfHolding},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Json::write(c.value), std::nullopt);
        EXPECT_EQ(Json::write(c.value, true), std::nullopt);
    }
    selfHolding->clear(); // break the cycle so the array is freed
}

// Each parse starts clean whatever the last one on the thread left: a text
// refused halfway, a larger text before a smaller one, other threads parsing
// at the same time.
TEST(Json, ParsesAlikeAfterRefusalsAndOnSeveralThreads) {
    // The 307200 spaces put the only element at the far end, so the parser has to go through the
    // whole text to find "tail".
    const std::string large = "[" + std::string(300 * 1024, ' ') + "\"tail\"]";
    // The refusals come at different stages: inside an unfinished string three containers deep, at
    // a trailing comma, and after a complete large root.
    const std::vector<std::string> refused = {R"({"a": [1, 2, {"b": "unfinished)", R"([1, 2, 3,])", large + "x"};
    for (const std::string& bad : refused) {
        // The cut keeps the 300 KB text out of the failure message.
        SCOPED_TRACE(bad.substr(0, 40));
        EXPECT_TRUE(Json::parse(bad).isNothing());
        // A good text right after each refusal must give exactly its own tree, with nothing left
        // from the refused one.
        EXPECT_EQ(Json::parse(R"({"k": ["v", 1]})"), Value(Dictionary::create({{"k", Array::create({"v", 1})}})));
    }
    EXPECT_EQ(Json::parse(large), Value(Array::create({"tail"})));
    EXPECT_EQ(Json::parse("[7]"), Value(Array::create({7})));

    // With i below 200, each seed has its own range, 1000 to 1199 for seed 1 and 2000 to 2199 for
    // seed 2, so a number from another thread's text would be noticed.
    auto parseMany = [](int seed) {
        for (int i = 0; i < 200; ++i) {
            const std::string text =
                R"({"n": )" + std::to_string(seed * 1000 + i) + R"(, "s": "a text longer than sixteen bytes"})";
            const Value parsed = Json::parse(text);
            if (parsed.dictionaryView() == nullptr ||
                parsed.dictionaryView()->lookup("n").int64Value() != seed * 1000 + i)
                return false;
        }
        return true;
    };
    // launch::async forces separate threads; the default policy could put a run off until get()
    // and do them one after another. All four are started before the first result is awaited.
    std::vector<std::future<bool>> runs;
    for (int seed = 1; seed <= 4; ++seed)
        runs.push_back(std::async(std::launch::async, parseMany, seed));
    for (auto& run : runs)
        EXPECT_TRUE(run.get());
}
