#include "platform/base/KeyHash.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

namespace {

// A table keeps the low bits of a key's hash. Ids of one length differ in
// their last bytes, so those bytes must reach the low bits, or the ids of a
// reply crowd a few slots and every look-up probes along them.
TEST(KeyHash, KeysThatDifferAtTheirEndSpreadOverATable) {
    struct Case {
        const char* name;
        std::string prefix;
    };
    const Case kCases[] = {
        {"six-digit ids", "3000"},
        {"ids past one word", "1234567890"},
        {"ids of two words", "12345678901234"},
    };
    constexpr size_t kSlots = 128;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        std::set<size_t> slots;
        for (int i = 0; i < 40; ++i) {
            const std::string key = c.prefix + (i < 10 ? "0" : "") + std::to_string(i);
            slots.insert(base::hashShortKey(key) & (kSlots - 1));
        }
        // 40 keys thrown at random into 128 slots take about 34.
        EXPECT_GE(slots.size(), 28u);
    }
}

TEST(KeyHash, SameShortKeyComparesEveryByte) {
    struct Case {
        std::string_view a;
        std::string_view b;
        bool same;
    };
    const Case kCases[] = {
        {"", "", true},
        {"uid", "uid", true},
        {"uid", "uids", false},
        {"300001", "400001", false},
        {"300001", "300002", false},
        {"300001", "301001", false},
        {std::string_view("a\0b", 3), std::string_view("a\0c", 3), false},
        {"a", "", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.a) + " / " + std::string(c.b));
        EXPECT_EQ(base::sameShortKey(c.a, c.b), c.same);
        EXPECT_EQ(base::sameShortKey(c.b, c.a), c.same);
    }
}

} // namespace
