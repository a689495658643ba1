/*
 * Fills protobuf request messages from dictionaries and compares the result with an expected text.
 * The helpers hand a TestReqIdl message and the dictionary to ZQCIDLMessageFill and return
 * ShortDebugString, which prints the set fields in field-number order, whatever the dictionary's
 * order. The table-driven cases wrap their values under the "data" key and so exercise the
 * sub-message, while the last two tests work on the envelope itself, the final one up to the
 * serialised bytes.
 */
#include "app/wire/WireTestSupport.h"

#include "app/wire/ZQCIDLMessageFill.h"

#include "support/TestValues.h"

#include <gtest/gtest.h>

namespace {

using zqtest::dict;

// The request envelope filled from `request`, in protobuf's short text form.
std::string filledRequest(const std::shared_ptr<base::Dictionary>& request) {
    auto message = wiretest::newTestMessage("TestReqIdl");
    ZQCIDLMessageFill::initMessageWithDic(request.get(), *message);
    return message->ShortDebugString();
}

// Because the wrapper adds the "data" key, a skipped value still leaves "data { }" in the text:
// the sub-message was made, but nothing was put in it.
std::string filledData(const std::shared_ptr<base::Dictionary>& data) {
    return filledRequest(dict({{"data", data}}));
}

TEST(ZQCIDLMessageFill, ValuesAreConvertedByTheFieldsType) {
    struct Case {
        const char* name;
        std::shared_ptr<base::Dictionary> data;
        const char* expected;
    };
    // Text is read as its longest leading number: " 12abc" gives 12 and "abc" gives 0, and text
    // outside a signed 32-bit field's range is clamped to the nearest limit. Numbers are cast
    // instead, so 4294967297, which is 2^32 + 1, wraps to 1 in a uint32 and 2.9 drops to 2. Where
    // the kinds don't fit, as with a string for a bytes field, the key is skipped without an
    // error.
    const Case kCases[] = {
        {"text, number text and number", dict({{"text", "forum"}, {"i32", "42"}, {"si32", -7}}),
         R"(data { i32: 42 text: "forum" si32: -7 })"},
        {"digits then letters", dict({{"i32", " 12abc"}}), "data { i32: 12 }"},
        {"no digits", dict({{"i32", "abc"}}), "data { i32: 0 }"},
        {"above the 32-bit range", dict({{"i32", "99999999999"}}), "data { i32: 2147483647 }"},
        {"below the 32-bit range", dict({{"i32", "-99999999999"}}), "data { i32: -2147483648 }"},
        {"minus one for unsigned fields", dict({{"u32", "-1"}, {"u64", "-1"}}),
         "data { u32: 4294967295 u64: 18446744073709551615 }"},
        {"64-bit text", dict({{"i64", "9223372036854775807"}, {"sf64", "-5"}}),
         "data { i64: 9223372036854775807 sf64: -5 }"},
        {"numbers cast to the field", dict({{"u32", 4294967297LL}, {"i32", 2.9}, {"flag", 2}, {"real32", 1.5}}),
         "data { i32: 2 u32: 1 real32: 1.5 flag: true }"},
        {"decimal text", dict({{"real", "2.5e1x"}, {"real32", "-0.25"}}), "data { real: 25 real32: -0.25 }"},
        {"a number for a text field is its decimal text", dict({{"text", 5}}), R"(data { text: "5" })"},
        {"text stops at a zero byte", dict({{"text", std::string("ab\0cd", 5)}}), R"(data { text: "ab" })"},
        {"a string for a bytes field is skipped", dict({{"raw", "abc"}}), "data { }"},
        {"bytes for a bytes field", dict({{"raw", base::Value(base::Data{0, 1, 0})}}),
         R"(data { raw: "\000\001\000" })"},
        {"bytes for other fields are skipped", dict({{"i32", base::Value(base::Data{1})}}), "data { }"},
        {"an array for a singular field is skipped", dict({{"i32", base::Array::create({1, 2})}}), "data { }"},
        {"a dictionary for a number field is skipped", dict({{"i32", dict({{"a", 1}})}}), "data { }"},
        {"null and unknown keys are skipped", dict({{"i32", base::Value::null()}, {"nope", 1}}), "data { }"},
        {"a type no schema here uses is skipped", dict({{"fx32", 5}}), "data { }"},
        {"an empty dictionary still makes the sub-message", dict({{"inner", dict({})}}), "data { inner { } }"},
        {"nested dictionaries", dict({{"inner", dict({{"name", "a"}, {"child", dict({{"num", "3"}})}})}}),
         R"(data { inner { name: "a" child { num: 3 } } })"},
        {"array of dictionaries in order",
         dict({{"rinner", base::Array::create({dict({{"name", "a"}}), dict({{"name", "b"}})})}}),
         R"(data { rinner { name: "a" } rinner { name: "b" } })"},
        {"array of texts for a repeated int64", dict({{"ri64", base::Array::create({"3", "-4", "x"})}}),
         "data { ri64: 3 ri64: -4 ri64: 0 }"},
        {"arrays inside arrays are skipped", dict({{"ri32", base::Array::create({base::Array::create({1}), 2})}}),
         "data { ri32: 2 }"},
        {"one value for a repeated field is one element", dict({{"ri32", "5"}}), "data { ri32: 5 }"},
        {"one dictionary for a repeated message is one element", dict({{"rinner", dict({{"num", 1}})}}),
         "data { rinner { num: 1 } }"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(filledData(c.data), c.expected);
    }
}

TEST(ZQCIDLMessageFill, BooleansFromTextFollowThePlatformsReading) {
    struct Case {
        const char* text;
        bool value;
    };
    // After leading spaces, a sign and leading zeros, the next character decides: " +007" comes
    // down to 7 and "-0t" to t, both true, while "00" and " -" have nothing left and are false.
    const Case kCases[] = {{"1", true},  {" +007", true}, {"yes", true}, {"True", true}, {"-0t", true},
                           {"0", false}, {"no", false},   {"", false},   {"00", false},  {" -", false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        // A repeated field prints each element it holds, so a false reading shows as "rflag:
        // false" and can't be mistaken for a skipped value.
        EXPECT_EQ(filledData(dict({{"rflag", base::Array::create({c.text})}})),
                  c.value ? "data { rflag: true }" : "data { rflag: false }");
    }
}

TEST(ZQCIDLMessageFill, TopLevelKeysSelectTheEnvelopesFields) {
    // "cuid" lands where the envelope declares it; a "common" block the
    // envelope does not declare is dropped.
    EXPECT_EQ(filledRequest(dict({{"cuid", "c-1"}, {"common", dict({{"i32", 1}})}, {"data", dict({{"i32", 2}})}})),
              R"(data { i32: 2 } cuid: "c-1")");
    // The same "common" key is accepted here because keys are looked up in the message being
    // filled, and the data message does declare it.
    EXPECT_EQ(filledRequest(dict({{"data", dict({{"common", dict({{"text", "x"}})}})}})),
              R"(data { common { text: "x" } })");
}

TEST(ZQCIDLMessageFill, EmptyAndAbsentDictionariesSerialiseToNoBytes) {
    // The second entry is a null pointer, so get() passes nullptr to the fill, which must leave
    // the message as empty as {} does.
    for (auto dic : {dict({}), std::shared_ptr<base::Dictionary>()}) {
        auto message = wiretest::newTestMessage("TestReqIdl");
        ZQCIDLMessageFill::initMessageWithDic(dic.get(), *message);
        auto bytes = ZQCIDLMessageFill::getDataWithMessage(*message);
        // The result must be present yet empty, so a caller can tell an empty message from no
        // result.
        ASSERT_TRUE(bytes);
        EXPECT_TRUE(bytes->empty());
    }
}

} // namespace
