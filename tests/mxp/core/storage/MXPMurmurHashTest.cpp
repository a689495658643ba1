#include "mxp/core/storage/MXPMurmurHash.h"

#include "support/TestValues.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

using zqtest::bytesOf;

namespace {

// Values worked out separately from the published algorithm; together they
// reach every tail length and both word lanes.
TEST(MXPMurmurHash, MatchesTheAlgorithm) {
    struct Case {
        std::string_view input;
        uint32_t seed;
        uint64_t hash;
    } const kCases[] = {
        {"", 0, 0},
        {"", 16, 0xa336224ae8ba230aull},
        {"a", 0, 0x716e41e3dff50b85ull},
        {"ab", 0, 0x1d910277448b4326ull},
        {"abc", 0, 0xa60d4251ce5c599dull},
        {"abcd", 0, 0x605322fe8fc31704ull},
        {"abcdefgh", 0, 0xbb685213f4907995ull},
        {"abcdefghi", 16, 0xe60dd09c675953d6ull},
        {"abcdefghijkl", 16, 0x005fa87c36397f3dull},
        {"00000000-0000-4000-8000-000000000000", 16, 0x24264165c6393d74ull},
        {"\xff\xfe\xfd\xfc\xfb", 0x9747b28c, 0xcfe33354de457361ull},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.input));
        EXPECT_EQ(MurmurHash64B(bytesOf(c.input), c.seed), c.hash);
        EXPECT_EQ(MurmurHash::MurmurHashAlgorithm(bytesOf(c.input), c.seed), c.hash);
    }
}

TEST(MXPMurmurHash, UuidHashesAreShortLowerCaseHexAndDiffer) {
    auto first = MurmurHash::UUIDMurmurHashResult();
    auto second = MurmurHash::UUIDMurmurHashResult();
    EXPECT_NE(first, second);
    for (const auto& text : {first, second}) {
        SCOPED_TRACE(text);
        EXPECT_GE(text.size(), 1u);
        EXPECT_LE(text.size(), 16u);
        EXPECT_EQ(text.find_first_not_of("0123456789abcdef"), std::string::npos);
        EXPECT_NE(text.front(), '0');
    }
    auto uuid = MurmurHash::stringWithUUID();
    EXPECT_EQ(uuid.size(), 36u);
    EXPECT_EQ(uuid.find_first_not_of("0123456789ABCDEF-"), std::string::npos);
}

} // namespace
