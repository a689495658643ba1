// Outside values before they name a group or a picture address.
#include "app/groups/ZQCGroupSafeValues.h"

#include <gtest/gtest.h>

namespace groupsafevaluestest {

// The rule concerns the characters and the length: 9223372036854775807 has 19 digits and passes,
// while 12345678901234567890 has 20 and fails. Full-width digits, signs, spaces and a trailing
// newline fail as well.
TEST(ZQCGroupSafeValues, GroupIdsAreOneToNineteenDecimalDigits) {
    struct Case {
        const char* text;
        bool id;
    };
    const Case kCases[] = {
        {"810001", true},
        {"0", true},
        {"9223372036854775807", true},
        {"12345678901234567890", false},
        {"", false},
        {"-5", false},
        {"81 0001", false},
        {"810001;", false},
        {"０１２", false},
        {"1e5", false},
        {"../1", false},
        {"810001\n", false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ZQCGroupSafeValues::isGroupId(c.text), c.id);
        // Both functions must agree on each text, so callers can use either one as the check.
        EXPECT_EQ(ZQCGroupSafeValues::groupIdOrNothing(std::string(c.text)).has_value(), c.id);
    }
}

TEST(ZQCGroupSafeValues, IdsForThirtyTwoBitFieldsAreCheckedNotClamped) {
    struct Case {
        const char* text;
        bool fits;
    };
    // The value decides and not the length: 0002147483647 has 13 digits and fits, while 2147483648
    // is one past the limit and does not.
    const Case kCases[] = {{"2147483647", true},  {"2147483648", false}, {"0002147483647", true},
                           {"9999999999", false}, {"0", true},           {"-1", false}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ZQCGroupSafeValues::fitsInt32(c.text), c.fits);
    }
}

TEST(ZQCGroupSafeValues, UserIdsForSixtyFourBitFieldsAreCheckedNotClamped) {
    struct Case {
        const char* text;
        bool fits;
    };
    // 2147483648 is too large for the 32-bit check but passes here. The first value over this
    // limit, 9223372036854775808, is refused and not lowered to fit.
    const Case kCases[] = {{"9223372036854775807", true},
                           {"9223372036854775808", false},
                           {"30001", true},
                           {"2147483648", true},
                           {"", false},
                           {"1001 OR 1", false}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ZQCGroupSafeValues::fitsInt64(c.text), c.fits);
    }
}

TEST(ZQCGroupSafeValues, PortraitKeysAreOneCheckedSegmentBehindTheHost) {
    const std::string host = "http://img.example.com/portrait/";
    struct Case {
        const char* key;
        const char* url; // null: no address
    };
    // Dots are allowed inside a key but not in front. A slash would add a path segment, a question
    // mark would start a query, and %2F is an encoded slash.
    const Case kCases[] = {
        {"p40001", "http://img.example.com/portrait/p40001"},
        {"tb.1.a-b_c", "http://img.example.com/portrait/tb.1.a-b_c"},
        {"", nullptr},
        {"..", nullptr},
        {".evil.example/x", nullptr},
        {"@evil.example", nullptr},
        {"a/../../b", nullptr},
        {"a?b=c", nullptr},
        {"a%2Fb", nullptr},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.key);
        const auto url = ZQCGroupSafeValues::portraitURL(host, std::string(c.key));
        EXPECT_EQ(url.has_value(), c.url != nullptr);
        if (c.url) {
            EXPECT_EQ(*url, c.url);
        }
    }
    // A missing key gives no address, just as an empty one does.
    EXPECT_FALSE(ZQCGroupSafeValues::portraitURL(host, std::nullopt));
}

} // namespace groupsafevaluestest
